#!/usr/bin/env bash
# The naming rule (.clang-tidy) on the engine's, the game's and the app's sources, read through a
# build's compile database (`make tidy`: the sanitizer build's). A library built in batches
# is read batch by batch: the batch's sources come in as included files, which the rule's header
# filter covers, and each header is parsed once a batch instead of once a source. Fails when the
# database names no such file (nothing would have been checked).
# Usage: tidy.sh BUILD_DIR [JOBS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"; jobs="${2:-1}"
sources="^$root/(engine|src|apps)/|^$build/(engine|src|apps)/batches/"
count=$(python3 -c 'import json, re, sys
print(sum(1 for e in json.load(open(sys.argv[1])) if re.search(sys.argv[2], e["file"])))' \
  "$build/compile_commands.json" "$sources")
[ "$count" -gt 0 ] || { echo "tidy: $build/compile_commands.json names none of the sources"; exit 1; }
echo "tidy: $count files of $build/compile_commands.json"
set +e
run-clang-tidy-14 -p "$build" -quiet \
  -extra-arg=-Wno-unknown-warning-option -j "$jobs" "$sources" 2>&1 |
  grep -v -e '^[0-9]* warnings\? generated' -e '^Suppressed ' -e '^Use -header-filter' \
    -e '^clang-tidy-14 '
exit "${PIPESTATUS[0]}"
