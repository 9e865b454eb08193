#!/usr/bin/env bash
# What a reviewer checks, in one command: the format of every C++ file and
# that nothing outside the tick includes its headers; one clang build of
# everything with AddressSanitizer and UndefinedBehaviorSanitizer and warnings
# as errors (tests, benchmarks and fuzz targets share it, so the tree compiles
# once); beside it a g++ release build, also with warnings as errors, of the
# programs and the check-value printer, which the determinism test replays
# against the clang build; every test, and a short pass of every fuzz target.
# FUZZ_SECONDS sets the fuzzing time per target (default 20; 0 runs none).
# --update-golden records the golden files under tests/golden/ again from
# this run instead of comparing with them.
set -euo pipefail
cd "$(dirname "$0")"
for argument in "$@"; do
  case $argument in
  --update-golden) export SALTMARCH_UPDATE_GOLDEN=1 ;;
  *)
    echo "usage: ./test.sh [--update-golden]" >&2
    exit 2
    ;;
  esac
done
# The build needs only its compilers and libraries; the tools that the tests
# run (ffmpeg, sox, the mingw-w64 tool chain, python3's libraries) install
# while the tree compiles, which on a fresh machine is most of their time.
scripts/install-deps build test json
tools_log=$(mktemp)
trap 'rm -f "$tools_log"' EXIT
scripts/install-deps >"$tools_log" 2>&1 &
tools=$!
jobs=$(nproc)

# A format fault is reported at once but does not hide the tests' results.
format=0
scripts/check-format || format=1
# An include of the tick's private headers from outside the tick fails at once.
scripts/check-includes
# A function that only the tests call is reported at once and fails the run
# after the tests, as a format fault does.
unused=0
scripts/check-unused || unused=1

if ! command -v clang++-19 >/dev/null; then
  echo "test.sh: clang++-19 is missing: the test build and the fuzz targets need it" \
    "(scripts/packages/test.txt lists it)" >&2
  exit 1
fi

cmake --preset asan >/dev/null
# Two internal functions of one name in two files of a batched target, which
# a unit could overload silently, fail at once: the configure above wrote the
# units it reads.
scripts/check-batch-names build/asan
cmake --preset release >/dev/null
# The g++ build (optimised, the simulation and the programs) runs beside the
# clang build at the lowest priority: it takes the cores that the clang
# build's links and serial steps leave, and every core once the clang build
# ends, so no core idles while either has work. Its compiles wait in memory
# while the clang build's compiles run, and the largest units of both take
# about 2 GB: it gets as many jobs as 2 GB a compile leaves beside the clang
# build's, at most as many as the clang build and never fewer than half as
# many. The memory counts to the nearest 2 GB: a machine of 16 GB reports a
# little less.
mem_kib=$(awk '/^MemTotal:/ { print $2 }' /proc/meminfo)
gcc_jobs=$(((mem_kib + 1048576) / 2097152 - jobs))
gcc_jobs=$((gcc_jobs > jobs ? jobs : gcc_jobs))
gcc_jobs=$((gcc_jobs < jobs / 2 ? jobs / 2 : gcc_jobs))
gcc_jobs=$((gcc_jobs > 0 ? gcc_jobs : 1))
gcc_log=build/release/build.log
nice -n 19 cmake --build --preset release-programs -j "$gcc_jobs" >"$gcc_log" 2>&1 &
gcc_build=$!
# A failed clang build ends the run: the g++ build goes with it, or it would
# go on writing into build/release under the next run's.
if ! cmake --build --preset asan -j "$jobs"; then
  kill -- "$gcc_build" 2>/dev/null || true
  pkill -P "$gcc_build" 2>/dev/null || true
  wait "$gcc_build" 2>/dev/null || true
  exit 1
fi
# The fuzz targets are clang's: they run while the g++ build ends.
fuzz_seconds=${FUZZ_SECONDS:-20}
fuzz=0
if [ "$fuzz_seconds" != 0 ]; then
  scripts/run-fuzzers build/asan/fuzz "$fuzz_seconds" || fuzz=1
fi
if ! wait "$gcc_build"; then
  cat "$gcc_log" >&2
  echo "test.sh: the g++ build failed (above; $gcc_log)" >&2
  exit 1
fi
if [ "$fuzz" != 0 ]; then
  echo "test.sh: a fuzz target failed (above)" >&2
  exit 1
fi

if ! wait "$tools"; then
  cat "$tools_log" >&2
  echo "test.sh: installing the tools the tests run failed (above)" >&2
  exit 1
fi
cat "$tools_log"

SALTMARCH_BOTH_COMPILERS=1 ctest --preset asan -j "$jobs"

if [ "$unused" != 0 ]; then
  echo "test.sh: the tests passed, but functions are called by the tests alone (above)" >&2
  exit 1
fi
if [ "$format" != 0 ]; then
  echo "test.sh: the tests passed, but files differ from the pinned format (above)" >&2
  exit 1
fi
