#!/bin/sh
# A replay gives the same state hashes as the run it recorded.
# Usage: replay_check.sh GAME CONTENT WORK SCENE SOLUTION
set -eu
game=$1 content=$2 work=$3 scene=$4 solution=$5
rm -rf "$work"
mkdir -p "$work"
"$game" --headless --scene "$scene" --autopilot "$solution" --content "$content" --data-dir "$work/recorded" \
        --record "$work/run.rec" --state-hash 30 > "$work/recorded.out"
"$game" --headless --replay "$work/run.rec" --content "$content" --data-dir "$work/replayed" \
        --state-hash 30 > "$work/replayed.out"
grep '^state-hash' "$work/recorded.out" > "$work/recorded.hashes"
grep '^state-hash' "$work/replayed.out" > "$work/replayed.hashes"
count=$(wc -l < "$work/recorded.hashes")
[ "$count" -gt 10 ] || { echo "only $count hashes recorded"; exit 1; }
diff "$work/recorded.hashes" "$work/replayed.hashes"
echo "replay: the same $count state hashes as the recorded run"
