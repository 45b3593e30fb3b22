#!/usr/bin/env bash
# Builds the client and runs it against the bundled loopback server on 127.0.0.1, in a game folder
# under build/game. Without a display the client runs headless (SDL's dummy driver). Arguments go to
# the loopback server (for example --game-script FILE, with FILE an absolute path).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The optimised tree the tests and benchmarks share (CMakePresets.json); only the client's programs.
cmake --preset opt >/dev/null
cmake --build --preset client -j "$(nproc)"
bin=$PWD/build/bin
game=$PWD/build/game
mkdir -p "$game"
cd "$game"
[ -x "$bin/orven-sample-data" ] && "$bin/orven-sample-data" .
ln -sf "$bin/orven" Orven.exe
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy; fi

log=$(mktemp)
"$bin/orven-loopback-server" "$@" >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do grep -q '^listening' "$log" && break; sleep 0.1; done
port=$(sed -n 's/^listening on 127.0.0.1://p' "$log")
"$bin/orven" $("$bin/orven-launch-encode" 127.0.0.1 "$port" 1)
