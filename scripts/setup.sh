#!/usr/bin/env bash
# Installs the Debian packages the game needs (when missing), then configures and builds.
# Usage: scripts/setup.sh [BUILD_DIR] [extra cmake arguments...]
# SHAPES_BUILD_TARGET=game builds only that target (scripts/play.sh); unset, everything.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
shift || true

packages=(build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev libglm-dev
          libbullet-dev libsdl2-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
          libgles-dev libegl-dev libgl1-mesa-dri xvfb xauth clang-14 libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

jobs=${SHAPES_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$jobs" ${SHAPES_BUILD_TARGET:+--target "$SHAPES_BUILD_TARGET"}
