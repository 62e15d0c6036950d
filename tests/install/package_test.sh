#!/bin/sh
# Installs a built package with apt, plays it from another folder (headless,
# then the window build under xvfb-run for a few seconds), purges it, and
# checks that every file it installed is gone and the player's settings stay.
# Changes the machine's packages, so it is not part of the test suite: run it
# as root (or with sudo) after scripts/package.
#   package_test.sh DEB [INPUT_SCRIPT]
set -eu
deb=$(readlink -f "$1")
input=$(readlink -f "${2:-$(dirname "$0")/../replays/newgame.input}")
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
work=$(mktemp -d)
installed=""
cleanup() {
    [ -z "$installed" ] || $sudo apt-get purge -y -qq valtmire >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package test: $*" >&2; exit 1; }

dpkg-query -W -f='${Status}' valtmire 2>/dev/null | grep -q "install ok installed" &&
    fail "valtmire is installed already; this test would remove it"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt could not install it: $(tail -5 "$work/apt.log")"
installed=1
dpkg -L valtmire >"$work/files"
# dpkg -L lists folders too; the ones the package shares with others stay.
while read -r f; do if [ ! -d "$f" ]; then echo "$f"; fi; done <"$work/files" >"$work/own"

# On the PATH, in the menu, and played from a folder of its own with a new HOME.
[ "$(command -v valtmire)" = /usr/bin/valtmire ] || fail "valtmire is not on the PATH"
grep -qx /usr/share/applications/io.valtmire.Valtmire.desktop "$work/own" || fail "no menu entry"
home=$work/home
mkdir -p "$home" "$work/elsewhere"
(cd "$work/elsewhere" && env -u XDG_CONFIG_HOME -u XDG_STATE_HOME -u XDG_DATA_HOME HOME="$home" \
    valtmire --headless --frames 600 --input "$input" --state-out "$work/state.json") ||
    fail "the installed game did not run headless"
grep -q '"scene":' "$work/state.json" || fail "no state dump"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into the working folder"
[ -f "$home/.config/valtmire/config.cfg" ] || fail "no settings in ~/.config/valtmire"

# The window build: still running after a few seconds means it started and played.
status=0
(cd "$work/elsewhere" && env -u XDG_CONFIG_HOME -u XDG_STATE_HOME -u XDG_DATA_HOME HOME="$home" \
    SDL_AUDIODRIVER=dummy timeout 6 xvfb-run -a valtmire --windowed) >"$work/window.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the window build stopped with $status: $(tail -5 "$work/window.log")"

ls -R "$home" >"$work/home.before"
DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq valtmire >"$work/apt.log" 2>&1 ||
    fail "apt could not purge it: $(tail -5 "$work/apt.log")"
installed=""
left=$(while read -r f; do if [ -e "$f" ] || [ -L "$f" ]; then echo "$f"; fi; done <"$work/own")
[ -z "$left" ] || fail "left after the purge: $left"
[ ! -e /usr/share/valtmire ] || fail "/usr/share/valtmire is left after the purge"
ls -R "$home" | cmp -s - "$work/home.before" || fail "the purge changed the player's files"
echo "package test: ok ($(wc -l <"$work/own") files installed and removed)"
