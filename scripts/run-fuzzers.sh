#!/usr/bin/env bash
# Runs each fuzz target of a build for a bounded time, all at once (each takes one core), starting from
# the minimised corpus kept in fuzz/corpus: the rules engine's reader and writers held to the model of the
# format, the Wine registry file, and the editor core driven by random user actions. (The rules corpus
# grew from the bundled sample, assets/sample/rules.txt, and keeps what it reaches in pieces of at most
# kept_length bytes: the whole sample as a seed would make most inputs eight times as long.) Each
# target's rate (inputs a second, from libFuzzer's closing statistics) is printed, and a failing target's
# whole output; a failing input is written to the folder the script was started in, and fails the run.
# Every path given to a target is absolute, as the editor's target works in a folder of its own.
# With --keep, what the run found is merged into fuzz/corpus, so that the next run starts where this one
# got: the inputs made by hand (those with a "." in their names) stay as they are, and libFuzzer's
# -merge=1 adds the fewest and smallest of the others that reach the code they do not, cut to kept_length
# bytes (counting each branch reached, not how often: a corpus of a few dozen KB).
# Usage: scripts/run-fuzzers.sh BUILD_DIR SECONDS [--keep]
set -euo pipefail
build=$(cd "${1:?usage: run-fuzzers.sh BUILD_DIR SECONDS [--keep]}" && pwd)
seconds=${2:-60}
keep=${3:-}
readonly max_length=8192 kept_length=1024
root="$(cd "$(dirname "$0")/.." && pwd)"
artifacts="$(pwd)/"
scratch=$(cd "$(mktemp -d)" && pwd)
trap 'rm -rf "$scratch"' EXIT

# Options of one target: the editor's inputs each reach thousands of features, and libFuzzer's entropic
# schedule, which counts how often each was met, took a third of the target's time; without it the
# target runs twice the inputs and reaches more in the same time.
declare -A target_options=([editor]="-entropic=0")

names=()
for fuzzer in "$build"/fuzz/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer" _fuzz)
  work=$scratch/$name
  mkdir "$work"
  [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$work/"
  echo "== fuzzing $name for ${seconds}s"
  # shellcheck disable=SC2086 # the options are words of their own
  "$fuzzer" -max_total_time="$seconds" -max_len="$max_length" -artifact_prefix="$artifacts" -print_final_stats=1 \
    ${target_options[$name]:-} "$work" >"$scratch/$name.log" 2>&1 &
  names+=("$name:$!")
done

# The rate from libFuzzer's closing statistics: inputs run, and inputs a second over the whole run.
rate() {
  local runs per_second
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$1")
  per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$1")
  echo "${per_second:-?} inputs a second (${runs:-?} inputs)"
}

failures=0
for entry in "${names[@]}"; do
  name=${entry%%:*}
  status=0
  wait "${entry##*:}" || status=$?
  echo "== $name (exit status $status): $(rate "$scratch/$name.log")"
  if [ "$status" -eq 0 ]; then
    tail -n 12 "$scratch/$name.log"
  else
    cat "$scratch/$name.log"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || { echo "$failures fuzz targets failed" >&2; exit 1; }

if [ "$keep" = --keep ]; then
  for entry in "${names[@]}"; do
    name=${entry%%:*}
    merged=$scratch/$name.merged
    mkdir "$merged"
    find "$root/fuzz/corpus/$name" -maxdepth 1 -type f -name '*.*' -exec cp {} "$merged/" \; 2>/dev/null || true
    "$build/fuzz/${name}_fuzz" -merge=1 -use_counters=0 -max_len="$kept_length" "$merged" "$scratch/$name" \
      >"$scratch/$name.merge.log" 2>&1 ||
      { cat "$scratch/$name.merge.log"; exit 1; }
    rm -rf "$root/fuzz/corpus/$name"
    mv "$merged" "$root/fuzz/corpus/$name"
    echo "== $name: $(ls "$root/fuzz/corpus/$name" | wc -l) inputs kept in fuzz/corpus/$name"
  done
fi
