#!/usr/bin/env bash
# Builds the benchmarks optimised and runs each of them on one core (the first argument, default 2),
# but for the llvmpipe peer, which runs on all of them.
set -euo pipefail
cd "$(dirname "$0")/.."
core=${1:-2}
# The optimised tree the client and the tests share (CMakePresets.json); only the benchmarks.
cmake --preset opt >/dev/null
cmake --build --preset bench
for bench in build/bin/orven-bench-*; do
    echo "== ${bench##*/}"
    case $bench in
    *raster_peer) "$bench" ;;   # llvmpipe's all-threads figure needs every core
    *) taskset -c "$core" "$bench" ;;
    esac
done
