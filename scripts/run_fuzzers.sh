#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, each from its committed seed corpus.
set -euo pipefail
build="$1"; seconds="${2:-20}"
root="$(cd "$(dirname "$0")/.." && pwd)"
shopt -s nullglob
for bin in "$build"/*_fuzz; do
  name="$(basename "$bin")"
  corpus="$(mktemp -d)"
  seeds="$root/fuzz/corpus/${name%_fuzz}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  # fuzz/<target>.flags: extra libFuzzer flags of one target (e.g. a cap on single allocations)
  flags=()
  [ -f "$root/fuzz/${name%_fuzz}.flags" ] && read -r -a flags <"$root/fuzz/${name%_fuzz}.flags"
  echo "fuzz: $name for ${seconds}s ${flags[*]:-}"
  "$bin" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 ${flags[@]+"${flags[@]}"} "$corpus" >"$corpus.log" 2>&1 || {
    tail -50 "$corpus.log"; echo "fuzz: $name failed"; exit 1; }
  tail -1 "$corpus.log"
  rm -rf "$corpus" "$corpus.log"
done
