#!/usr/bin/env bash
# The committed schemas (schemas/) are what the registered types write today, every shipped
# content file keeps to them, and the reports of a few scenes keep to the report's schema.
#
#   schema_test.sh VENUE_EXECUTABLE SOURCE_DIR
set -euo pipefail
venue=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir "$tmp/schemas"
"$venue" --schema "$tmp/schemas"
if ! diff -r "$src/schemas" "$tmp/schemas" > "$tmp/schemas.diff"; then
  echo "schemas/ differs from what the registered types write; run 'make schemas' and commit:"
  head -n 60 "$tmp/schemas.diff"
  exit 1
fi

python3 "$src/scripts/validate_content.py" "$src/schemas" "$src/content"

# Each report part a scene may add: the venue's own (with timings), the extras' mouse and test
# agent, the follower guests, and the level framework's boot scene (no player, no room).
n=0
for scene in venue.json extras.json venue_followers.json levels/boot.json; do
  n=$((n + 1))
  extra=()
  [ "$scene" = venue.json ] && extra=(--timings)
  "$venue" --headless --seconds 1 --scene "$src/content/scenes/$scene" --content "$src/content" \
    --data-dir "$tmp/data$n" --report "$tmp/report$n.json" "${extra[@]}" > /dev/null
done
python3 "$src/scripts/validate_content.py" "$src/schemas" --report "$tmp"/report*.json
