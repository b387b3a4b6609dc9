#!/usr/bin/env bash
# Sets up, builds (warnings are errors) and runs every test; then runs the
# suite again under AddressSanitizer and UBSan, all but the window tests
# (test_window, label "window", neither built nor run there): they run in
# the release pass, and under the sanitizers the software GL driver is slow.
# The sanitizer pass is built with Clang (its preset says so): at -O0 it
# compiles this code in less than half GCC's time, which CI's two cores need.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs="$(nproc)"

# Includes across folder boundaries fail before anything is built.
python3 tools/check_layers.py

# Window tests need a display: give them a virtual one when there is none.
run_ctest() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest "$@"
  else
    ctest "$@"
  fi
}

cmake --preset release
cmake --build build/release -j"$jobs"
run_ctest --preset release -j"$jobs"

cmake --preset asan -DVANTORRA_BENCH=OFF
cmake --build build/asan -j"$jobs"
run_ctest --preset asan -j"$jobs"

# A few seconds of seeded fuzzing under the sanitizers (tools/fuzz.sh; each
# target prints what it tried). A new target is a file in tools/fuzz/.
bash tools/fuzz.sh build/asan --seconds 3 --seed 1
