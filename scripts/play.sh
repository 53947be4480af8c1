#!/usr/bin/env bash
# Sets everything up and runs the game: in a window when a display is available,
# otherwise a headless demo that says how to get a window.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" "$here/build"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$here/build/app/game" "$@"
fi
echo "No display found: running the headless demo (level 1 played by the autopilot)."
echo "For a window, run this on a desktop session, or: xvfb-run -a $here/build/app/game"
exec "$here/build/app/game" --headless "$@"
