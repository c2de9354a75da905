#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, each from its committed seed corpus, up to JOBS
# targets at once (each target is one process, so the total CPU time is fixed: the number of
# targets times SECONDS).
# Usage: run_fuzzers.sh BUILD_DIR [SECONDS] [JOBS]
set -euo pipefail
build="$1"; seconds="${2:-20}"; jobs="${3:-1}"
root="$(cd "$(dirname "$0")/.." && pwd)"
shopt -s nullglob

# One target: its output stays in a log of its own, shown whole only when it fails.
fuzzOne() {
  local bin="$1" name corpus seeds flags=()
  name="$(basename "$bin")"
  corpus="$(mktemp -d)"
  seeds="$root/fuzz/corpus/${name%_fuzz}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  # fuzz/<target>.flags: extra libFuzzer flags of one target (e.g. a cap on single allocations)
  [ -f "$root/fuzz/${name%_fuzz}.flags" ] && read -r -a flags <"$root/fuzz/${name%_fuzz}.flags"
  echo "fuzz: $name for ${seconds}s ${flags[*]:-}"
  if ! "$bin" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 \
      ${flags[@]+"${flags[@]}"} "$corpus" >"$corpus.log" 2>&1; then
    tail -50 "$corpus.log"; echo "fuzz: $name failed"; rm -rf "$corpus" "$corpus.log"; return 1
  fi
  echo "fuzz: $name: $(tail -1 "$corpus.log")"
  rm -rf "$corpus" "$corpus.log"
}

targets=("$build"/*_fuzz)
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no *_fuzz target in $build"; exit 1; }
failures="$(mktemp -d)"
trap 'rm -rf "$failures"' EXIT
for bin in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  { fuzzOne "$bin" || touch "$failures/$(basename "$bin")"; } &
done
wait
failed=("$failures"/*)
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: failed: ${failed[*]##*/}"; exit 1; }
