#!/usr/bin/env bash
# Serves assets/remote (the remote configuration documents and pictures) on
# http://127.0.0.1:8765/ for local runs. Point the game at it with the setting
# remote_config_url, or start both with: bash tools/run.sh --remote
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 tools/serve_remote.py "$@"
