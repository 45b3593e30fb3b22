#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test, then runs
# each fuzz target for a bounded time (ORVEN_FUZZ_SECONDS, default 10) over its kept inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVEN_SANITIZE=ON -DORVEN_BENCH=ON >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 300

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEN_FUZZ=ON \
    -DORVEN_TESTS=OFF -DORVEN_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
scripts/run-fuzz.sh build-fuzz/bin "${ORVEN_FUZZ_SECONDS:-10}"
