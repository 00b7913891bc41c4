#!/usr/bin/env bash
# Runs each fuzz target of a build for a bounded time, all at once (each takes one core), starting from
# the corpus kept in fuzz/corpus: the rules engine's reader and writer (also from the bundled sample,
# assets/sample/rules.txt), the Wine registry file, and the editor core driven by random user actions.
# Each target's closing statistics are printed in turn, a failing target's whole output; a failing input is written to the folder the
# script was started in (some targets work in a folder of their own), and fails the run.
# Usage: scripts/run-fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
build=${1:?usage: run-fuzzers.sh BUILD_DIR SECONDS}
seconds=${2:-60}
root="$(cd "$(dirname "$0")/.." && pwd)"
artifacts="$(pwd)/"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

names=()
for fuzzer in "$build"/fuzz/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer" _fuzz)
  work=$scratch/$name
  mkdir "$work"
  [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$work/"
  # The sample is kept once, with the assets.
  [ "$name" = rules ] && cp "$root/assets/sample/rules.txt" "$work/sample.txt"
  echo "== fuzzing $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -max_len=8192 -artifact_prefix="$artifacts" -print_final_stats=1 "$work" \
    >"$scratch/$name.log" 2>&1 &
  names+=("$name:$!")
done

failures=0
for entry in "${names[@]}"; do
  name=${entry%%:*}
  status=0
  wait "${entry##*:}" || status=$?
  echo "== $name (exit status $status)"
  if [ "$status" -eq 0 ]; then
    tail -n 12 "$scratch/$name.log"
  else
    cat "$scratch/$name.log"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || { echo "$failures fuzz targets failed" >&2; exit 1; }
