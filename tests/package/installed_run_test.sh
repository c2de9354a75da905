#!/bin/bash
# Installs the build into a temporary prefix and plays a short headless run from there: the
# installed executable must find its own content and font, not the source tree's.
# Usage: installed_run_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$root/usr" >"$root/install.log" 2>&1 ||
    { cat "$root/install.log" >&2; fail "cmake --install failed"; }
for f in games/venue share/venue/content/scenes/venue.json share/venue/fonts/DejaVuSans-Bold.ttf \
         share/icons/hicolor/256x256/apps/io.github.venue.Venue.png; do
    [ -e "$root/usr/$f" ] || fail "the install lacks $f"
done
# No path into the sources may lead to content: run from elsewhere with the build's link hidden.
strings "$root/usr/games/venue" | grep -qF "$source/content" &&
    fail "the installed executable names the source tree's content ($source/content)"

cd "$root" || exit 1
"$root/usr/games/venue" --headless --seconds 1 --data-dir "$root/data" --report "$root/report.json" \
    >"$root/out.log" 2>&1
code=$?
[ "$code" -eq 0 ] || { cat "$root/out.log" >&2; fail "the installed venue exited $code"; }
[ -s "$root/report.json" ] || fail "no report written"
grep -q '"frames"' "$root/report.json" || { cat "$root/report.json" >&2; fail "the report has no frames"; }

# Moved as a whole, the tree still finds its content.
mv "$root/usr" "$root/moved"
"$root/moved/games/venue" --headless --seconds 1 --data-dir "$root/data2" --report - \
    >"$root/moved.json" 2>"$root/moved.log" ||
    { cat "$root/moved.log" >&2; fail "the moved install does not run"; }
grep -q '"frames"' "$root/moved.json" || fail "the moved install wrote no report"
echo "installed tree plays headless"
