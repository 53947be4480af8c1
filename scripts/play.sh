#!/usr/bin/env bash
# Installs what the game needs (when missing), builds only the game (not the tests and
# benchmarks) and runs it: in a window when a display is available, otherwise a headless
# demo in which the autopilot plays level 1. Extra arguments go to the game.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
echo "play: building the game in $here/build (the tests and benchmarks are left out; scripts/test.sh builds them)"
SHAPES_BUILD_TARGET=game "$here/scripts/setup.sh" "$here/build"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "play: starting the game in a window ($here/build/app/game --help lists the options)"
  exec "$here/build/app/game" "$@"
fi
echo "play: no display here, so the autopilot plays level 1 headless; from a desktop session this opens a window."
exec "$here/build/app/game" --headless --scene 1 --autopilot "$here/content/solutions/level01.json" "$@"
