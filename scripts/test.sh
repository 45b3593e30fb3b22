#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test; builds
# optimised, runs every test and each benchmark once; then runs each fuzz target for a bounded time
# (ORVEN_FUZZ_SECONDS, default 10) over its kept inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=${ORVEN_JOBS:-$(nproc)}

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVEN_SANITIZE=ON -DORVEN_BENCH=ON >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 300

# An optimised build with tests and benchmarks: faults and false warnings that only appear under
# optimisation fail here, and each benchmark runs once with a minimal time so that none is broken.
cmake -S . -B build-opt -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEN_TESTS=ON -DORVEN_BENCH=ON >/dev/null
cmake --build build-opt -j "$jobs"
ctest --test-dir build-opt --output-on-failure -j "$jobs" --timeout 300
# The benchmarks side by side, one a core, while the fuzz build compiles (one benchmark warms up for
# most of a minute): their figures are not kept here, and what one prints is shown only when it fails.
printf '%s\n' build-opt/bin/orven-bench-* | xargs -P "$jobs" -I{} sh -c \
    'out=$("$1" --benchmark_min_time=0 2>&1 >/dev/null) || { printf "%s\n" "$out" >&2; echo "benchmark $1 failed" >&2; exit 1; }' _ {} &
benchmarks=$!

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEN_FUZZ=ON \
    -DORVEN_TESTS=OFF -DORVEN_BENCH=OFF >/dev/null
fuzz_build=0
cmake --build build-fuzz -j "$jobs" || fuzz_build=$?
wait "$benchmarks" || { echo "a benchmark failed" >&2; exit 1; }
[ "$fuzz_build" -eq 0 ] || exit "$fuzz_build"
scripts/run-fuzz.sh build-fuzz/bin "${ORVEN_FUZZ_SECONDS:-10}"
