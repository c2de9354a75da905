#!/bin/bash
# Builds the Debian package from the build folder into a temporary folder, checks what it holds,
# plays the unpacked game headless (with the system's font, which the package depends on) and
# runs lintian on it. Exits 77 (skipped) when lintian is not installed, saying so.
# Usage: deb_package_test.sh BUILD_DIR
set -u
build=$1
command -v lintian >/dev/null || { echo "skipped: lintian is not installed"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack failed"; }
debs=("$out"/venue_*.deb)
[ -f "${debs[0]}" ] || { cat "$out/cpack.log" >&2; fail "cpack made no venue_*.deb"; }
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's#^\./##' >"$out/files"
for f in usr/games/venue usr/share/venue/content/scenes/venue.json \
         usr/share/applications/io.github.venue.Venue.desktop \
         usr/share/metainfo/io.github.venue.Venue.metainfo.xml \
         usr/share/icons/hicolor/48x48/apps/io.github.venue.Venue.png \
         usr/share/icons/hicolor/512x512/apps/io.github.venue.Venue.png \
         usr/share/doc/venue/copyright usr/share/doc/venue/changelog.gz \
         usr/share/man/man6/venue.6.gz; do
    grep -qx "$f" "$out/files" || fail "the package lacks $f"
done
grep -q '\.ttf$' "$out/files" && fail "the package carries a font of its own (it depends on Debian's)"
dpkg-deb -f "$deb" Depends | grep -q 'fonts-dejavu-core' || fail "the package does not depend on the font"

dpkg-deb -x "$deb" "$out/root"
"$out/root/usr/games/venue" --headless --seconds 1 --data-dir "$out/data" \
    --screenshot "$out/shot.png" --size 90x160 >"$out/run.log" 2>&1 ||
    { cat "$out/run.log" >&2; fail "the unpacked game does not play"; }
[ -s "$out/shot.png" ] || fail "the unpacked game drew no picture"

lintian --fail-on error,warning "$deb" || fail "lintian refuses $(basename "$deb")"
echo "package $(basename "$deb") built, plays and passes lintian"
