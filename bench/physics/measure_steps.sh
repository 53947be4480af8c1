#!/usr/bin/env bash
# Instructions per step of the level benchmark scene, engine against the direct Bullet
# program, small and large: callgrind counts of N=STEPS and N=0 runs (build and quit), the
# difference divided by STEPS, so scene build and teardown drop out. Prints one line per scene
# and peer with the result line's counts, then the ratio engine / direct per scene.
#
# Usage: bench/physics/measure_steps.sh [BUILD_DIR]   (STEPS=3000 JOBS=6 override)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
steps=${STEPS:-3000}
jobs=${JOBS:-6}
command -v valgrind >/dev/null || { echo "measure_steps: valgrind is not installed" >&2; exit 1; }
for t in bench-scene bench-scene-direct; do
  [ -x "$build/bench/physics/$t" ] || { echo "measure_steps: no bench/physics/$t in $build" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A args=([small]="S=20 T=30 K=200" [large]="S=200 T=300 K=2000")

one() {
  local tool=$1 scene=$2 n=$3
  shift 3
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$build/bench/physics/$tool" "$@" N="$n" STATS=1 \
    >"$work/$tool-$scene-$n.out" 2>"$work/$tool-$scene-$n.log"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/$tool-$scene-$n.log" >"$work/$tool-$scene-$n.ir"
}
export -f one
export work build
for scene in small large; do
  for tool in bench-scene bench-scene-direct; do
    for n in 0 "$steps"; do echo "$tool $scene $n ${args[$scene]}"; done
  done
done | xargs -P "$jobs" -I{} bash -c 'one {}'

for scene in small large; do
  declare -A per=()
  for tool in bench-scene bench-scene-direct; do
    a=$(cat "$work/$tool-$scene-0.ir") z=$(cat "$work/$tool-$scene-$steps.ir")
    per[$tool]=$(( (z - a) / steps ))
    line=$(cat "$work/$tool-$scene-$steps.out")
    echo "$scene $tool instr_per_step=${per[$tool]} ${line#* }"
  done
  awk -v a="${per[bench-scene]}" -v b="${per[bench-scene-direct]}" -v s="$scene" 'BEGIN{printf "%s engine/direct=%.3f\n", s, a / b}'
done
