#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and runs every test: the build with warnings as errors, all tests,
# all tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh
jobs=$(nproc)

cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
scripts/run-fuzzers.sh build/fuzz "${KLVR_FUZZ_SECONDS:-60}"

scripts/run-windows-tests.sh
