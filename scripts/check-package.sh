#!/usr/bin/env bash
# Builds the Debian package with Debian's build flags, checks its desktop entry and AppStream metainfo
# with their validators, installs it with apt-get, runs both installed programs from outside the
# source tree, and runs lintian on it; any lintian error fails the check.
# The build is the preset package's, in build/pkg or another folder.
# Usage: scripts/check-package.sh [BUILD_DIR [CMAKE_ARGUMENTS...]]   (BUILD_DIR: build/pkg)
# Installing needs root or sudo; the package stays installed afterwards.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build=$(realpath -m "${1:-build/pkg}")
shift $(($# > 0 ? 1 : 0))
# shellcheck source=scripts/lib/stages.sh
. scripts/lib/stages.sh
trap stage_table EXIT

stage setup
scripts/setup-debian.sh
for tool in dpkg-buildflags dpkg-shlibdeps file desktop-file-validate appstreamcli lintian; do
  command -v "$tool" >/dev/null || { echo "check-package: $tool is missing" >&2; exit 1; }
done
# shellcheck source=scripts/lib/apt.sh
. scripts/lib/apt.sh

fail() {
  echo "check-package: $*" >&2
  exit 1
}

# Debian's build flags reach the preset through CPPFLAGS, CXXFLAGS and LDFLAGS.
build_package() {
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  eval "$(dpkg-buildflags --export=sh)"
  cmake --preset package -B "$build" "$@"
  cmake --build "$build" -j "${KLVR_JOBS:-$(nproc)}"
  rm -f "$build"/*.deb
  (cd "$build" && cpack -G DEB)
}

editor_is_built() { grep -q '^KLVR_BUILD_EDITOR:BOOL=ON$' "$build/CMakeCache.txt"; }

validate_contents() {
  local tree=$1
  [ -x "$tree/usr/bin/klvr-rules" ] || fail "the package lacks usr/bin/klvr-rules"
  editor_is_built || return 0
  [ -x "$tree/usr/bin/klvr-ie" ] || fail "the package lacks usr/bin/klvr-ie"
  for size in 16 24 32 48 64 128 256; do
    [ -f "$tree/usr/share/icons/hicolor/${size}x${size}/apps/klvr-ie.png" ] || fail "no ${size}x${size} icon"
  done
  [ -f "$tree/usr/share/icons/hicolor/scalable/apps/klvr-ie.svg" ] || fail "no scalable icon"
  echo "== desktop entry and metainfo"
  desktop-file-validate "$tree"/usr/share/applications/*.desktop
  appstreamcli validate --no-net "$tree"/usr/share/metainfo/*.metainfo.xml
}

run_installed_programs() {
  echo "== the installed programs"
  /usr/bin/klvr-rules --help | grep -q '^Usage: klvr-rules' || fail "the installed klvr-rules --help failed"
  editor_is_built || return 0
  local work status=0
  work=$(mktemp -d)
  # Without rules.txt the editor shows its error box and goes on waiting for events until stopped.
  (cd "$work" && QT_QPA_PLATFORM=offscreen timeout -s TERM 5 /usr/bin/klvr-ie) || status=$?
  [ "$status" -eq 124 ] || fail "the installed klvr-ie did not keep running (exit status $status)"
  [ -z "$(ls -A "$work")" ] || fail "the installed klvr-ie wrote into its working folder at start-up"
  rmdir "$work"
}

stage package
build_package "$@"
debs=("$build"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb in $build"
deb=${debs[0]}

contents=$(mktemp -d)
dpkg-deb -x "$deb" "$contents"
validate_contents "$contents"
rm -rf "$contents"

echo "== apt-get install $deb"
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --reinstall "$deb"
run_installed_programs

echo "== lintian"
lintian --display-info --tag-display-limit 0 --fail-on error "$deb" || fail "lintian reports errors"

echo "Package: $deb ($(du -k "$deb" | cut -f1) KiB)"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
