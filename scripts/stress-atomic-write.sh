#!/usr/bin/env bash
# The long kill test of the atomic write: 10,000 rounds with one writer and 10,000 with two
# (the test command runs 1,000 of each). Writes what it found to REPORT.
# Usage: scripts/stress-atomic-write.sh [ROUNDS] [REPORT]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-10000}
report=${2:-"$here/build/stress-atomic-write.txt"}

"$here/scripts/setup.sh" "$here/build"
mkdir -p "$(dirname "$report")"
: > "$report"
status=0
for writers in 1 2; do
  if "$here/build/tests/core/atomic_write_stress" --rounds "$rounds" --writers "$writers" --seed "$RANDOM" >> "$report" 2>&1; then
    :
  else
    status=1
  fi
done
cat "$report"
exit $status
