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
for bench in build-opt/bin/orven-bench-*; do
    "$bench" --benchmark_min_time=0 >/dev/null
done

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEN_FUZZ=ON \
    -DORVEN_TESTS=OFF -DORVEN_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
scripts/run-fuzz.sh build-fuzz/bin "${ORVEN_FUZZ_SECONDS:-10}"
