#!/usr/bin/env bash
# One step of `make test`, which runs its steps side by side. The step's output comes out line by
# line behind the time and the step's name (and whole in DIR/NAME.log); its last line says whether
# it passed, after how long and how many CPU-seconds (user + system of what it ran). Each step
# adds a line to DIR/timeline.
# `--summary DIR LAST NAME...` prints the timeline of the named steps (those that never started
# too), the end of the log of each step that failed, and last, as they are, the closing lines of
# step LAST's log from its ctest summary line on: a CI that reads ctest's last lines reads them.
# Usage: test_step.sh DIR NAME COMMAND | test_step.sh --summary DIR LAST NAME...
set -uo pipefail

# "1m2.500s" (bash's `times`) as seconds.
seconds() {
  local m=${1%%m*} s=${1#*m}
  s=${s%s}
  awk -v m="$m" -v s="$s" 'BEGIN { printf "%.0f", m * 60 + s }'
}

# 75 -> "1:15"
clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

summary() {
  local dir=$1 last=$2 first end failed=()
  shift 2
  [ -s "$dir/timeline" ] || { echo "test: no step ran"; return; }
  first=$(sort -n -k2 "$dir/timeline" | awk 'NR == 1 { print $2 }')
  end=$(sort -n -k3 "$dir/timeline" | awk 'END { print $3 }')
  echo "test: the steps (start and end in minutes after the first began; CPU-s = user + system)"
  printf '  %-14s %6s %6s %7s %7s  %s\n' step start end wall CPU-s result
  local name line start stop rc cpu
  for name in "$@"; do
    line=$(awk -v n="$name" '$1 == n' "$dir/timeline")
    if [ -z "$line" ]; then
      printf '  %-14s %6s %6s %7s %7s  %s\n' "$name" - - - - "not run"
      continue
    fi
    read -r _ start stop rc cpu <<<"$line"
    local result=passed
    [ "$rc" -eq 0 ] || { result="FAILED (exit $rc)"; failed+=("$name"); }
    printf '  %-14s %6s %6s %7s %7s  %s\n' "$name" "$(clock $((start - first)))" \
      "$(clock $((stop - first)))" "$(clock $((stop - start)))" "$cpu" "$result"
  done
  echo "test: $(clock $((end - first))) from the first step's start to the last one's end"
  for name in ${failed[@]+"${failed[@]}"}; do
    echo "test: the end of the failed step $name ($dir/$name.log):"
    tail -n 40 "$dir/$name.log" | sed 's/^/  /'
  done
  closing "$dir/$last.log"
}

# The lines of a ctest log from its last "tests passed" line on.
closing() {
  [ -s "$1" ] || return 0
  local at
  at=$(grep -n '% tests passed' "$1" | tail -n 1 | cut -d: -f1)
  [ -n "$at" ] && tail -n "+$at" "$1"
  return 0
}

if [ "${1:-}" = --summary ]; then
  shift
  summary "$@"
  exit 0
fi

dir=$1 name=$2 command=$3
mkdir -p "$dir"
start=$(date +%s)
printf '%(%H:%M:%S)T %s: started: %s\n' -1 "$name" "$command"
# A make above this one would hand its job slots to a make inside the step, which would then
# build one job at a time; each step's command says its own -j.
unset MAKEFLAGS MFLAGS MAKELEVEL
{
  bash -c "$command"
  rc=$?
  times >"$dir/$name.times"
  exit $rc
} </dev/null 2>&1 | while IFS= read -r line || [ -n "$line" ]; do
  printf '%(%H:%M:%S)T %s | %s\n' -1 "$name" "$line"
  printf '%s\n' "$line" >&3
done 3>"$dir/$name.log"
rc=${PIPESTATUS[0]}
stop=$(date +%s)
cpu=$(awk 'NR == 2 { print $1, $2 }' "$dir/$name.times" 2>/dev/null)
if [ -n "$cpu" ]; then
  cpu=$(($(seconds "${cpu% *}") + $(seconds "${cpu#* }")))
else
  cpu=-
fi
echo "$name $start $stop $rc $cpu" >>"$dir/timeline"
if [ "$rc" -eq 0 ]; then
  printf '%(%H:%M:%S)T %s: passed in %s (%s CPU-s)\n' -1 "$name" "$(clock $((stop - start)))" "$cpu"
else
  printf '%(%H:%M:%S)T %s: FAILED with exit %s after %s (log: %s)\n' -1 "$name" "$rc" \
    "$(clock $((stop - start)))" "$dir/$name.log"
fi
exit "$rc"
