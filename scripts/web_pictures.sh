#!/usr/bin/env bash
# Renders the web page's pictures from the game's own venue with the headless renderer: the
# home-screen icons at the sizes phones ask for, and the picture behind the title screen.
# Run it when the venue's look changes, and commit what it writes.
#
#   scripts/web_pictures.sh [VENUE_BINARY]     (default build/debug/venue; writes apps/web/pictures/)
set -euo pipefail
cd "$(dirname "$0")/.."

VENUE=${1:-build/debug/venue}
OUT=apps/web/pictures
[ -x "$VENUE" ] || { echo "web_pictures: no $VENUE (run make build first)" >&2; exit 1; }
mkdir -p "$OUT"
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT

# shot NAME SIZE: the venue a few seconds into a first run (the opening look at the lanterns
# over), from a data directory of its own so every picture starts from the same fresh game.
shot() {
  rm -rf "${DATA:?}"/*
  "$VENUE" --headless --seconds 3 --data-dir "$DATA" --content content \
    --screenshot "$OUT/$1" --size "$2" >/dev/null
}

for size in 180 192 512; do shot "icon-$size.png" "${size}x$size"; done
shot title.png 360x640  # a backdrop under the title: small beats sharp for the download
ls -l "$OUT"
