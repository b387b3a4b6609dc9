#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to vantorra.
#   --remote (first)  also serves assets/remote on loopback and points the game at it
set -euo pipefail
cd "$(dirname "$0")/.."
remote=0
if [ "${1:-}" = "--remote" ]; then remote=1; shift; fi
bash tools/deps.sh
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc)" --target vantorra
# With no arguments: in a window the game opens on its menu; without a
# display vantorra runs its headless demo, and the demo plays the first level
# (the menu alone would show nothing happening).
if [ "$#" -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then set -- --level 1; fi
if [ "$remote" = 1 ]; then
    settings="$(mktemp --suffix=.json)"
    port=8765
    printf '{"remote_config_url": "http://127.0.0.1:%d/", "network_available": true}\n' "$port" >"$settings"
    python3 tools/serve_remote.py --port "$port" &
    server=$!
    trap 'kill "$server" 2>/dev/null; rm -f "$settings"' EXIT
    for _ in $(seq 50); do (: >"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
    build/release/vantorra --settings "$settings" "$@"
    exit
fi
exec build/release/vantorra "$@"
