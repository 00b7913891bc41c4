#!/usr/bin/env bash
# Cross-builds the rules engine, the game layer, klvr-rules, the editor's Windows window and their tests as
# Windows programs (preset windows-i686 or windows-x86_64) and packs the zip. Runs the tests under Wine in
# a throwaway prefix, then tries klvr-rules there as a user would: the game's registry entry written by
# Wine's own `reg`, a save through a link, a save onto a full disk. Meanwhile it drives the editor that
# the zip holds under Wine on virtual displays, in shards of the window tests. 32-bit programs (the
# editor's own architecture) where this machine can run them, else 64-bit ones; the 32-bit zip,
# klvr-ie-<version>-windows-x86.zip in build/, is built either way, and the tests only for the
# architecture that runs them.
# Installs what is missing with apt-get. Usage: scripts/run-windows-tests.sh [i686|x86_64]
# shellcheck disable=SC1003  # Windows folders end in a backslash inside single quotes
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# shellcheck source=scripts/lib/apt.sh
. scripts/lib/apt.sh
# shellcheck source=scripts/lib/stages.sh
. scripts/lib/stages.sh
# shellcheck source=scripts/lib/windows_arch.sh
. scripts/lib/windows_arch.sh
trap stage_table EXIT

runs_32bit_programs() {
  apt_install_missing libc6-i386
  windows_runs_32bit_programs
}

# What the programs of an architecture need to build and run here.
install_windows_arch() {
  local packages
  read -ra packages <<<"$(windows_packages "$1")"
  if [ "$1" = i686 ]; then apt_add_architecture i386; fi
  apt_install_missing "${packages[@]}"
}

stage setup
apt_install_missing cmake ninja-build googletest python3 zip unzip xvfb fonts-wine g++-mingw-w64-i686-posix
arch=${1:-}
if [ -z "$arch" ]; then
  if runs_32bit_programs && install_windows_arch i686; then
    arch=i686
  else
    echo "No 32-bit Wine on this machine (it runs no 32-bit programs, or wine32 would not install);" \
      "testing the 64-bit build instead."
    arch=x86_64
  fi
fi
case $arch in
  i686 | x86_64) install_windows_arch "$arch" ;;
  *) echo "usage: $0 [i686|x86_64]" >&2; exit 2 ;;
esac
wine=$(windows_wine_loader "$arch")
winearch=$(windows_prefix_arch "$arch")

export WINELOADER=$wine WINEARCH=$winearch WINEDEBUG=-all DISPLAY=
# No Mono or Gecko: the tests need neither, and fetching them would need the network.
export WINEDLLOVERRIDES="mscoree=d;mshtml=d"
scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix
small_disk=$scratch/small-disk
cleanup() {
  local status=$? prefix
  # Window tests still running (after a failure elsewhere) end with their prefix's server.
  for prefix in "$scratch"/window-prefix-*; do
    [ -d "$prefix" ] && { WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true; }
  done
  wait
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  mountpoint -q "$small_disk" 2>/dev/null && "${as_root[@]}" umount "$small_disk"
  rm -rf "$scratch"
  stage_table "$status"
}
trap cleanup EXIT

stage "Windows build"
build=build/windows-$arch
jobs=$(nproc)
echo "== Windows $arch build in $build"
cmake --preset "windows-$arch" >/dev/null
cmake --build --preset "windows-$arch" -j "$jobs"
if [ "$arch" != i686 ]; then
  # The game's architecture is what users get, also where it cannot run here: its programs, not its tests.
  echo "== Windows i686 programs in build/windows-i686, for the zip"
  cmake --preset windows-i686 >/dev/null
  cmake --build --preset windows-i686 -j "$jobs" --target klvr-ie klvr-rules
fi

stage "Windows tests"
echo "== The zip"
zip=$(scripts/make-windows-zip.sh "$build" "$build")
if [ "$arch" = i686 ]; then
  zip_x86=$zip
else
  zip_x86=$(scripts/make-windows-zip.sh build/windows-i686 build/windows-i686)
