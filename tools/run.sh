#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to vantorra.
set -euo pipefail
cd "$(dirname "$0")/.."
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
exec build/release/vantorra "$@"
