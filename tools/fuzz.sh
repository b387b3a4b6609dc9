#!/usr/bin/env bash
# Seeded, time-bounded fuzzing of what the game reads from outside.
#
#   bash tools/fuzz.sh [BUILD_DIR] [--seconds S] [--seed N] [TARGET...]
#
# Each target is a file tools/fuzz/<name>.py (run by python3) or an
# executable tools/fuzz/<name> (a shell script, say, that starts a fuzz
# program of BUILD_DIR), run as
#   tools/fuzz/<name>[.py] --binary BUILD_DIR/vantorra --seed N --seconds S --work DIR
# It prints what it tried ("fuzz <name>: 412 requests, 0 faults"), and exits
# non-zero on a fault (a crash, a sanitizer report, an answer that is not
# one JSON line, stored progress lost), naming the seed that shows it. A new
# target is a new file in tools/fuzz/ (names starting "_" are shared helpers,
# tools/fuzz/_common.py); with no TARGET every one there runs.
# BUILD_DIR defaults to build/asan: the sanitizers turn quiet faults into
# reports. The same seed tries the same inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/asan
seconds=3
seed=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) if [ -d "$1" ]; then build="$1"; else targets+=("$1"); fi; shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for f in tools/fuzz/[!_]*; do
    case "$f" in *.py) targets+=("$(basename "$f" .py)") ;; *) [ -x "$f" ] && targets+=("$(basename "$f")") ;; esac
  done
fi
binary="$build/vantorra"
[ -x "$binary" ] || { echo "fuzz.sh: no $binary (build it first)" >&2; exit 2; }
# Sanitizer reports end the process with a message the targets look for.
export PYTHONDONTWRITEBYTECODE=1  # no __pycache__ in the source tree
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
work="$(mktemp -d "${TMPDIR:-/tmp}/vantorra-fuzz-XXXXXX")"
trap 'rm -rf "$work"' EXIT
status=0
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  if [ -f "tools/fuzz/$t.py" ]; then run=(python3 "tools/fuzz/$t.py"); else run=("tools/fuzz/$t"); fi
  if ! "${run[@]}" --binary "$binary" --seed "$seed" --seconds "$seconds" --work "$work/$t"; then
    echo "fuzz $t: FAILED (seed $seed)" >&2
    status=1
  fi
done
exit $status
