#!/usr/bin/env bash
# Measures the editor's costs against yardsticks run side by side on this machine, as ratios, and the
# peak memory of reading and saving. Each pair runs in turn, seven times; the median of each counts.
#   klvr-rules set of one value   vs  cp of the file, then sync of the copy   (100 MB; 1 GB with --large)
#   klvr-rules dump               vs  wc -l of the same file                   (100 MB)
# Each on three files: a realistic one, each unit's section once among about a million other sections; a
# dense one, the catalog's sections again and again; and one of short lines, the catalog's sections again
# and again in seven lines of about 12 bytes, a foreign section after every 17 units. And the first save
# of the dense file as made, whose repeats give other values, which that save must make alike.
#   editor start to a shown window vs a bare Qt main window with a menu        (the bundled sample)
#   the Windows window's start vs a bare Win32 window with a menu, both under Wine on a virtual display
#   with a window manager, at 96 and 144 DPI                                   (with --windows)
# Then the table of all units (klvr_units_bench: opening, sorting, filtering) and the peak memory of
# reading and saving.
# Usage: bench/side_by_side.sh BUILD_DIR [--large] [--windows WINDOWS_BUILD_DIR]
#   BUILD_DIR configured with -DKLVR_BUILD_BENCH=ON; WINDOWS_BUILD_DIR a Windows build with it, of the
#   programs this machine runs, as scripts/run-windows-tests.sh picks them: i686 ones where it runs 32-bit
#   programs (with 32-bit Wine), else x86_64 ones. The probes run under Wine's loader of their own
#   architecture; a build that this machine cannot run is refused. E.g., where it runs 32-bit programs:
#   cmake --preset windows-i686 -B build/windows-bench -DKLVR_BUILD_BENCH=ON -DKLVR_BUILD_TESTS=OFF
#   cmake --build build/windows-bench --target startup_probe_win32_editor startup_probe_win32_bare
#   and elsewhere the same with the preset windows-x86_64.
set -euo pipefail
shopt -s inherit_errexit  # a run that fails stops the benchmark rather than timing a failure
usage="usage: side_by_side.sh BUILD_DIR [--large] [--windows WINDOWS_BUILD_DIR]"
build=$(cd "${1:?$usage}" && pwd)
shift
large="" windows=""
while [ $# -gt 0 ]; do
  case $1 in
    --large) large=--large ;;
    --windows) windows=$(cd "${2:?$usage}" && pwd); shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift
done
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/lib/windows_arch.sh
. "$root/scripts/lib/windows_arch.sh"

# Fails, saying why, unless this machine runs the Windows programs of ARCH under Wine's LOADER.
windows_build_runs_here() {
  local arch=$1 loader=$2
  if [ "$arch" = i686 ] && ! windows_runs_32bit_programs; then
    echo "side_by_side.sh: $windows holds i686 programs, which need 32-bit Wine, and this machine runs no" \
      "32-bit programs (/lib/ld-linux.so.2 of libc6-i386 does not run); build the probes with the preset" \
      "windows-x86_64" >&2
    return 1
  fi
  if [ ! -x "$loader" ]; then
    echo "side_by_side.sh: $windows holds $arch programs, and Wine's loader of them, $loader, is missing" \
      "(Debian packages $(windows_packages "$arch"))" >&2
    return 1
  fi
}

# Checked before anything is timed: the Windows rows run last.
if [ -n "$windows" ]; then
  probe=$windows/bench/startup_probe_win32_editor.exe
  [ -f "$probe" ] || { echo "side_by_side.sh: no $probe; build the probes first" >&2; echo "$usage" >&2; exit 2; }
  windows_arch=$(windows_arch_of "$probe")
  wine=$(windows_wine_loader "$windows_arch")
  wine_prefix_arch=$(windows_prefix_arch "$windows_arch")
  windows_build_runs_here "$windows_arch" "$wine" || exit 1
