#!/usr/bin/env bash
# Remakes the README's screenshots with the headless driver: a fresh data folder per
# screen, virtual time, the built asset pack. Usage: tools/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build/release}/plumtally
OUT=docs/screenshots
mkdir -p "$OUT"
shoot() {  # name, then step lines
    local name=$1; shift
    local dir; dir=$(mktemp -d)
    printf '%s\n' "$@" "shot $PWD/$OUT/$name.png" > "$dir/steps.txt"
    # Chinese unless asked otherwise, whatever this machine's locale says.
    "$BIN" --headless ${LANG_ARG:---lang zh} --play "$dir/steps.txt" --data-dir "$dir/data" > /dev/null
    rm -rf "$dir"
}
shoot consent    "wait 3"
shoot menu       "set int appUseTime_new 1" "wait 9"
shoot gamelist   "set int appUseTime_new 1" "wait 6" "tap 50% 42%" "wait 4"
shoot fruit      "set int appUseTime_new 1" "set int savedItemNo 1" "wait 6" "tap 50% 42%" "wait 3" "tap 15% 45%" "wait 4"
shoot writing    "set int appUseTime_new 1" "set int savedItemNo 10" "wait 6" "tap 50% 42%" "wait 3" "tap 50% 50%" "wait 3"
# The same game in English, as a parent can choose it on the parent's page.
LANG_ARG="--lang en" shoot fruit_en "set int appUseTime_new 1" "set int savedItemNo 1" "wait 6" "tap 50% 42%" "wait 3" "tap 15% 45%" "wait 4"
LANG_ARG="--lang en" shoot menu_en "set int appUseTime_new 1" "wait 9"
