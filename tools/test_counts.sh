#!/usr/bin/env bash
# The test command's counts of passed, failed and skipped tests, each
# printed as "PASSED FAILED SKIPPED".
#
#   test_counts.sh junit REPORT.xml   a CTest JUnit report
#   test_counts.sh tap OUTPUT.txt     node's TAP output, one or more summaries
#
# A CTest test counts as skipped only when it said so itself (its skip
# return code or its skip message) or was disabled on purpose; a test
# CTest did not run for another reason (a validator or a required file
# missing) failed. A TAP run's cancelled tests failed, its todo ones are
# skipped.
set -euo pipefail

case "${1:-}" in
  junit)
    [ -r "${2:-}" ] && grep -q '<testcase ' "$2" || { echo "no test report: ${2:-}" >&2; exit 1; }
    awk '
      /<testcase / {
        status = ""
        if (match($0, /status="[a-z]+"/)) status = substr($0, RSTART + 8, RLENGTH - 9)
        if (status == "run") passed++
        else if (status == "disabled") skipped++
        else if (status != "notrun") failed++
        next
      }
      status == "notrun" && /<skipped / {
        if ($0 ~ /message="(SKIP_RETURN_CODE=|SKIP_REGULAR_EXPRESSION_MATCHED)/) skipped++
        else failed++
        status = ""
      }
      END { print passed + 0, failed + 0, skipped + 0 }
    ' "$2"
    ;;
  tap)
    [ -r "${2:-}" ] && grep -q '^# pass [0-9]' "$2" || { echo "no test summary: ${2:-}" >&2; exit 1; }
    awk '
      $1 == "#" && $3 ~ /^[0-9]+$/ {
        if ($2 == "pass") passed += $3
        else if ($2 == "fail" || $2 == "cancelled") failed += $3
        else if ($2 == "skipped" || $2 == "todo") skipped += $3
      }
      END { print passed + 0, failed + 0, skipped + 0 }
    ' "$2"
    ;;
  *)
    echo "usage: $0 junit|tap FILE" >&2
    exit 2
    ;;
esac
