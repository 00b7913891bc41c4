#!/usr/bin/env bash
# Compares a whole-process save of one value in a 100 MB rules file (klvr-rules set) with cp of the same
# file, in one run on one machine, and reports the peak memory of reading 10 MB and 100 MB files.
# Usage: bench/save_vs_copy.sh BUILD_DIR   (a build configured with -DKLVR_BUILD_BENCH=ON)
set -euo pipefail
build=${1:?usage: save_vs_copy.sh BUILD_DIR}
tool="$build/tools/klvr-rules"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/make_rules_file" 100 "$work/Rules.txt"
"$build/bench/make_rules_file" 10 "$work/small.txt"

best_of() {  # best wall time in seconds of five runs of a command
  local best=""
  for _ in 1 2 3 4 5; do
    local start end took
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    took=$(echo "$end - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$took < $best" | bc)" = 1 ]; then best=$took; fi
  done
  echo "$best"
}

save=$(best_of "$tool" set "$work/Rules.txt" HBuzzsaw Cost=1234)
copy=$(best_of cp "$work/Rules.txt" "$work/copy.txt")
copy_sync=$(best_of sh -c "cp '$work/Rules.txt' '$work/copy.txt' && sync '$work/copy.txt'")
peak_small=$( { /usr/bin/time -f %M "$tool" dump "$work/small.txt" >/dev/null; } 2>&1 )
peak_large=$( { /usr/bin/time -f %M "$tool" dump "$work/Rules.txt" >/dev/null; } 2>&1 )
peak_save=$( { /usr/bin/time -f %M "$tool" set "$work/Rules.txt" HBuzzsaw Cost=99 >/dev/null; } 2>&1 )

printf 'save of one value, 100 MB:  %.3f s\n' "$save"
printf 'cp of the file:             %.3f s   ratio %.2f\n' "$copy" "$(echo "$save / $copy" | bc -l)"
printf 'cp and sync of the file:    %.3f s   ratio %.2f\n' "$copy_sync" "$(echo "$save / $copy_sync" | bc -l)"
printf 'peak memory, dump 10 MB:    %d KB\n' "$peak_small"
printf 'peak memory, dump 100 MB:   %d KB\n' "$peak_large"
printf 'peak memory, save 100 MB:   %d KB\n' "$peak_save"
