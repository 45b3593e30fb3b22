#!/usr/bin/env bash
# run-fuzz.sh BIN_DIR SECONDS [JOBS]: runs every fuzz-* target in BIN_DIR, first over its kept inputs
# in fuzz/corpus/<name>/ (seeds and the inputs of crashes once found), then for SECONDS of new
# inputs. Each target runs on one core; JOBS of them (default: the cores) run side by side, and
# their reports are printed in the targets' order.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$1
seconds=$2
jobs=${3:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_one() {
    local target=$1 name=${1##*/fuzz-}
    local kept=fuzz/corpus/$name out=$work/$name.out log=$work/$name.log
    mkdir -p "$work/$name"
    if [ -d "$kept" ] && [ -n "$(ls -A "$kept")" ]; then
        if ! "$target" -runs=0 "$kept" >"$log" 2>&1; then
            cat "$log" >"$out"
            echo "fuzz $name: FAILED on a kept input" >>"$out"
            return 1
        fi
    fi
    local args=("$work/$name")
    [ -d "$kept" ] && args+=("$kept")
    if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/$name-" \
        "${args[@]}" >"$log" 2>&1; then
        echo "fuzz $name: ok ($(grep -o 'Done [0-9]* runs' "$log" | tail -1 || true) in ${seconds} s)" >"$out"
    else
        {
            tail -n 40 "$log"
            for a in "$work/$name"-*; do [ -f "$a" ] && echo "crash input: $(od -An -tx1 "$a" | head -5)"; done
            echo "fuzz $name: FAILED"
        } >"$out"
        return 1
    fi
}
export -f run_one
export work seconds

targets=()
for target in "$bin"/fuzz-*; do [ -x "$target" ] && targets+=("$target"); done
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {} || status=1
for target in "${targets[@]}"; do cat "$work/${target##*/fuzz-}.out"; done
exit $status
