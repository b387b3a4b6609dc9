#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to vantorra.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc)" --target vantorra
# With no arguments, play the first level.
if [ "$#" -eq 0 ]; then set -- --level 1; fi
exec build/release/vantorra "$@"
