#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test; builds
# optimised, runs every test and each benchmark once; then runs each fuzz target for a bounded time
# (ORVEN_FUZZ_SECONDS, default 10) over its kept inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=${ORVEN_JOBS:-$(nproc)}

# The build trees are CMakePresets.json's, shared with scripts/run.sh and scripts/bench.sh. The
# sanitized tree builds no benchmarks: no test runs one.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

# An optimised build with tests and benchmarks: faults and false warnings that only appear under
# optimisation fail here, and each benchmark runs once with a minimal time so that none is broken.
cmake --preset opt >/dev/null
cmake --build --preset opt -j "$jobs"
ctest --preset opt -j "$jobs"
# The benchmarks side by side, one a core, while the fuzz build compiles (one benchmark warms up for
# most of a minute): their figures are not kept here, and what one prints is shown only when it fails.
printf '%s\n' build/bin/orven-bench-* | xargs -P "$jobs" -I{} sh -c \
    'out=$("$1" --benchmark_min_time=0 2>&1 >/dev/null) || { printf "%s\n" "$out" >&2; echo "benchmark $1 failed" >&2; exit 1; }' _ {} &
benchmarks=$!

cmake --preset fuzz >/dev/null
fuzz_build=0
cmake --build --preset fuzz -j "$jobs" || fuzz_build=$?
wait "$benchmarks" || { echo "a benchmark failed" >&2; exit 1; }
[ "$fuzz_build" -eq 0 ] || exit "$fuzz_build"
scripts/run-fuzz.sh build-fuzz/bin "${ORVEN_FUZZ_SECONDS:-10}"
