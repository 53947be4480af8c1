#!/bin/sh
# A second copy of the game on a data folder that another copy holds plays, says so once,
# and writes neither the save nor the profile store. flock(1) stands in for the first copy.
# Usage: second_copy_check.sh GAME CONTENT WORK
set -eu
game=$1 content=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
: > "$work/storage.lock"
flock "$work/storage.lock" "$game" --headless --scene 0 --frames 120 --content "$content" --data-dir "$work" \
  > "$work/out.txt" 2>&1
cat "$work/out.txt"
[ "$(grep -c 'Another copy of the game is using the data folder' "$work/out.txt")" -eq 1 ]
! grep -q 'Cannot save progress\|Cannot write the profile store' "$work/out.txt"
[ "$(ls "$work" | grep -v -x -e storage.lock -e out.txt | wc -l)" -eq 0 ] || { ls -la "$work"; exit 1; }
# The same run alone writes its files.
"$game" --headless --scene 0 --frames 120 --content "$content" --data-dir "$work" > /dev/null 2>&1
ls "$work" | grep -q -x unlocklevel.levels
echo "second copy: said so once and wrote nothing"
