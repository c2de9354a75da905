#!/usr/bin/env bash
# Renders the README gallery: key moments of an autoplay run of each venue scene, the level
# scenes and the extras, each from a fresh data directory, at a phone's 540 x 960.
#   scripts/gallery.sh [BUILD_DIR] [OUT_DIR] [SIZE]
set -euo pipefail
build=${1:-build/release}
out=${2:-docs/gallery}
size=${3:-540x960}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name scene seconds (autoplay)
shots=(
    "start venue.json 0.5"
    "first-unlocks venue.json 16"
    "ceremony venue.json 41.5"
    "finished venue.json 290"
    "church-ceremony venue_church.json 42"
    "floors-finished venue_floors.json 290"
    "followers venue_followers.json 60"
    "room-doors venue.json 35"
)
for shot in "${shots[@]}"; do
    read -r name scene seconds <<<"$shot"
    rm -rf "$work/data" && mkdir -p "$work/data"
    "$build/venue" --headless --autoplay --seconds "$seconds" --scene "content/scenes/$scene" \
        --data-dir "$work/data" --screenshot "$out/$name.png" --size "$size" >/dev/null
    echo "$out/$name.png"
done
# The level scenes and the extras play without the bot.
for scene in levels/level1.json extras.json; do
    name=$(basename "$scene" .json)
    rm -rf "$work/data" && mkdir -p "$work/data"
    "$build/venue" --headless --seconds 1 --scene "content/scenes/$scene" \
        --data-dir "$work/data" --screenshot "$out/$name.png" --size "$size" >/dev/null
    echo "$out/$name.png"
done
