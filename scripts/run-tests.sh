#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and runs every test: the build with warnings as errors, all tests,
# all tests again under AddressSanitizer and UndefinedBehaviorSanitizer, a bounded fuzzing run, and the
# Windows build's tests under Wine. Ends with the seconds of each stage.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/stages.sh
. scripts/lib/stages.sh
trap stage_table EXIT

stage setup
scripts/setup-debian.sh
jobs=$(nproc)

stage "ci build"
cmake --preset ci
cmake --build --preset ci -j "$jobs"
stage "ci tests"
ctest --preset ci -j "$jobs"

stage "asan build"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
stage "asan tests"
ctest --preset asan -j "$jobs"

stage "fuzz build"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
stage fuzzing
scripts/run-fuzzers.sh build/fuzz "${KLVR_FUZZ_SECONDS:-60}"

scripts/run-windows-tests.sh
