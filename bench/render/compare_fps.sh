#!/usr/bin/env bash
# Frame rates of two builds side by side, as the phone-class target is measured: 1280x720,
# llvmpipe with two threads, both builds held to the same two CPUs. The runs alternate (old,
# new, old, new, ...) scene by scene, so a busy spell on the machine hits both, and each
# build keeps its best run (outside work only ever slows a run down). Prints one line per
# scene and the ratio new / old of drawing alone.
#
# Usage: bench/render/compare_fps.sh OLD_BUILD NEW_BUILD [SCENE...]
#   OLD_BUILD, NEW_BUILD: build folders with bench/render/render_fps (the same build type).
#   SCENE: build index in content/scenes.json, or "generated"; default: 0 1 2 3 4 5.
# Environment:
#   RUNS=5          runs per build and scene (best kept)
#   FRAMES=300      frames per run
#   SIZE=1280x720   picture size
#   CPUS=a,b        the two CPUs (default: the last two)
#   NEW_ARGS=...    extra render_fps arguments for the new build only
#   ALSO_ARGS=...   when set, the new build runs a second time per run with these arguments
#                   (for example "--render-scale auto"), shown as a third column
set -euo pipefail
[ $# -ge 2 ] || { sed -n '2,19p' "$0" >&2; exit 2; }
folder() { (cd "$1" 2>/dev/null && pwd) || { echo "compare_fps: no build folder '$1'" >&2; exit 1; }; }
old=$(folder "$1")
new=$(folder "$2")
shift 2
# Both builds read the same content, whatever folder the script is started from.
here=$(cd "$(dirname "$0")/../.." && pwd)
export SHAPES_CONTENT_DIR=${SHAPES_CONTENT_DIR:-$here/content}
cd "$here"
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=(0 1 2 3 4 5)
runs=${RUNS:-5} frames=${FRAMES:-300} size=${SIZE:-1280x720}
width=${size%x*} height=${size#*x}
for b in "$old" "$new"; do
  [ -x "$b/bench/render/render_fps" ] || { echo "compare_fps: no render_fps in '$b' (build the target render_fps)" >&2; exit 1; }
done
cpus=${CPUS:-}
if [ -z "$cpus" ]; then
  n=$(nproc)
  [ "$n" -ge 2 ] && cpus="$((n - 2)),$((n - 1))"
fi
pin=()
if command -v taskset >/dev/null && [ -n "$cpus" ]; then pin=(taskset -c "$cpus"); fi
read -r -a newArgs <<<"${NEW_ARGS:-}"
read -r -a alsoArgs <<<"${ALSO_ARGS:-}"

# Frames per second of drawing alone, or "fail".
fps() {
  local tool=$1 scene=$2
  shift 2
  local where=(--scene "$scene")
  [ "$scene" = generated ] && where=(--generated)
  LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2 "${pin[@]}" \
    "$tool" "${where[@]}" --width "$width" --height "$height" --frames "$frames" "$@" 2>/dev/null |
    sed -n 's/^draw only: \([0-9.]*\) frames.*/\1/p' | grep . || echo fail
}
better() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == "fail" || (a != "fail" && a + 0 > b + 0)) print a; else print b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "fail" || b == "fail" || b + 0 == 0) print "-"; else printf "%.2f", a / b }'; }

echo "size ${width}x${height}, llvmpipe with 2 threads, CPUs ${cpus:-any}, best of $runs runs of $frames frames"
header="scene  old fps  new fps  ratio"
[ ${#alsoArgs[@]} -gt 0 ] && header+="  new (${ALSO_ARGS}) fps  ratio"
echo "$header"
worst=""
for scene in "${scenes[@]}"; do
  bo=fail bn=fail ba=fail
  for ((i = 0; i < runs; i++)); do
    bo=$(better "$(fps "$old/bench/render/render_fps" "$scene")" "$bo")
    bn=$(better "$(fps "$new/bench/render/render_fps" "$scene" "${newArgs[@]}")" "$bn")
    if [ ${#alsoArgs[@]} -gt 0 ]; then
      ba=$(better "$(fps "$new/bench/render/render_fps" "$scene" "${newArgs[@]}" "${alsoArgs[@]}")" "$ba")
    fi
  done
  r=$(ratio "$bn" "$bo")
  line=$(printf "%-6s %8s %8s %6s" "$scene" "$bo" "$bn" "$r")
  [ ${#alsoArgs[@]} -gt 0 ] && line+=$(printf "  %8s %6s" "$ba" "$(ratio "$ba" "$bo")")
  echo "$line"
  if [ "$r" != "-" ] && { [ -z "$worst" ] || awk -v a="$r" -v b="$worst" 'BEGIN { exit !(a < b) }'; }; then worst=$r; fi
done
echo "lowest ratio new / old: ${worst:--}"
