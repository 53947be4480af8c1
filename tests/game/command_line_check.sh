#!/bin/sh
# The command line a newcomer tries first: --help describes every option and exits 0,
# --version prints the version and exits 0, an unknown option exits 2 with the usage, and a
# run without a display says in one line that it is the headless demo.
# Usage: command_line_check.sh GAME CONTENT WORK
set -eu
game=$1 content=$2 work=$3
fail() { echo "command_line_check: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work"

"$game" --help > "$work/help" || fail "--help exited $?"
for option in --headless --window --fullscreen --scene --frames --data-dir --content --size --autopilot \
              --screenshot --frames-per-draw --record --replay --state-hash --version; do
  grep -q -- "^  $option" "$work/help" || fail "--help does not describe $option"
done

"$game" --version > "$work/version" || fail "--version exited $?"
grep -Eq '^game \(Shape Carrier\) [0-9]+\.[0-9]+' "$work/version" || fail "--version printed: $(cat "$work/version")"

status=0
"$game" --no-such-option > /dev/null 2> "$work/unknown" || status=$?
[ "$status" -eq 2 ] || fail "an unknown option exited $status, not 2"
grep -q "unknown option '--no-such-option'" "$work/unknown" || fail "no reason for the unknown option"

env -u DISPLAY -u WAYLAND_DISPLAY "$game" --scene 0 --frames 3 --content "$content" --data-dir "$work/data" \
    > /dev/null 2> "$work/headless" || fail "a run without a display failed"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --scene 0 --content "$content" --data-dir "$work/data" \
    > /dev/null 2> "$work/demo" || status=$?
[ "$status" -eq 0 ] || fail "the headless demo exited $status"
[ "$(grep -c 'no display here' "$work/demo")" -eq 1 ] || fail "the headless demo gave no one-line hint"
echo "command_line_check: ok"
