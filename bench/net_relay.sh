#!/usr/bin/env bash
# Two headless peers play one game through the lossy relay (60 ± 25 ms each
# way, 5 % lost, 2 % duplicated) on the loopback, RUNS times (default 3).
# Prints each peer's summary line: frames rolled back per 60 frames (median,
# p99) and how long it waited on the other. With --window, the peers run in
# windows under Xvfb (a boss battle) and the late frames of their timing
# logs are counted against two offline windows of the same battle run side
# by side (the same load on the machine).
#   bench/net_relay.sh [--window] [FRAMES] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
window=0
if [ "${1:-}" = "--window" ]; then window=1; shift; fi
frames=${1:-3600}
runs=${2:-3}
bin=build/valtmire
relay=build/valtmire_relay
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Frames whose wait was negative (the frame took longer than its slot) in a
# timing log ("cycle:wait" lines), and their share.
late() { awk -F: 'NF == 2 { n++; if ($2 < 0) l++ } END { printf "%d late of %d", l, n }' "$1"; }

for run in $(seq "$runs"); do
  host_port=$((20000 + RANDOM % 20000))
  relay_port=$((host_port + 1))
  "$relay" "$relay_port" "$host_port" 60 25 5 2 600 >"$work/relay.out" &
  relay_pid=$!
  if [ "$window" = 1 ]; then
    mkdir -p "$work/h" "$work/j" "$work/o"
    (cd "$work/h" && xvfb-run -a "$OLDPWD/$bin" --windowed --frames "$frames" --net-host "$host_port" --no-port-mapping \
        --practice boss:3 --autopilot 2>"$work/host.err") &
    host_pid=$!
    sleep 1
    (cd "$work/j" && xvfb-run -a "$OLDPWD/$bin" --windowed --frames "$frames" \
        --net-join "127.0.0.1:$relay_port" --autopilot 2>"$work/join.err")
    wait "$host_pid"
    # Offline, two windows at once as well: the same load on the machine.
    mkdir -p "$work/o2"
    (cd "$work/o" && xvfb-run -a "$OLDPWD/$bin" --windowed --frames "$frames" --practice boss:3 --players 2 \
        --autopilot 2>/dev/null) &
    offline_pid=$!
    (cd "$work/o2" && xvfb-run -a "$OLDPWD/$bin" --windowed --frames "$frames" --practice boss:3 --players 2 \
        --autopilot 2>/dev/null)
    wait "$offline_pid"
    echo "run $run: online host $(late "$work/h/txt.txt"), joiner $(late "$work/j/txt.txt");" \
         "offline $(late "$work/o/txt.txt"), $(late "$work/o2/txt.txt")"
  else
    "$bin" --headless --frames "$frames" --net-host "$host_port" --no-port-mapping --practice boss:3 --autopilot 2>"$work/host.err" &
    host_pid=$!
    sleep 0.2
    "$bin" --headless --frames "$frames" --net-join "127.0.0.1:$relay_port" --autopilot 2>"$work/join.err"
    wait "$host_pid"
  fi
  kill "$relay_pid" 2>/dev/null || true
  wait "$relay_pid" 2>/dev/null || true
  echo "run $run host:   $(grep 'online:' "$work/host.err")"
  echo "run $run joiner: $(grep 'online:' "$work/join.err")"
done
