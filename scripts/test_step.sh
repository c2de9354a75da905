#!/usr/bin/env bash
# One step of `make test`, which runs its steps side by side. The step's output comes out line by
# line behind the time and the step's name (and whole in DIR/NAME.log); its last line says whether
# it passed, after how long and how many CPU-seconds (user + system of what it ran). Each step
# adds a line to DIR/timeline.
# `--summary DIR LAST NAME...` prints the timeline of the named steps (those that never started
# too), the end of the log of each step that failed, and last, as they are, the closing lines of
# step LAST's log from its ctest summary line on, when every step passed: a CI that reads
# ctest's last lines reads them (and a failed run ends with "test: FAILED: STEP...").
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
  first=$(awk '$2 ~ /^[0-9]+$/ && (f == "" || $2 < f) { f = $2 } END { print f }' "$dir/timeline")
  end=$(awk '$3 ~ /^[0-9]+$/ && $3 > e { e = $3 } END { print e }' "$dir/timeline")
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
    if [ "$start" = - ]; then
      printf '  %-14s %6s %6s %7s %7s  %s\n' "$name" - - - - "not run: another step failed"
      continue
    fi
    local result=passed
    if [ "$rc" = stopped ]; then
      result="stopped: another step failed"
    elif [ "$rc" -ne 0 ]; then
      result="FAILED (exit $rc)"
      failed+=("$name")
    fi
    printf '  %-14s %6s %6s %7s %7s  %s\n' "$name" "$(clock $((start - first)))" \
      "$(clock $((stop - first)))" "$(clock $((stop - start)))" "$cpu" "$result"
  done
  echo "test: $(clock $((end - first))) from the first step's start to the last one's end"
  for name in ${failed[@]+"${failed[@]}"}; do
    echo "test: the end of the failed step $name ($dir/$name.log):"
    tail -n 40 "$dir/$name.log" | sed 's/^/  /'
  done
  if [ ${#failed[@]} -gt 0 ] || [ -e "$dir/failed" ]; then
    echo "test: FAILED: ${failed[*]}"
  else
    closing "$dir/$last.log"
  fi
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
# Another step failed: this one does not start (make starts no new recipe after a failure, but
# the chains already running go on to their next step).
if [ -e "$dir/failed" ]; then
  echo "$name - - stopped -" >>"$dir/timeline"
  exit 1
fi
start=$(date +%s)
printf '%(%H:%M:%S)T %s: started: %s\n' -1 "$name" "$command"
# A make above this one would hand its job slots to a make inside the step, which would then
# build one job at a time; each step's command says its own -j.
unset MAKEFLAGS MFLAGS MAKELEVEL
# The command runs as a process group of its own, so that it can be stopped whole: when another
# step fails (it leaves DIR/failed), or when this script is interrupted.
set -m
{
  bash -c "$command"
  echo $? >"$dir/$name.rc"
  times >"$dir/$name.times"
} </dev/null 2>&1 | while IFS= read -r line || [ -n "$line" ]; do
  printf '%(%H:%M:%S)T %s | %s\n' -1 "$name" "$line"
  printf '%s\n' "$line" >&3
done 3>"$dir/$name.log" &
set +m
group=$(ps -o pgid= -p $! | tr -d ' ')
trap '[ -n "$group" ] && kill -TERM -- "-$group" 2>/dev/null; exit 130' INT TERM
stopped=no
while kill -0 $! 2>/dev/null; do
  if [ "$stopped" = no ] && [ -e "$dir/failed" ]; then
    stopped=yes
    kill -TERM -- "-$group" 2>/dev/null
  fi
  sleep 1
done
wait $!
trap - INT TERM
stop=$(date +%s)
rc=$(cat "$dir/$name.rc" 2>/dev/null || echo 1)
cpu=$(awk 'NR == 2 { print $1, $2 }' "$dir/$name.times" 2>/dev/null)
if [ -n "$cpu" ]; then
  cpu=$(($(seconds "${cpu% *}") + $(seconds "${cpu#* }")))
else
  cpu=-
fi
if [ "$stopped" = yes ]; then
  echo "$name $start $stop stopped $cpu" >>"$dir/timeline"
  printf '%(%H:%M:%S)T %s: stopped after %s: another step failed\n' -1 "$name" "$(clock $((stop - start)))"
  exit 1
fi
echo "$name $start $stop $rc $cpu" >>"$dir/timeline"
if [ "$rc" -eq 0 ]; then
  printf '%(%H:%M:%S)T %s: passed in %s (%s CPU-s)\n' -1 "$name" "$(clock $((stop - start)))" "$cpu"
else
  touch "$dir/failed"
  printf '%(%H:%M:%S)T %s: FAILED with exit %s after %s (log: %s)\n' -1 "$name" "$rc" \
    "$(clock $((stop - start)))" "$dir/$name.log"
fi
exit "$rc"
