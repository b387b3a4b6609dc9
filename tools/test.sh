#!/usr/bin/env bash
# Sets up, builds (warnings are errors) and runs every test; then runs the
# suite again under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs="$(nproc)"

cmake --preset release
cmake --build build/release -j"$jobs"
ctest --preset release -j"$jobs"

cmake --preset asan -DVANTORRA_BENCH=OFF
cmake --build build/asan -j"$jobs"
ctest --preset asan -j"$jobs"
