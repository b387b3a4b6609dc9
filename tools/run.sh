#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to vantorra.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc)" --target vantorra
# With no arguments: in a window the game opens on its menu; without a
# display vantorra runs its headless demo, and the demo plays the first level
# (the menu alone would show nothing happening).
if [ "$#" -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then set -- --level 1; fi
exec build/release/vantorra "$@"
