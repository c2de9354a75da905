#!/usr/bin/env bash
# The navigation meshes shipped in content/navmesh/ are what the scenes of the build list build
# on a first start today.
#
#   navmesh_test.sh VENUE_EXECUTABLE SOURCE_DIR
set -euo pipefail
venue=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$venue" --content "$src/content" --nav-meshes "$tmp"
if ! diff -r "$src/content/navmesh" "$tmp" > "$tmp.diff" 2>&1; then
  echo "content/navmesh/ differs from what the scenes build; run 'make navmeshes' and commit:"
  cat "$tmp.diff"
  rm -f "$tmp.diff"
  exit 1
fi
rm -f "$tmp.diff"
