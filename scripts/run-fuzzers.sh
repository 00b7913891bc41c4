#!/usr/bin/env bash
# Runs each fuzz target of a build for a bounded time, starting from the corpus kept in fuzz/corpus:
# the rules engine's reader and writer (also from the bundled sample, assets/sample/rules.txt), the Wine
# registry file, and the editor core driven by random user actions. A failing input is written to the
# folder the script was started in (some targets work in a folder of their own).
# Usage: scripts/run-fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
build=${1:?usage: run-fuzzers.sh BUILD_DIR SECONDS}
seconds=${2:-60}
root="$(cd "$(dirname "$0")/.." && pwd)"
artifacts="$(pwd)/"

for fuzzer in "$build"/fuzz/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer" _fuzz)
  work=$(mktemp -d)
  [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$work/"
  # The sample is kept once, with the assets.
  [ "$name" = rules ] && cp "$root/assets/sample/rules.txt" "$work/sample.txt"
  echo "== fuzzing $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -max_len=8192 -artifact_prefix="$artifacts" -print_final_stats=1 "$work" 2>&1 | tail -n 12
  rm -rf "$work"
done
