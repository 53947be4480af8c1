#!/usr/bin/env bash
# Sets everything up and runs the game: in a window when a display is available,
# otherwise a headless demo in which the autopilot plays level 1.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" "$here/build"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$here/build/app/game" "$@"
fi
cat <<MSG
No display found, so this is the headless demo: the autopilot plays level 1 through
touch events and prints what happens. For a window, run this from a desktop session,
or under a virtual display:  xvfb-run -a $here/build/app/game
A picture of any scene:       $here/build/app/game --scene 1 --frames 120 --screenshot level1.png
MSG
exec "$here/build/app/game" --headless --scene 1 --autopilot "$here/content/solutions/level01.json" "$@"
