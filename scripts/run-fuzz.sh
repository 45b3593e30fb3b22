#!/usr/bin/env bash
# run-fuzz.sh BIN_DIR SECONDS: runs every fuzz-* target in BIN_DIR, first over its kept inputs in
# fuzz/corpus/<name>/ (seeds and the inputs of crashes once found), then for SECONDS of new inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$1
seconds=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in "$bin"/fuzz-*; do
    [ -x "$target" ] || continue
    name=${target##*/fuzz-}
    kept=fuzz/corpus/$name
    mkdir -p "$work/$name"
    if [ -d "$kept" ] && [ -n "$(ls -A "$kept")" ]; then
        "$target" -runs=0 "$kept" >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; status=1; continue; }
    fi
    args=("$work/$name")
    [ -d "$kept" ] && args+=("$kept")
    if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/$name-" \
        "${args[@]}" >"$work/$name.log" 2>&1; then
        echo "fuzz $name: ok ($(grep -o 'Done [0-9]* runs' "$work/$name.log" | tail -1 || true))"
    else
        tail -n 40 "$work/$name.log"
        for a in "$work/$name"-*; do [ -f "$a" ] && echo "crash input: $(od -An -tx1 "$a" | head -5)"; done
        echo "fuzz $name: FAILED"
        status=1
    fi
done
exit $status
