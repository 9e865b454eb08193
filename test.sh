#!/usr/bin/env bash
# What a reviewer checks, in one command: the format of every C++ file; one
# clang build of everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and warnings as errors (tests, benchmarks and fuzz targets share it, so the
# tree compiles once); every test, and a short pass of every fuzz target.
# FUZZ_SECONDS sets the fuzzing time per target (default 20; 0 runs none).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
jobs=$(nproc)

# A format fault is reported at once but does not hide the tests' results.
format=0
scripts/check-format || format=1

if ! command -v clang++-19 >/dev/null; then
  echo "test.sh: clang++-19 is missing: the test build and the fuzz targets need it" \
    "(scripts/packages/test.txt lists it)" >&2
  exit 1
fi

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"

fuzz_seconds=${FUZZ_SECONDS:-20}
if [ "$fuzz_seconds" != 0 ]; then
  scripts/run-fuzzers build/asan/fuzz "$fuzz_seconds"
fi

ctest --preset asan -j "$jobs"

if [ "$format" != 0 ]; then
  echo "test.sh: the tests passed, but files differ from the pinned format (above)" >&2
  exit 1
fi
