#!/usr/bin/env bash
# The link check finds what is broken and passes what is not: a page of
# every kind of link, against the list of those that must be reported.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
expected='page.md:8: sub/missing.md: no such file
page.md:12: #no-such-heading: no heading with that anchor
page.md:14: sub/other.md#nowhere: no heading with that anchor
page.md:15: sub#x: an anchor into what is no page
page.md:17: sub/missing.png: no such file
page.md:18: sub/gone.md: no such file'
status=0
actual=$(bash "$here/check_links.sh" "$here/fixture" page.md) || status=$?
if [ "$status" -ne 1 ] || [ "$actual" != "$expected" ]; then
  echo "exit status $status (1 expected); reported:"
  echo "$actual"
  echo "expected:"
  echo "$expected"
  exit 1
fi
echo "the link check reports the six broken links and nothing else"