fi
cp "$zip_x86" build/
echo "built build/$(basename "$zip_x86")"
# Read, not run: the 32-bit programs are checked also where this machine cannot run them.
scripts/check-windows-zip.sh "$zip_x86"
[ "$zip" = "$zip_x86" ] || scripts/check-windows-zip.sh "$zip"

echo "== Wine prefixes ($winearch)"
"$wine" wineboot -i >/dev/null 2>&1
/usr/lib/wine/wineserver -w
unpacked=$WINEPREFIX/drive_c/klvr-ie
mkdir -p "$unpacked"
unzip -q "$zip" -d "$unpacked"
editor=$(ls "$unpacked"/*/klvr-ie.exe)
# The window tests spend their seconds waiting for the editor, so they run in shards beside the other
# tests, each in a prefix of its own (a test sets the registry and the screen's dots per inch), copied
# before any test has run.
window_shards=4
for ((shard = 0; shard < window_shards; shard++)); do
  cp -a "$WINEPREFIX" "$scratch/window-prefix-$shard"
done
# One server for all the other test processes, instead of one started and stopped for each.
/usr/lib/wine/wineserver -p
# The first program of a new server starts Wine's own services, which takes seconds; CTest allows listing
# the tests of an executable only five.
"$wine" "$build/tools/klvr-rules.exe" --help >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
editor_says=$("$wine" "$editor" --version | tr -d '\r')
if [ "$editor_says" != "klvr-ie $version" ]; then
  echo "FAILED: klvr-ie.exe --version printed '$editor_says', not 'klvr-ie $version'"
  exit 1
fi
echo "ok: klvr-ie.exe --version prints its version"
# The usage, and no window: a window would keep the program running past the bound.
editor_help=$(timeout 60 "$wine" "$editor" --help | tr -d '\r' | sed -n 1p)
if [ "$editor_help" != "Usage: klvr-ie [--help | --version]" ]; then
  echo "FAILED: klvr-ie.exe --help began with '$editor_help', not its usage line"
  exit 1
fi
echo "ok: klvr-ie.exe --help prints its usage"

echo "== The editor from the zip, driven under Wine on virtual displays, in $window_shards shards (output below)"
# Each shard with a display of its own, a screen that holds the main window whole at 192 DPI too; the
# Wine processes of the other tests run without one.
run_window_shard() {
  local prefix=$scratch/window-prefix-$1 status=0
  WINEPREFIX=$prefix GTEST_TOTAL_SHARDS=$window_shards GTEST_SHARD_INDEX=$1 KLVR_IE=$editor \
    KLVR_SAMPLE=$root/assets/sample timeout 600 xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" \
    "$wine" "$build/tests/win32_ui/klvr_ie_window_tests.exe" || status=$?
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  return "$status"
}
shard_pids=()
for ((shard = 0; shard < window_shards; shard++)); do
  run_window_shard "$shard" >"$scratch/window-tests-$shard.log" 2>&1 &
  shard_pids+=("$!")
done
# The shards' results, once they are done: also after a failure elsewhere, so that none is left running.
window_tests_passed() {
  local failed=0 shard
  for ((shard = 0; shard < window_shards; shard++)); do
    wait "${shard_pids[shard]}" || failed=$((failed + 1))
    echo "== Window tests, shard $((shard + 1)) of $window_shards"
    cat "$scratch/window-tests-$shard.log"
  done
  [ "$failed" -eq 0 ] || echo "$failed of the $window_shards shards of the window tests failed"
  [ "$failed" -eq 0 ]
}

# Under load, Wine's end of a process now and then races the host's loader: a test program that passed
# then ends with "Inconsistency detected by ld.so", or one ends before it has printed anything. Prints
# the failed tests of the last run, each after the word "wine" for such an end, else "test".
failed_tests_by_cause() {
  awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name) }
    /^Output:$/ { output = ""; getline; reading = 1; next }
    /^<end of output>$/ { reading = 0 }
    reading { output = output $0 "\n" }
    /^Test Failed\.$/ {
      raced = output == "" || (output ~ /Inconsistency detected by ld\.so/ && output ~ /\[  PASSED  \]/ &&
        output !~ /\[  FAILED  \]/)
      print (raced ? "wine " : "test ") name
    }' "$build/Testing/Temporary/LastTest.log"
}

# CTest under Wine; tests that failed only by such an end run once more, and a failure of a test's own
# fails at once.
ctest_under_wine() {
  local status=0 failed name
  ctest --preset "windows-$arch" -j "$jobs" || status=$?
  [ "$status" -eq 0 ] && return 0
  failed=$(failed_tests_by_cause)
  if [ -z "$failed" ] || grep -q '^test ' <<<"$failed"; then return "$status"; fi
  echo "== Wine ended these tests before or after they passed; they run once more:"
  while read -r _ name; do echo "  $name"; done <<<"$failed"
  ctest --preset "windows-$arch" -j "$jobs" --rerun-failed
}

echo "== CTest under Wine"
ctest_status=0
ctest_under_wine || ctest_status=$?
if [ "$ctest_status" -ne 0 ]; then
  window_tests_passed || true
  exit "$ctest_status"
fi

echo "== klvr-rules under Wine"
tool=$root/$build/tools/klvr-rules.exe
work=$WINEPREFIX/drive_c/work
mkdir -p "$work"
failures=0

# Runs klvr-rules in C:\work and compares what it prints (without Windows' CR) and its exit status.
check() {
  local name=$1 want_out=$2 want_err=$3 want_status=$4 out err status=0
  shift 4
  out=$(cd "$work" && "$wine" "$tool" "$@" 2>"$scratch/err") || status=$?
  out=${out//$'\r'/}
  err=$(tr -d '\r' <"$scratch/err")
  if [ "$out" == "$want_out" ] && [ "$err" == "$want_err" ] && [ "$status" == "$want_status" ]; then
    echo "ok: $name"
  else
    echo "FAILED: $name: status $status (want $want_status), out '$out' (want '$want_out')," \
      "err '$err' (want '$want_err')"
    failures=$((failures + 1))
  fi
}

# Runs a test command of the script's own under a name.
expect() {
  local name=$1
  shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}

reg() { "$wine" reg "$@" >/dev/null; }
game_key='HKLM\SOFTWARE\Brannock\Kelvar'

check "without the game's key the data folder is Data\\Model\\ below the working folder" \
  'C:\work\Data\Model\' '' 0 game-dir
reg add "$game_key" /v InstallPath /d 'C:\Games\Kelvar\KelvarG.exe' /reg:32 /f
check "the key that Wine's reg wrote names the game's data folder" 'C:\Games\Kelvar\Data\Model\' '' 0 game-dir
nothing_created() { [ ! -e "$WINEPREFIX/drive_c/Games" ] && [ -z "$(ls -A "$work")" ]; }
expect "game-dir creates nothing" nothing_created
reg add "$game_key" /v InstallPath /t REG_DWORD /d 1 /reg:32 /f
check "an InstallPath that is a number is the data-type error" '' "Invalid data type for 'InstallPath'" 1 game-dir
reg delete "$game_key" /reg:32 /f
if [ "$arch" = x86_64 ]; then
  reg add "$game_key" /v InstallPath /d 'C:\Other\Kelvar\KelvarG.exe' /reg:64 /f
  check "a key in the 64-bit view only is not the 32-bit game's" 'C:\work\Data\Model\' '' 0 game-dir
  reg delete "$game_key" /reg:64 /f
fi

rules=$'[ATScout]\r\nCost = 1\r\nHealth = 9\r\n'
mkdir -p "$WINEPREFIX/drive_c/real"
printf '%s' "$rules" >"$WINEPREFIX/drive_c/real/Rules.txt"
ln -s ../real/Rules.txt "$work/Rules.txt"
check "set saves through a link" '' '' 0 set 'C:\work\Rules.txt' AScout Cost=2
saved_through_link() {
  [ -L "$work/Rules.txt" ] && printf '%s' "${rules/Cost = 1/Cost = 2}" | cmp -s - "$WINEPREFIX/drive_c/real/Rules.txt"
}
expect "the link stays and the file it points to holds the new cost" saved_through_link

printf '%s' "$rules" >"$work/Rules2.txt"
check "a file named like the scratch file is saved through another name" '' '' 0 set 'C:\work\Rules2.txt' AScout Cost=2
saved_and_no_scratch() {
  printf '%s' "${rules/Cost = 1/Cost = 2}" | cmp -s - "$work/Rules2.txt" && [ ! -e "$work/Rules2.txt~" ]
}
expect "the file named Rules2.txt holds the new cost and no scratch file is left" saved_and_no_scratch
check "a value holding Ctrl-Z is refused" '' \
  'klvr-rules: The Cost field holds a line break or Ctrl-Z, which a rules file cannot store' 2 \
  set 'C:\work\Rules2.txt' AScout $'Cost=1\x1a'
check "a field without its line is refused" '' \
  "klvr-rules: C:\work\Rules2.txt: no Speed line for AScout in its section [ATScout]; set changes lines but adds none" \
  2 set 'C:\work\Rules2.txt' AScout Speed=3

# Two sets of one file at once, each of its own value: both succeed and both values land.
two_sets_land() {
  local round first second
  for round in 1 2 3 4; do
    printf '%s' "$rules" >"$work/Both.txt"
    (cd "$work" && "$wine" "$tool" set 'C:\work\Both.txt' AScout "Cost=$round" >/dev/null) &
    first=$!
    (cd "$work" && "$wine" "$tool" set 'C:\work\Both.txt' AScout "Health=$round" >/dev/null) &
    second=$!
    wait "$first" && wait "$second" || return 1
    printf '[ATScout]\r\nCost = %s\r\nHealth = %s\r\n' "$round" "$round" | cmp -s - "$work/Both.txt" || return 1
  done
}
expect "two sets at once both land" two_sets_land

# A FIFO at the rules path is refused at once; the bound turns a hang into a failure.
fifo_refused() {
  mkfifo "$work/Fifo.txt"
  local err
  err=$(cd "$work" && timeout 30 "$wine" "$tool" dump 'C:\work\Fifo.txt' 2>&1 >/dev/null | tr -d '\r')
  rm -f "$work/Fifo.txt"
  [ "$err" == 'klvr-rules: C:\work\Fifo.txt: File access denied' ]
}
expect "a FIFO is File access denied" fifo_refused

mkdir -p "$small_disk"
if "${as_root[@]}" mount -t tmpfs -o size=1m tmpfs "$small_disk" 2>/dev/null; then
  ln -s "$small_disk" "$WINEPREFIX/dosdevices/e:"
  { printf '[ATScout]\r\nCost = 1\r\n'; head -c 600000 /dev/zero | tr '\0' ';'; printf '\r\n'; } >"$small_disk/Rules.txt"
  before=$(md5sum <"$small_disk/Rules.txt")
  check "a save onto a full disk is Disk full" '' 'klvr-rules: E:\Rules.txt: Disk full' 1 set 'E:\Rules.txt' AScout Cost=2
  old_file_only() { [ "$(md5sum <"$small_disk/Rules.txt")" == "$before" ] && [ "$(ls "$small_disk")" == Rules.txt ]; }
  expect "the full disk keeps the old file and no scratch file" old_file_only
else
  echo "skipped: the full-disk save (mounting a small file system needs root)"
fi

window_tests_passed || failures=$((failures + 1))
if [ "$failures" -ne 0 ]; then
  echo "$failures klvr-rules checks under Wine or shards of the window tests failed"
  exit 1
fi

case $arch in
  i686) echo "All Windows tests passed under Wine, run as 32-bit (i686) programs, the zip's own architecture." ;;
  *) echo "All Windows tests passed under Wine, run as 64-bit (x86_64) programs; the 32-bit (i686) programs" \
    "of the zip were read and checked, not run." ;;
esac
