#!/usr/bin/env bash
# Renders the desktop icon with the headless renderer: packaging/icon_scene.json (the player, a
# chair and a stack of money on a round of floor, drawn from the game's own models and
# materials) at each size of the hicolor theme, into packaging/icons/hicolor/<size>/apps/.
# Run it when the look of those models changes, and commit what it writes.
#
#   scripts/desktop_icons.sh [VENUE_BINARY]     (default build/debug/venue)
set -euo pipefail
cd "$(dirname "$0")/.."

VENUE=${1:-build/debug/venue}
APP_ID=io.github.venue.Venue
[ -x "$VENUE" ] || { echo "desktop_icons: no $VENUE (run make build first)" >&2; exit 1; }
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT

for size in 48 64 128 256 512; do
  out=packaging/icons/hicolor/${size}x$size/apps
  mkdir -p "$out"
  rm -rf "${DATA:?}"/*
  "$VENUE" --headless --seconds 0.5 --data-dir "$DATA" --content content \
    --scene packaging/icon_scene.json --screenshot "$out/$APP_ID.png" --size "${size}x$size" \
    >/dev/null
done
ls -l packaging/icons/hicolor/*/apps/
