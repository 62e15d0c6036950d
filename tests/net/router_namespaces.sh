#!/usr/bin/env bash
# The host behind a real home router: three network namespaces made here,
# linked only to each other, never to this machine's network.
#
#   home (host) 192.0.2.10 ── 192.0.2.1 router 11.0.0.1 ── 11.0.0.20 internet (joiner)
#
# The router masquerades the home network (nftables) and runs miniupnpd with
# a configuration written here, listening on its home side only. The outside
# pair is 11.0.0.0/24 because miniupnpd refuses to forward when its outside
# address is in a reserved block (the documentation ranges included); these
# addresses exist only inside the namespaces.
#
# Shows: without a mapping the joiner cannot reach the host; with the one the
# game asks for (UPnP, then NAT-PMP alone) a headless online game plays to
# identical traces and the mapping is gone once the host ends; a router that
# refuses, and one that speaks neither, give the line that says what to do.
#
# usage: router_namespaces.sh VALTMIRE_BINARY [FRAMES]
# Exit 0 passed, 1 failed, 77 skipped (not root, no namespaces, no miniupnpd).
set -uo pipefail

BIN=${1:?usage: router_namespaces.sh VALTMIRE_BINARY [FRAMES]}
FRAMES=${2:-300}
PORT=7460
SKIP=77

skip() {
  echo "SKIP: $*"
  exit $SKIP
}
[ "$(id -u)" -eq 0 ] || skip "making network namespaces needs root"
for tool in ip nft miniupnpd timeout; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/setup installs it)"
done
[ -x "$BIN" ] || { echo "FAIL: no program at $BIN"; exit 1; }

TAG="vm$$"
HOME_NS="$TAG-home" ROUTER_NS="$TAG-router" NET_NS="$TAG-internet"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/valtmire-router.XXXXXX")
PIDS=()
ROUTER_PID=""

