#!/usr/bin/env bash
# The brightest frames of every stage and battle, with and without the soft
# flashes. Plays each practice start with the bot, takes a screenshot every
# STEP frames, finds the frames flashmeter rates brightest, then shoots those
# frames again with --assist-soft-flash (the option changes no frame, so the
# same moments come back). Prints one table row per run:
#
#   start  frame  normal%  soft%
#
# usage: measure.sh BUILD_DIR OUT_DIR [STEP]
# STARTS (default: every stage and every battle), STAGE_FRAMES (8700) and
# BOSS_FRAMES (7200) narrow a run. The three brightest normal frames of each
# start stay in OUT_DIR/<start>/, their soft copies in OUT_DIR/<start>/soft/.
set -euo pipefail
build="$1"
out="$2"
step="${3:-6}"
game="$build/valtmire"
meter="$build/flashmeter"
mkdir -p "$out"

run() {  # start frames
  local start="$1" frames="$2" name="${1/:/}"
  local dir="$out/$name"
  mkdir -p "$dir/normal" "$dir/soft"
  local shots=()
  for ((f = step; f <= frames; f += step)); do shots+=(--shot "$f:$dir/normal/$f.png"); done
  "$game" --headless --lang en --frames "$frames" --practice "$start" --autopilot --practice-lives 9 \
    "${shots[@]}" >/dev/null
  "$meter" "$dir"/normal/*.png | grep -v '^brightest' | sort -rn | head -3 >"$dir/top.txt"
  local again=()
  while read -r _ path; do
    local f; f="$(basename "$path" .png)"
    again+=(--shot "$f:$dir/soft/$f.png")
  done <"$dir/top.txt"
  "$game" --headless --lang en --frames "$frames" --practice "$start" --autopilot --practice-lives 9 \
    --assist-soft-flash "${again[@]}" >/dev/null
  while read -r share path; do
    local f; f="$(basename "$path" .png)"
    local soft; soft="$("$meter" "$dir/soft/$f.png" | head -1 | cut -d' ' -f1)"
    printf '%-8s %6s %7s %7s\n' "$start" "$f" "$share" "$soft"
  done <"$dir/top.txt"
  while read -r _ path; do mv "$path" "$dir/"; done <"$dir/top.txt" 2>/dev/null || true
  rm -f "$dir"/normal/*.png
}

for start in ${STARTS:-stage:0 stage:1 stage:2 stage:3 stage:4 stage:5 stage:6 boss:0 boss:1 boss:2 boss:3 boss:4 boss:5 boss:6}; do
  case "$start" in
    stage:*) run "$start" "${STAGE_FRAMES:-8700}" ;;
    *) run "$start" "${BOSS_FRAMES:-7200}" ;;
  esac
done
