#!/usr/bin/env bash
# Builds and runs every benchmark program; each prints "name: value unit" lines.
set -euo pipefail
BUILD=${1:-build/release}
cmake --build "$BUILD" --target benchmarks -j "$(nproc)"
export PLUMTALLY_ASSETS=${PLUMTALLY_ASSETS:-$PWD/build/assets}
# The window figures need a display: without one, a virtual 1920 x 1080 screen of Xvfb's
# on a free display number when Xvfb is installed (bench_window says so when it is not).
XVFB_PID=
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  shown=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$shown" 2>/dev/null &
  XVFB_PID=$!
  trap 'kill "$XVFB_PID" 2>/dev/null || true; rm -f "$shown"' EXIT
  for _ in $(seq 100); do [ -s "$shown" ] && break; sleep 0.05; done
  [ -s "$shown" ] && export DISPLAY=":$(tr -d '[:space:]' < "$shown")"
fi
# The figures are of the Chinese game, as the tests are, whatever this machine's locale.
unset LC_ALL LC_MESSAGES PLUMTALLY_LANG
export LANG=C.UTF-8
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  "$b" --benchmark_min_time=0.2 --benchmark_color=false 2>&1 | grep -E '^[A-Za-z0-9_./ -]+: ([-0-9.e+]+ |skipped|[a-z]+$)' || true
done
