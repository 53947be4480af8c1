#!/usr/bin/env bash
# Instructions per idle headless frame of each shipped scene, for one or more builds side by
# side: callgrind counts (they repeat exactly; wall time on a shared machine does not) of
# `game --headless --scene N --frames F` for F = LONG and F = SHORT, and the difference divided
# by LONG - SHORT, so loading and teardown drop out.
#
# Usage: bench/core/measure_frames.sh BUILD_DIR [BUILD_DIR...]
#   SCENES="0 1 2 3 4 5" LONG=600 SHORT=60 JOBS=6 override the defaults.
# Prints one line per scene: the scene and, per build, its instructions per frame; with two
# builds also the ratio second / first.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
scenes=${SCENES:-"0 1 2 3 4 5"}
long=${LONG:-600}
short=${SHORT:-60}
jobs=${JOBS:-6}
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [BUILD_DIR...]" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "measure_frames: valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

runs=()
b=0
for build in "$@"; do
  game="$build/app/game"
  [ -x "$game" ] || { echo "measure_frames: no app/game in $build" >&2; exit 1; }
  src=$(cd "$build" && sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' CMakeCache.txt)
  for s in $scenes; do
    for f in $short $long; do runs+=("$b $s $f $game ${src:-$here}/content"); done
  done
  b=$((b + 1))
done

one() {
  local b=$1 s=$2 f=$3 game=$4 content=$5 out=$work/$1-$2-$3
  mkdir -p "$out.data"
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$game" --headless --scene "$s" --frames "$f" \
    --content "$content" --data-dir "$out.data" >/dev/null 2>"$out.log" || { echo "run failed: $*" >&2; cat "$out.log" >&2; }
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out.log" >"$out"
}
export -f one
export work
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -I{} bash -c 'one {}'

printf 'scene'
for build in "$@"; do printf '\t%s' "$(basename "$build")"; done
[ $# -eq 2 ] && printf '\tratio'
printf '\n'
for s in $scenes; do
  printf '%s' "$s"
  first=""
  for ((i = 0; i < $#; i++)); do
    a=$(cat "$work/$i-$s-$short") z=$(cat "$work/$i-$s-$long")
    per=$(( (z - a) / (long - short) ))
    printf '\t%s' "$per"
    if [ -z "$first" ]; then first=$per; else last=$per; fi
  done
  [ $# -eq 2 ] && awk -v a="$first" -v b="$last" 'BEGIN{printf "\t%.2f", b / a}'
  printf '\n'
done
