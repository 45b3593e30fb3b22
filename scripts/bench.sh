#!/usr/bin/env bash
# Builds the benchmarks optimised and runs each of them on one core (the first argument, default 2),
# but for the llvmpipe peer, which runs on all of them.
set -euo pipefail
cd "$(dirname "$0")/.."
core=${1:-2}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEN_TESTS=OFF >/dev/null
cmake --build build-bench
for bench in build-bench/bin/orven-bench-*; do
    echo "== ${bench##*/}"
    case $bench in
    *raster_peer) "$bench" ;;   # llvmpipe's all-threads figure needs every core
    *) taskset -c "$core" "$bench" ;;
    esac
done
