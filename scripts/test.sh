#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: once in an optimised build, and once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

"$here/scripts/setup.sh" "$here/build"
# The fuzz targets need clang: their own build, run by the test labelled fuzz.
"$here/scripts/fuzz.sh" --build-only --build "$here/build-fuzz"
(cd "$here/build" && ctest --output-on-failure -j"$jobs")

"$here/scripts/setup.sh" "$here/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DSHAPES_SANITIZE=ON -DSHAPES_BUILD_BENCH=OFF
(cd "$here/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$jobs")
