#!/bin/sh
# Installs the build into a temporary prefix, makes the prefix read-only and
# plays a new game headless from another folder with HOME and the XDG folders
# pointed at a temporary home. The game must find its data in the install,
# seed its settings and records into the config folder, and write nothing in
# the prefix or the working folder.
#   install_test.sh BUILD_DIR INPUT_SCRIPT
set -eu
build=$1
input=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

prefix=$work/prefix
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null

for f in bin/valtmire share/valtmire/config/config.cfg share/valtmire/control/sp.cnt \
         share/valtmire/control/extra.cnt share/applications/io.valtmire.Valtmire.desktop \
         share/metainfo/io.valtmire.Valtmire.metainfo.xml share/man/man6/valtmire.6 \
         share/icons/hicolor/48x48/apps/valtmire.png share/icons/hicolor/128x128/apps/valtmire.png \
         share/icons/hicolor/256x256/apps/valtmire.png share/icons/hicolor/scalable/apps/valtmire.svg \
         share/valtmire/adv/0_1.str share/valtmire/adv_en/0_1.str; do
    [ -f "$prefix/$f" ] || fail "missing $f"
done
# The shipped records are the defaults, never the build's played state.
cmp -s "$prefix/share/valtmire/control/sp.cnt" "$(dirname "$0")/../../content/control/sp.cnt" ||
    fail "installed sp.cnt is not the shipped default"
# No hidden stamps or temporary files in the data.
[ -z "$(find "$prefix/share/valtmire" -name '.*')" ] || fail "hidden files installed"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/io.valtmire.Valtmire.metainfo.xml" >/dev/null ||
        fail "metainfo does not validate"
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/io.valtmire.Valtmire.desktop" ||
        fail "desktop file does not validate"
fi

# Names and contents: read-only folders do not stop a test run as root.
listing() { (cd "$prefix" && find . | sort && find . -type f -exec cksum {} + | sort); }
listing >"$work/before"
chmod -R a-w "$prefix"

home=$work/home
elsewhere=$work/elsewhere
mkdir -p "$home" "$elsewhere"
# A relative XDG value is ignored: the default under HOME is used.
(cd "$elsewhere" && env -u XDG_CONFIG_HOME HOME="$home" XDG_STATE_HOME=relative/state \
    "$prefix/bin/valtmire" --headless --frames 900 --input "$input" --state-out "$work/state.json") \
    2>"$work/stderr1" || fail "the installed game did not run"

listing >"$work/after"
cmp -s "$work/before" "$work/after" || fail "the game wrote into its install"
[ -z "$(ls -A "$elsewhere")" ] || fail "the game wrote into the working folder: $(ls -A "$elsewhere")"
[ ! -e "$elsewhere/relative" ] || fail "a relative XDG folder was used"
for f in config/config.cfg control/sp.cnt control/extra.cnt; do
    cmp -s "$home/.config/valtmire/${f#*/}" "$prefix/share/valtmire/$f" ||
        fail "${f#*/} was not seeded into ~/.config/valtmire"
done
# A first start shows no error box, and the new game reached stage 0's flight.
! grep -q 'message box' "$work/stderr1" || fail "a first start showed: $(cat "$work/stderr1")"
grep -q '"scene": 20,' "$work/state.json" && grep -q '"stageIndex": 0,' "$work/state.json" ||
    fail "the new game did not reach stage 0"

# A damaged record file is moved aside with a message and replaced with the
# defaults; the player's own settings are kept as they are.
config=$work/config/valtmire
mkdir -p "$config"
printf 'not a record\n' >"$config/sp.cnt"
printf '/header\n1,2,3,4,5,1,1\n' >"$config/config.cfg"
cp "$config/config.cfg" "$work/settings"
(cd "$elsewhere" && HOME="$work/home2" XDG_CONFIG_HOME="$work/config" \
    "$prefix/bin/valtmire" --headless --frames 60 --input "$input") 2>"$work/stderr2" ||
    fail "the installed game did not run with a damaged record"
[ "$(cat "$config/sp.cnt.bad")" = "not a record" ] || fail "the damaged sp.cnt was not kept as sp.cnt.bad"
cmp -s "$config/sp.cnt" "$prefix/share/valtmire/control/sp.cnt" || fail "sp.cnt was not reset to the defaults"
grep -q 'message box.*sp\.cnt\.bad' "$work/stderr2" || fail "no message for the damaged sp.cnt"
cmp -s "$config/config.cfg" "$work/settings" || fail "the player's config.cfg was replaced"
[ ! -e "$work/home2" ] || fail "XDG_CONFIG_HOME was not used"
echo "install test: ok"
