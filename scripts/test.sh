#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: once in an optimised build (with the web
# build in a headless browser), and once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# The optimised build's tests labelled web play the web build in headless Chromium: first
# the web tools (node for those tests), then the desktop build (it draws the web icons).
"$here/scripts/web.sh" tools
"$here/scripts/setup.sh" "$here/build" -DSHAPES_WEB_TESTS=ON
"$here/scripts/web.sh" build
# The fuzz targets need clang: their own build, run by the test labelled fuzz.
"$here/scripts/fuzz.sh" --build-only --build "$here/build-fuzz"
(cd "$here/build" && ctest --output-on-failure -j"$jobs")

"$here/scripts/setup.sh" "$here/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DSHAPES_SANITIZE=ON -DSHAPES_BUILD_BENCH=OFF
(cd "$here/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$jobs")
