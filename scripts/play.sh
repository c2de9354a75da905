#!/usr/bin/env bash
# Plays the venue: in a window when there is a display (progress kept in the player's data
# directory), else headless with the demo timeline, printing what happens as it goes and a
# one-line summary at the end (the whole JSON report: add --report FILE). The demo
# keeps its saves in build/demo-data so it never touches a player's own progress; it starts
# afresh each time.
set -euo pipefail
build="${1:-build/release}"
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/venue" --window --scene "$root/content/scenes/venue.json"
fi
echo "play: no display here (DISPLAY and WAYLAND_DISPLAY are unset); playing the headless demo"
data="$root/build/demo-data"
rm -rf "$data"
exec "$build/venue" --headless --seconds 30 --scene "$root/content/scenes/venue.json" \
  --input "$root/content/demo/first_steps.timeline" --data-dir "$data" --narrate