fi
tool="$build/tools/klvr-rules"
work=$(mktemp -d)
display_pids=()
cleanup() {
  [ -z "$windows" ] || /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ ${#display_pids[@]} -eq 0 ] || kill "${display_pids[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
runs=7

seconds_of() {  # wall time of one run of a command, in seconds
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo "($end - $start) / 1000000000" | bc -l
}

median() { printf '%s\n' "$@" | sort -g | sed -n "$(( ($# + 1) / 2 ))p"; }

# Runs the command pair in turn and prints the two medians and their ratio. A fourth command, untimed,
# runs before each of ours.
compare() {
  local label=$1 ours=$2 theirs=$3 before=${4:-} a=() b=()
  for _ in $(seq "$runs"); do
    if [ -n "$before" ]; then bash -c "$before"; fi
    a+=("$(seconds_of bash -c "$ours")")
    b+=("$(seconds_of bash -c "$theirs")")
  done
  local ma mb
  ma=$(median "${a[@]}")
  mb=$(median "${b[@]}")
  printf '%-48s %8.3f s  vs %8.3f s   ratio %.2f\n' "$label" "$ma" "$mb" "$(echo "$ma / $mb" | bc -l)"
}

peak_kb() { { /usr/bin/time -f %M "$@" >/dev/null; } 2>&1 | tail -n 1; }

"$build/bench/make_rules_file" 100 "$work/Realistic.txt" --each-unit-once
"$build/bench/make_rules_file" 100 "$work/Dense.txt"
"$build/bench/make_rules_file" 100 "$work/Short.txt" --short-lines
cp "$work/Dense.txt" "$work/DenseAsMade.txt"
"$build/bench/make_rules_file" 10 "$work/small.txt"
# Each run sets another cost, drawn when it runs, so that every save changes the file.
set_one() { echo "'$tool' set '$1' HBuzzsaw Cost=\$((RANDOM % 900 + 100))"; }
copy_and_sync() { echo "cp '$1' '$work/copy.txt' && sync '$work/copy.txt'"; }

# The dense file, as made, gives each unit's values again and again with other texts. Its first save makes
# them alike, which takes two passes; every later save, as in the dense row, takes one, as the realistic
# file's saves do. The first-save row restores the file as made, untimed, before each run.
for kind in Realistic Dense Short; do
  compare "set of one value, 100 MB, ${kind,,}, vs cp + sync" "$(set_one "$work/$kind.txt")" \
    "$(copy_and_sync "$work/$kind.txt")"
done
compare "first save of the dense file, vs cp + sync" "$(set_one "$work/First.txt")" \
  "$(copy_and_sync "$work/DenseAsMade.txt")" "cp '$work/DenseAsMade.txt' '$work/First.txt' && sync"
rm -f "$work/First.txt" "$work/DenseAsMade.txt"
if [ "$large" = --large ]; then
  "$build/bench/make_rules_file" 1000 "$work/Large.txt" --each-unit-once
  compare "set of one value, 1 GB, realistic, vs cp + sync" "$(set_one "$work/Large.txt")" \
    "$(copy_and_sync "$work/Large.txt")"
  rm -f "$work/Large.txt"
fi
rm -f "$work/copy.txt"
for kind in Realistic Dense Short; do
  compare "dump, 100 MB, ${kind,,}, vs wc -l" "'$tool' dump '$work/$kind.txt'" "wc -l '$work/$kind.txt'"
done
rm -f "$work/Realistic.txt"

if [ -x "$build/bench/startup_probe_editor" ]; then
  mkdir "$work/editor"
  cp "$root/assets/sample/rules.txt" "$work/editor/"
  compare "editor start to a shown window vs bare Qt" \
    "cd '$work/editor' && QT_QPA_PLATFORM=offscreen '$build/bench/startup_probe_editor' 2>/dev/null" \
    "QT_QPA_PLATFORM=offscreen '$build/bench/startup_probe_bare' 2>/dev/null"
fi

# Under Wine, the window of Windows' own controls and the bare one quit once they have been shown and
# drawn. A window manager answers Wine's wait for a hidden window to go, as on a desktop.
if [ -n "$windows" ]; then
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  display_pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=":$(head -n1 "$work/display")"
  export DISPLAY="$display" WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d;mshtml=d" \
    WINELOADER="$wine" WINEARCH="$wine_prefix_arch"
  openbox >/dev/null 2>&1 &
  display_pids+=($!)
  "$wine" wineboot -i >/dev/null 2>&1
  mkdir "$work/windows"
  cp "$root/assets/sample/rules.txt" "$root/assets/sample/ArtIni.txt" "$work/windows/"
  for dpi in 96 144; do
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    compare "Windows start, $dpi DPI, vs bare (Wine, $windows_arch)" \
      "cd '$work/windows' && '$wine' '$windows/bench/startup_probe_win32_editor.exe'" \
      "'$wine' '$windows/bench/startup_probe_win32_bare.exe'"
  done
fi

# The table's figures: the mean time of each measurement, as Google Benchmark gives it.
if [ -x "$build/bench/klvr_units_bench" ]; then
  "$build/bench/klvr_units_bench" --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR > 1 && $1 !~ /^"?name/ { gsub(/"/, "", $1); printf "table: %-41s %10.2f %s\n", $1, $3, $5 }'
fi

printf 'peak memory, dump 10 MB:    %6d KB\n' "$(peak_kb "$tool" dump "$work/small.txt")"
printf 'peak memory, dump 100 MB:   %6d KB\n' "$(peak_kb "$tool" dump "$work/Dense.txt")"
printf 'peak memory, set, 100 MB:   %6d KB\n' "$(peak_kb "$tool" set "$work/Dense.txt" HBuzzsaw Cost=99)"
printf 'peak memory, set, 100 MB of short lines: %6d KB\n' "$(peak_kb "$tool" set "$work/Short.txt" HBuzzsaw Cost=99)"
