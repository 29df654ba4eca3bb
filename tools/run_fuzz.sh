#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build for a set number of seconds, all at once, each on
# its own corpus seeded from the asset pack; prints one line per harness and fails when any
# harness saved a crash.
set -uo pipefail
BUILD=${1:-build/fuzz}
SECONDS_EACH=${2:-300}
SEEDS=build/assets
mkdir -p "$BUILD/corpus" "$BUILD/crashes"
seed() {  # harness, files...
  local dir="$BUILD/corpus/$1"; shift
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$dir/" 2>/dev/null; done
  return 0
}
seed plist_reader "$SEEDS"/strings*.plist "$SEEDS"/*/strings.plist
seed tmx_reader $(ls "$SEEDS"/*.tmx 2>/dev/null | head -20)
mkdir -p "$BUILD/corpus/store" "$BUILD/corpus/form_encoder"
printf '<?xml version="1.0"?>\n<userDefault><int key="gameLevel1">3</int><bool key="isBaseMode">false</bool><string key="user_id">1767225600</string></userDefault>\n' > "$BUILD/corpus/store/seed.xml"
printf 'a&b=c+d%%20\0phone 123' > "$BUILD/corpus/form_encoder/seed.txt"
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
names=()
for h in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$h" ] || continue
  name=$(basename "$h"); name=${name#fuzz_}
  mkdir -p "$BUILD/corpus/$name"
  "$h" "$BUILD/corpus/$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$BUILD/crashes/$name-" -print_final_stats=1 > "$BUILD/$name.log" 2>&1 &
  pids+=($!); names+=("$name")
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}"; rc=$?
  name=${names[$i]}
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$BUILD/$name.log" | grep -oE '[0-9]+$' | tail -1)
  crashes=$(ls "$BUILD/crashes/$name-"* 2>/dev/null | wc -l)
  echo "fuzz $name: ${SECONDS_EACH} s, ${runs:-0} runs, exit $rc, $crashes crash files"
  [ "$rc" -eq 0 ] && [ "$crashes" -eq 0 ] || status=1
done
exit $status
