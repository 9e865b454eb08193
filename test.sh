#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, runs
# a short pass of every fuzz target, then every test.
# FUZZ_SECONDS sets the fuzzing time per target (default 20; 0 skips fuzzing).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
jobs=$(nproc)

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"

fuzz_seconds=${FUZZ_SECONDS:-20}
if [ "$fuzz_seconds" != 0 ] && command -v clang++-19 >/dev/null; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  scripts/run-fuzzers build/fuzz/fuzz "$fuzz_seconds"
fi

ctest --preset asan -j "$jobs"
