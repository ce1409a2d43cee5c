#!/usr/bin/env bash
# The test command's counts against reports whose counts were worked out by
# hand: a CTest JUnit report of every kind of outcome (run, failed, skipped
# by its return code and by its message, disabled, not run for a missing
# executable and for a missing required file), and node's TAP output with
# two summaries; a missing or empty report is an error, not zero tests.
#
#   test_counts_test.sh TEST_COUNTS_SH
set -u
counts=$1
data=$(cd "$(dirname "$0")/data" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
: >"$scratch/empty.txt"
failures=0

#   kind  | file                  | passed failed skipped, or "error"
cases="
junit | ctest_junit.xml       | 1 3 3
tap   | node_tap.txt          | 5 2 2
junit | missing.xml           | error
junit | $scratch/empty.txt    | error
tap   | $scratch/empty.txt    | error
"
while IFS='|' read -r kind file want; do
  kind=$(echo $kind) file=$(echo $file) want=$(echo $want)
  [ -n "$kind" ] || continue
  case "$file" in /*) ;; *) file=$data/$file ;; esac
  if got=$(bash "$counts" "$kind" "$file" 2>/dev/null); then :; else got=error; fi
  if [ "$got" = "$want" ]; then
    echo "ok: $kind $(basename "$file"): $got"
  else
    echo "FAIL: $kind $(basename "$file"): got '$got', expected '$want'"
    failures=$((failures + 1))
  fi
done <<<"$cases"
[ "$failures" -eq 0 ]