cleanup() {
  local pid
  stop_router
  # The games run under timeout, which passes the signal on.
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
  for ns in "$HOME_NS" "$ROUTER_NS" "$NET_NS"; do ip netns del "$ns" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

FAILED=0
fail() {
  echo "FAIL: $*"
  FAILED=1
}
pass() { echo "ok ($SECONDS s): $*"; }

in_router() { ip netns exec "$ROUTER_NS" "$@"; }

# ---- the three namespaces and their links ---------------------------------
ip netns add "$HOME_NS" 2>/dev/null || skip "cannot make network namespaces here"
ip netns add "$ROUTER_NS" && ip netns add "$NET_NS" || { echo "FAIL: namespaces"; exit 1; }
set -e
# Each pair is made inside a namespace, so no name ever appears on this machine.
ip -n "$HOME_NS" link add h0 type veth peer name r0 netns "$ROUTER_NS"
ip -n "$NET_NS" link add i0 type veth peer name r1 netns "$ROUTER_NS"
for ns in "$HOME_NS" "$ROUTER_NS" "$NET_NS"; do ip -n "$ns" link set lo up; done
ip -n "$HOME_NS" addr add 192.0.2.10/24 dev h0
ip -n "$HOME_NS" link set h0 up
ip -n "$HOME_NS" route add default via 192.0.2.1
ip -n "$ROUTER_NS" addr add 192.0.2.1/24 dev r0
ip -n "$ROUTER_NS" addr add 11.0.0.1/24 dev r1
ip -n "$ROUTER_NS" link set r0 up
ip -n "$ROUTER_NS" link set r1 up
ip -n "$NET_NS" addr add 11.0.0.20/24 dev i0
ip -n "$NET_NS" link set i0 up
in_router sysctl -qw net.ipv4.ip_forward=1

# The router's rules: out from home masqueraded, nothing in unless a
# mapping lets it. miniupnpd adds its rules to the chains it is named here.
in_router nft -f - <<'EOF'
table inet filter {
    chain forward {
        type filter hook forward priority 0; policy drop;
        ct state established,related accept
        iifname "r0" oifname "r1" accept
        jump miniupnpd
    }
    chain miniupnpd {
    }
    chain prerouting {
        type nat hook prerouting priority -100; policy accept;
        jump prerouting_miniupnpd
    }
    chain postrouting {
        type nat hook postrouting priority 100; policy accept;
        jump postrouting_miniupnpd
        oifname "r1" masquerade
    }
    chain prerouting_miniupnpd {
    }
    chain postrouting_miniupnpd {
    }
}
EOF
set +e

# start_router UPNP NATPMP [ALLOWED_PORTS]: miniupnpd answering UPnP and/or
# NAT-PMP (yes/no), forwarding only ALLOWED_PORTS (default 1024-65535).
start_router() {
  local conf="$WORK/miniupnpd.conf"
  cat >"$conf" <<EOF
ext_ifname=r1
listening_ip=r0
http_port=0
enable_upnp=$1
enable_natpmp=$2
secure_mode=yes
system_uptime=yes
uuid=7f3c2a10-5b1e-4d7a-9c61-2e8f0a4b6d13
upnp_table_name=filter
upnp_nat_table_name=filter
upnp_forward_chain=miniupnpd
upnp_nat_chain=prerouting_miniupnpd
upnp_nat_postrouting_chain=postrouting_miniupnpd
min_lifetime=120
max_lifetime=86400
allow ${3:-1024-65535} 192.0.2.0/24 ${3:-1024-65535}
deny 0-65535 0.0.0.0/0 0-65535
EOF
  # Started straight from here (not through a function), so that $! is miniupnpd itself.
  ip netns exec "$ROUTER_NS" miniupnpd -d -f "$conf" -P "$WORK/miniupnpd.pid" >"$WORK/miniupnpd.log" 2>&1 &
  ROUTER_PID=$!
  PIDS+=("$ROUTER_PID")
  # Ready once it listens for SSDP or NAT-PMP.
  local i
  for i in $(seq 50); do
    if in_router ss -uln 2>/dev/null | grep -qE ':(1900|5351)\b'; then return 0; fi
    sleep 0.1
  done
  echo "miniupnpd did not start:"
  cat "$WORK/miniupnpd.log"
  return 1
}
stop_router() {
  [ -n "$ROUTER_PID" ] || return 0
  kill "$ROUTER_PID" 2>/dev/null
  # It answers a signal only between requests: a busy one is killed.
  local i
  for i in $(seq 30); do
    kill -0 "$ROUTER_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$ROUTER_PID" 2>/dev/null
  wait "$ROUTER_PID" 2>/dev/null
  ROUTER_PID=""
}

# The forwarding rules miniupnpd holds for the port now.
router_rules() {
  in_router nft list chain inet filter prerouting_miniupnpd 2>/dev/null | grep -c "dport $PORT" || true
}

# start_host NAME [OPTIONS...]: the host in the home namespace, in the background.
HOST_PID=""
start_host() {
  local name=$1
  shift
  timeout 90 ip netns exec "$HOME_NS" "$BIN" --headless --frames "$FRAMES" --net-host "$PORT" \
    --autopilot --trace "$WORK/$name-host.jsonl" "$@" >"$WORK/$name-host.out" 2>"$WORK/$name-host.err" &
  HOST_PID=$!
  PIDS+=("$HOST_PID")
}

# wait_for_line FILE TEXT: until the host's stderr holds TEXT (15 s at most).
wait_for_line() {
  local i
  for i in $(seq 150); do
    grep -qF "$2" "$1" && return 0
    sleep 0.1
  done
  return 1
}

# join NAME: the joiner in the internet namespace, to the end; its exit code.
join() {
  timeout 90 ip netns exec "$NET_NS" "$BIN" --headless --frames "$FRAMES" --net-join "11.0.0.1:$PORT" \
    --autopilot --trace "$WORK/$1-join.jsonl" >"$WORK/$1-join.out" 2>"$WORK/$1-join.err"
}

end_host() {
  kill "$HOST_PID" 2>/dev/null
  wait "$HOST_PID" 2>/dev/null
}

MAPPED="Give your friend this address: 11.0.0.1:$PORT"

# plays_through NAME PROTOCOL: the host's mapping made by PROTOCOL lets the
# game through, and is gone once the host ends.
plays_through() {
  local name=$1 protocol=$2
  start_host "$name"
  if ! wait_for_line "$WORK/$name-host.err" "$MAPPED"; then
    fail "$protocol: the host did not show '$MAPPED'"
    sed 's/^/  host: /' "$WORK/$name-host.err"
    end_host
    return
  fi
  pass "$protocol: the host shows '$MAPPED'"
  grep -qF "router: $protocol forwards UDP port $PORT" "$WORK/$name-host.err" &&
    pass "$protocol: $(grep -o "$protocol forwards.*" "$WORK/$name-host.err")" ||
    fail "$protocol: the mapping was not made by $protocol"
  [ "$(router_rules)" -ge 1 ] && pass "$protocol: the router forwards UDP $PORT" ||
    fail "$protocol: no forwarding rule on the router"
  if [ "$protocol" = UPnP ] && command -v upnpc >/dev/null 2>&1; then
    # The router's own list: the game's mapping, with the time left on its lease.
    local listed
    listed=$(ip netns exec "$HOME_NS" timeout 20 upnpc -l 2>/dev/null | grep -E "UDP +$PORT->192\.0\.2\.10:$PORT")
    echo "$listed" | grep -qE "'Valtmire' '' [1-9][0-9]*" && pass "UPnP: upnpc -l lists it with a lease: $listed" ||
      fail "UPnP: upnpc -l does not list the mapping with a lease ($listed)"
  fi
  join "$name"
  local joined=$?
  wait "$HOST_PID"
  local hosted=$?
  if [ $joined -eq 0 ] && [ $hosted -eq 0 ] && cmp -s "$WORK/$name-host.jsonl" "$WORK/$name-join.jsonl" &&
    [ "$(wc -l <"$WORK/$name-host.jsonl")" -eq "$FRAMES" ]; then
    pass "$protocol: $FRAMES frames played, identical traces"
  else
    fail "$protocol: the game (host exit $hosted, joiner exit $joined)"
    sed 's/^/  host: /' "$WORK/$name-host.err"
    sed 's/^/  joiner: /' "$WORK/$name-join.err"
  fi
  [ "$(router_rules)" -eq 0 ] && pass "$protocol: the mapping is gone after the host ended" ||
    fail "$protocol: the mapping is still on the router after the host ended"
}

# shows_advice NAME TEXT: the host says TEXT (nothing to give the friend).
shows_advice() {
  local name=$1 text=$2
  start_host "$name"
  if wait_for_line "$WORK/$name-host.err" "$text"; then
    pass "$name: the host says '$text'"
  else
    fail "$name: the host did not say '$text'"
    sed 's/^/  host: /' "$WORK/$name-host.err"
  fi
  end_host
}

# ---- without a mapping, the joiner cannot reach the host ------------------
start_router yes yes || exit 1
start_host nomap --no-port-mapping
sleep 0.5
join nomap
joined=$?
end_host
[ $joined -eq 4 ] && pass "without a mapping the joiner cannot reach the host (exit 4)" ||
  fail "without a mapping the joiner got exit $joined, not 4"
# The router's own log: no UPnP request and no NAT-PMP request came.
grep -qE "HTTP REQUEST|NAT-PMP request" "$WORK/miniupnpd.log" &&
  fail "--no-port-mapping still asked the router" || pass "--no-port-mapping asks the router nothing"

# ---- UPnP IGD (NAT-PMP off), then NAT-PMP alone ---------------------------
stop_router
start_router yes no || exit 1
plays_through upnp UPnP
stop_router
start_router no yes || exit 1
plays_through natpmp NAT-PMP

# ---- a router that says no, and one that speaks neither ---------------------
# (UPnP only: miniupnpd 2.3.1 answers a NAT-PMP request its rules refuse by
# trying every other outside port, busy for minutes.)
stop_router
start_router yes no 8000-8100 || exit 1
shows_advice refused "refused to forward the port. Forward UDP port $PORT"
stop_router
shows_advice norouter "answers neither UPnP nor NAT-PMP. Forward UDP port $PORT"

exit $FAILED
