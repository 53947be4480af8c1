#!/usr/bin/env bash
# Fuzzing every reader of outside input with libFuzzer (docs/reliability.md).
#
# Builds the fuzz targets with clang, ASan and UBSan in their own folder (the main build
# uses g++), then runs each target over its seed corpus (the shipped content, fuzz/seeds)
# and for a fixed time more, with the dictionary of its format. New inputs go to
# OUT/corpus/TARGET (kept between runs), crashes to OUT/findings, and a summary of every
# target to OUT/report.txt. Exits 1 when any target found something.
#
# Usage: scripts/fuzz.sh [--seconds N] [--jobs N] [--build DIR] [--out DIR] [--build-only | --run-only]
#   short run (the test command): scripts/fuzz.sh --seconds 3
#   long run:                     scripts/fuzz.sh --seconds 900 --jobs 4 --out build-fuzz/long
# --jobs runs that many targets at once (each is one process).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=3
build="$here/build-fuzz"
out="$here/build-fuzz/runs"
mode=all
jobs=1
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --build-only) mode=build; shift ;;
    --run-only) mode=run; shift ;;
    *) echo "fuzz.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

# name | seed folders (relative to the source tree) | dictionary
targets=(
  "fuzz_save_record|fuzz/seeds/save-record|save.dict"
  "fuzz_profile_store|fuzz/seeds/profile-store|save.dict"
  "fuzz_scene_loader|content/scenes content/prefabs|scene.dict"
  "fuzz_controller|content/controllers|controller.dict"
  "fuzz_sound_description|content/sounds|sound.dict"
  "fuzz_wav|fuzz/seeds/wav|wav.dict"
  "fuzz_autopilot|content/solutions|autopilot.dict"
)

if [ "$mode" != run ]; then
  "$here/scripts/setup.sh" "$build" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DSHAPES_BUILD_FUZZ=ON -DSHAPES_SANITIZE=ON -DSHAPES_WITH_SDL=OFF -DSHAPES_BUILD_TESTS=OFF -DSHAPES_BUILD_BENCH=OFF
  [ "$mode" = build ] && exit 0
fi

if [ ! -x "$build/fuzz/fuzz_save_record" ]; then
  echo "fuzz.sh: no fuzz build in $build (scripts/fuzz.sh --build-only makes one)" >&2
  exit 77
fi

mkdir -p "$out/findings" "$out/logs"
report="$out/report.txt"
echo "fuzz run of $(date -u '+%Y-%m-%d %H:%M UTC'), ${seconds} s per target after its seeds" > "$report"
status=0
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# Runs one target; its summary line goes to OUT/NAME.result.
run_target() {
  local name=$1 seeds=$2 dict=$3
  local bin="$build/fuzz/$name" corpus="$out/corpus/$name"
  mkdir -p "$corpus"
  cat "$here/fuzz/dict/json.dict" "$here/fuzz/dict/$dict" > "$out/$name.dict"
  local seed_dirs=() s
  for s in $seeds; do seed_dirs+=("$here/$s"); done
  local common=(-dict="$out/$name.dict" -artifact_prefix="$out/findings/$name-" -timeout=10 -rss_limit_mb=2048
                -print_final_stats=1)
  local verdict=ok
  # Every seed and every input found so far, once; then new inputs for a fixed time.
  if ! "$bin" "${common[@]}" -runs=0 "$corpus" "${seed_dirs[@]}" > "$out/logs/$name.corpus.log" 2>&1; then
    verdict="FOUND (corpus run): see $out/logs/$name.corpus.log"
  elif ! "$bin" "${common[@]}" -max_total_time="$seconds" "$corpus" "${seed_dirs[@]}" > "$out/logs/$name.log" 2>&1; then
    verdict="FOUND: see $out/logs/$name.log"
  fi
  local runs cov inputs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$name.log" 2>/dev/null | grep -o '[0-9]*$' || echo 0)
  cov=$(grep -o 'cov: [0-9]*' "$out/logs/$name.log" 2>/dev/null | tail -1 | grep -o '[0-9]*' || echo 0)
  inputs=$(find "$corpus" -type f | wc -l)
  echo "$name: $verdict; ${runs:-0} inputs tried in ${seconds} s, coverage ${cov:-0} edges, corpus of $inputs found inputs" \
    > "$out/$name.result"
}

running=0
for entry in "${targets[@]}"; do
  IFS='|' read -r name seeds dict <<< "$entry"
  rm -f "$out/$name.result"
  run_target "$name" "$seeds" "$dict" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true
for entry in "${targets[@]}"; do
  name=${entry%%|*}
  line=$(cat "$out/$name.result" 2>/dev/null || echo "$name: FOUND: the run did not finish")
  echo "$line" | tee -a "$report"
  case "$line" in *": ok;"*) ;; *) status=1 ;; esac
done
ls "$out/findings" | sed 's/^/finding: /' >> "$report" || true
exit $status
