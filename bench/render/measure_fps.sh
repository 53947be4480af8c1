#!/usr/bin/env bash
# Frame rate of one scene under Mesa's software renderer on two cores, as the phone-class
# target is measured: 1280x720, llvmpipe with two threads, the process held to two CPUs.
# Prints the best of a few runs (other work on the machine only ever slows a run down).
#
# Usage: bench/render/measure_fps.sh [SCENE_INDEX | generated] [BUILD_DIR] [RUNS]
#   SCENE_INDEX: build index in content/scenes.json (1 = level 1); "generated" draws the
#   level-sized scene made in code. BUILD_DIR defaults to build-release, then build.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
scene=${1:-1}
build=${2:-}
runs=${3:-3}
if [ -z "$build" ]; then
  for b in "$here/build-release" "$here/build"; do
    [ -x "$b/bench/render/render_fps" ] && build=$b && break
  done
fi
tool="$build/bench/render/render_fps"
[ -x "$tool" ] || { echo "measure_fps: no render_fps in '${build:-?}' (build the target render_fps, Release)" >&2; exit 1; }

if [ "$scene" = generated ]; then args=(--generated); else args=(--scene "$scene"); fi
cpus=$(nproc)
pin=()
if command -v taskset >/dev/null && [ "$cpus" -ge 2 ]; then pin=(taskset -c "$((cpus - 2)),$((cpus - 1))"); fi

best=""
for ((i = 0; i < runs; i++)); do
  out=$(LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2 "${pin[@]}" "$tool" "${args[@]}" --width 1280 --height 720 --frames 300)
  fps=$(sed -n 's/^draw only: \([0-9.]*\) frames.*/\1/p' <<<"$out")
  if [ -z "$best" ] || awk "BEGIN{exit !($fps > $best)}"; then best=$fps; bestOut=$out; fi
done
echo "$bestOut"
echo "best of $runs runs: $best frames per second (target: at least 60, at most 150 draw calls)"
