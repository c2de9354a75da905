#!/bin/bash
# Installs the build into a temporary prefix and checks the desktop entry and the AppStream
# metadata there with their validators. Exits 77 (skipped) when a validator is not installed.
# Usage: desktop_files_test.sh BUILD_DIR
set -u
build=$1
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$root/usr" >"$root/install.log" 2>&1 ||
    { cat "$root/install.log" >&2; fail "cmake --install failed"; }
entry="$root/usr/share/applications/io.github.venue.Venue.desktop"
metainfo="$root/usr/share/metainfo/io.github.venue.Venue.metainfo.xml"
[ -f "$entry" ] || fail "the install lacks the desktop entry"
[ -f "$metainfo" ] || fail "the install lacks the AppStream metadata"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses $metainfo"
grep -q '^Exec=venue$' "$entry" || fail "the desktop entry does not start the installed venue"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -n "$icon" ] || fail "the desktop entry names no icon"
ls "$root"/usr/share/icons/hicolor/*/apps/"$icon".png >/dev/null 2>&1 ||
    fail "no icon $icon.png installed under share/icons/hicolor"
grep -q "<icon type=\"stock\">$icon</icon>" "$metainfo" || fail "the metadata names another icon"
echo "desktop entry and metadata validate"
