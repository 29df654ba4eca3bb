#!/usr/bin/env bash
# Builds and runs every benchmark program; each prints "name: value unit" lines.
set -euo pipefail
BUILD=${1:-build/release}
cmake --build "$BUILD" --target benchmarks -j "$(nproc)"
export PLUMTALLY_ASSETS=${PLUMTALLY_ASSETS:-$PWD/build/assets}
# The figures are of the Chinese game, as the tests are, whatever this machine's locale.
unset LC_ALL LC_MESSAGES PLUMTALLY_LANG
export LANG=C.UTF-8
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  "$b" --benchmark_min_time=0.2 --benchmark_color=false 2>&1 | grep -E '^[A-Za-z0-9_./ -]+: [-0-9.e+]+ ' || true
done
