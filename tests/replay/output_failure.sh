#!/usr/bin/env bash
# Standard output that cannot be written: a full device, a reader that has
# gone away. The tool must say so on standard error and exit 1, not end
# with exit code 0 (or by the signal of a broken pipe) having written
# nothing.
#
#   output_failure.sh TOOL
set -u
tool=$1
fail=0
err=$(mktemp)
trap 'rm -f "$err"' EXIT

for script in 'time\n' 'screen\nscreen\n' 'key F10\nwait 2\nkey Enter\n'; do
  printf "$script" | "$tool" >/dev/full 2>"$err"
  code=$?
  if [ "$code" != 1 ] || ! grep -q 'standard output' "$err" || ! grep -q 'No space left on device' "$err"; then
    echo "FAIL: /dev/full, script '$script': exit $code, standard error: $(cat "$err")"
    fail=1
  fi
done

# The reader ends at once; the line that brings an answer comes later.
{ sleep 0.5; printf 'time\n'; } | "$tool" 2>"$err" | :
code=${PIPESTATUS[1]}
if [ "$code" != 1 ] || ! grep -q 'Broken pipe' "$err"; then
  echo "FAIL: a closed pipe: exit $code, standard error: $(cat "$err")"
  fail=1
fi
exit $fail
