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
# Headless (asked for, or without a display) the game shows its demo: the
# first level, unless the flags name a scene or a level themselves (the menu
# alone would show nothing happening). Other flags pass through as given;
# a subcommand (drive, play, prefs, notifications) is left alone.
headless=0
names_scene=0
for arg in "$@"; do
    case "$arg" in
        --headless) headless=1 ;;
        --scene|--scene=*|--level|--level=*) names_scene=1 ;;
    esac
done
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then headless=1; fi
case "${1:-}" in
    drive|play|prefs|notifications) ;;
    *) if [ "$headless" = 1 ] && [ "$names_scene" = 0 ]; then set -- "$@" --level 1; fi ;;
esac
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
