#!/usr/bin/env bash
# The game in a phone's browser (WebAssembly + WebGL 2).
#
#   scripts/web.sh [serve] [--port N]   installs what is missing, builds build-web/, serves it on 127.0.0.1
#   scripts/web.sh build                the same without serving (the test command uses this)
#   scripts/web.sh tools                only the Debian and npm packages
#
# Bullet and SDL2 are compiled for wasm once from Debian's own sources into a cache folder
# ($SHAPES_WEB_CACHE, default ~/.cache/shape-carrier/web-deps) that every clone on the machine
# shares. The npm packages (the JS optimiser's parser for emcc, the browser driver for the
# tests) go to web/tools/node_modules, pinned by web/tools/package-lock.json.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${SHAPES_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/shape-carrier/web-deps}
out=${SHAPES_WEB_BUILD:-$here/build-web}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
action=serve
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    serve|build|tools) action=$1 ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [serve|build|tools] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_debian_packages() {
  local packages=(emscripten cmake ninja-build nodejs npm chromium dpkg-dev python3 brotli
                  libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # Node may come from elsewhere than Debian's package (then npm comes with it).
  if command -v node >/dev/null && command -v npm >/dev/null; then
    local keep=()
    for p in "${missing[@]}"; do [ "$p" = nodejs ] || [ "$p" = npm ] || keep+=("$p"); done
    missing=("${keep[@]}")
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "web: installing ${missing[*]}"
    as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive as_root apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
  fi
}

install_npm_packages() {
  local tools=$here/web/tools
  if [ ! -f "$tools/node_modules/.package-lock.json" ] ||
     ! cmp -s <(sed -n '/"packages"/,$p' "$tools/package-lock.json") \
               <(sed -n '/"packages"/,$p' "$tools/node_modules/.package-lock.json" 2>/dev/null); then
    (cd "$tools" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

# apt-get source needs deb-src entries. Make them from the machine's own Debian entries, so
# the sources come from the same archive as the binaries.
ensure_deb_src() {
  apt-cache showsrc bullet 2>/dev/null | grep -q '^Package:' && return 0
  local dir=/etc/apt/sources.list.d
  echo "web: adding deb-src entries beside the Debian entries in the apt sources"
  # deb822 stanzas signed by Debian's archive key, with Types switched to deb-src.
  for f in "$dir"/*.sources; do
    [ -f "$f" ] && [ "$f" != "$dir/shape-carrier-src.sources" ] || continue
    awk -v RS= -v ORS='\n\n' '/debian-archive-keyring/ && /Types:[^\n]*deb/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
  done | as_root tee "$dir/shape-carrier-src.sources" >/dev/null
  # One-line entries of Debian's archive.
  for f in /etc/apt/sources.list "$dir"/*.list; do
    [ -f "$f" ] && [ "$f" != "$dir/shape-carrier-src.list" ] || continue
    awk '$1 == "deb" && $0 ~ /\/debian(-security)?[ \/]/ { sub(/^deb /, "deb-src "); print }' "$f"
  done | as_root tee "$dir/shape-carrier-src.list" >/dev/null
  as_root apt-get update -qq
}

export NODE_PATH=$here/web/tools/node_modules
export EM_CACHE_WARN=0

# Bullet through its own CMake, SDL2 compiled directly from the same sources its CMake would
# pick (its CMake configure under emcc alone takes minutes). Header-only libraries the game
# uses are copied in, so the cross build looks only inside the prefix.
build_wasm_deps() {
  local prefix=$cache/prefix-wasm stamp=$cache/prefix-wasm/.done-2
  [ -f "$stamp" ] && return 0
  ensure_deb_src
  mkdir -p "$cache"
  (
    cd "$cache"
    [ -d bullet-src ] || { rm -rf bullet-3.*; apt-get source -qq bullet >/dev/null; mv bullet-3.* bullet-src; }
    [ -d sdl2-src ] || { rm -rf libsdl2-2.*; apt-get source -qq libsdl2 >/dev/null; mv libsdl2-2.* sdl2-src; }
    rm -f ./*.dsc ./*.tar.* ./*.debian.tar.*
    echo "web: building Bullet for wasm"
    emcmake cmake -S bullet-src -B build-bullet -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_CPU_DEMOS=OFF \
      -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
      -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON >/dev/null
    ninja -C build-bullet -j"$jobs" install >/dev/null
    echo "web: building SDL2 for wasm"
    local obj=$cache/build-sdl2/obj
    rm -rf "$cache/build-sdl2"; mkdir -p "$obj" "$prefix/include/SDL2" "$prefix/lib"
    cd sdl2-src
    ls src/*.c src/atomic/*.c src/audio/*.c src/audio/disk/*.c src/audio/dummy/*.c src/audio/emscripten/*.c \
       src/cpuinfo/*.c src/dynapi/*.c src/events/*.c src/file/*.c src/filesystem/emscripten/*.c \
       src/haptic/*.c src/haptic/dummy/*.c src/hidapi/*.c src/joystick/*.c src/joystick/emscripten/*.c \
       src/joystick/virtual/*.c src/libm/*.c src/loadso/dlopen/*.c src/locale/*.c src/locale/emscripten/*.c \
       src/misc/*.c src/misc/emscripten/*.c src/power/*.c src/power/emscripten/*.c src/render/*.c \
       src/render/*/*.c src/sensor/*.c src/sensor/dummy/*.c src/stdlib/*.c src/thread/*.c \
       src/thread/generic/*.c src/timer/*.c src/timer/unix/*.c src/video/*.c src/video/dummy/*.c \
       src/video/emscripten/*.c src/video/offscreen/*.c src/video/yuv2rgb/*.c > "$cache/build-sdl2/sources.txt"
    xargs -P "$jobs" -I{} sh -c 'o=$(echo {} | tr / _ | sed "s/\.c$/.o/"); emcc -O2 -DNDEBUG -DSDL_STATIC_LIB -Iinclude -idirafter src/video/khronos -fno-strict-aliasing -w -c {} -o '"$obj"'/$o' \
      < "$cache/build-sdl2/sources.txt"
    rm -f "$prefix/lib/libSDL2.a"
    emar rcs "$prefix/lib/libSDL2.a" "$obj"/*.o
    cp include/*.h "$prefix/include/SDL2/"
  )
  for d in glm nlohmann stb; do
    rm -rf "$prefix/include/$d"
    cp -r "/usr/include/$d" "$prefix/include/$d"
  done
  touch "$stamp"
}

# The home-screen icons are the game's own picture of its shapes (web/icon/), drawn by the
# desktop build's offscreen screenshot path.
render_icons() {
  local game=$here/build/app/game icons=$out/icons scene=$here/web/icon/scenes/icon.json
  [ -x "$game" ] || "$here/scripts/setup.sh" "$here/build"
  mkdir -p "$icons"
  for size in 192 512; do
    if [ ! -f "$icons/icon-$size.png" ] || [ "$scene" -nt "$icons/icon-$size.png" ] || [ "$game" -nt "$icons/icon-$size.png" ]; then
      "$game" --content "$here/web/icon" --scene 0 --frames 2 --size "${size}x${size}" \
        --data-dir "$out/icon-data" --screenshot "$icons/icon-$size.png" >/dev/null
    fi
  done
}

build_game() {
  local emulator
  emulator="$(command -v node);--no-experimental-fetch"
  if [ ! -f "$out/CMakeCache.txt" ]; then
    emcmake cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_FIND_ROOT_PATH="$cache/prefix-wasm" "-DCMAKE_CROSSCOMPILING_EMULATOR=$emulator" \
      -DSHAPES_BUILD_TESTS=OFF -DSHAPES_BUILD_BENCH=OFF >/dev/null
  fi
  cmake --build "$out" -j"$jobs" --target web_site
  echo "web: built $out/site"
}

install_debian_packages
install_npm_packages
[ "$action" = tools ] && exit 0
build_wasm_deps
render_icons
build_game
[ "$action" = build ] && exit 0

echo "web: serving on http://127.0.0.1:$port/  (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/site"
