#!/usr/bin/env bash
# Packs a Windows build into klvr-ie-<version>-windows-<arch>.zip: klvr-ie.exe, klvr-rules.exe, the
# licence and the short text on using it on Windows, with Windows line ends. "x86" for an i686 build,
# "x64" for an x86_64 one. The programs go in stripped of their symbols and debug information, which
# only a debugger reads. Needs zip (Debian package zip) and the build's strip (binutils-mingw-w64).
#
#   scripts/make-windows-zip.sh BUILD_DIR OUTPUT_FOLDER       prints the path of the zip
#
# BUILD_DIR is a build of preset windows-i686 or windows-x86_64 (build/windows-i686, build/windows-x86_64)
# with its targets klvr-ie and klvr-rules built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: make-windows-zip.sh BUILD_DIR OUTPUT_FOLDER}" && pwd)
mkdir -p "${2:?usage: make-windows-zip.sh BUILD_DIR OUTPUT_FOLDER}"
out=$(cd "$2" && pwd)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# The preset's toolchain file says the architecture in its name: cmake/toolchain-mingw-i686.cmake.
processor=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=.*toolchain-mingw-\(i686\|x86_64\)\.cmake$/\1/p' "$build/CMakeCache.txt")
case $processor in
  i686) arch=x86 ;;
  x86_64) arch=x64 ;;
  *) echo "make-windows-zip.sh: $build is no Windows build (processor '$processor')" >&2; exit 1 ;;
esac
for program in app/klvr-ie.exe tools/klvr-rules.exe; do
  [ -f "$build/$program" ] || { echo "make-windows-zip.sh: no $program in $build; build it first" >&2; exit 1; }
done

name=klvr-ie-$version-windows-$arch
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
mkdir "$staging/$name"
strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")
for program in app/klvr-ie.exe tools/klvr-rules.exe; do
  "$strip" --strip-all -o "$staging/$name/$(basename "$program")" "$build/$program"
done
sed 's/$/\r/' "$root/LICENSE" >"$staging/$name/LICENSE.txt"
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' "$root/packaging/windows/README-Windows.txt" >"$staging/$name/README.txt"
rm -f "$out/$name.zip"
(cd "$staging" && zip -q -X -r "$out/$name.zip" "$name")
echo "$out/$name.zip"
