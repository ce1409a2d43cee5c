#!/usr/bin/env bash
# Lines the replay tool must refuse: each case is one script line after a
# first harmless line; the tool must exit 2 and name line 2 on standard
# error, having printed nothing for the bad line.
#
#   script_errors.sh TOOL
set -u
tool=$1
fail=0

check() {  # check DESCRIPTION LINE...
  local what=$1
  shift
  local err
  err=$(printf 'time\n%b\ntime\n' "$@" | "$tool" 2>&1 >/dev/null)
  local code=$?
  if [ "$code" != 2 ] || [[ "$err" != *"line 2"* ]]; then
    echo "FAIL: $what: exit $code, standard error: $err"
    fail=1
  fi
}

check "infinite wait" 'wait inf'
check "wait of not a number" 'wait nan'
check "wait longer than a day" 'wait 86401'
check "wait of 1e9 seconds" 'wait 1e9'
check "negative wait" 'wait -1'
check "zero byte inside a number" 'wait 5\0xyz'
check "blank-free trailing text" 'wait 5s'
check "infinite pixel" 'pixel inf 0'
check "fractional pixel" 'pixel 1.5 0'
check "set to infinity" 'set drawColour inf'
check "set to not a number" 'set drawColour nan'
check "set beyond single precision" 'set drawColour 1e39'
check "random value of 1" 'random 1'

# Options the tool must refuse with its usage and exit 2.
for option in "--seed ''" "--seed -1" "--seed 18446744073709551616" "--seed 1x" \
  "--clock ''" "--clock -1" "--clock nan" "--clock 86400"; do
  eval "set -- $option"
  err=$(printf 'time\n' | "$tool" "$@" 2>&1 >/dev/null)
  code=$?
  if [ "$code" != 2 ] || [[ "$err" != *usage* ]]; then
    echo "FAIL: option $option: exit $code, standard error: $err"
    fail=1
  fi
done
out=$(printf 'time\n' | "$tool" --seed 0 --clock 0 2>&1)
[ $? = 0 ] || { echo "FAIL: --seed 0 --clock 0 refused: $out"; fail=1; }

# Accepted: a wait of exactly one day, and a pixel far outside the screen,
# which reads colour 0 as readPixel does.
out=$(printf 'pixel 10000000000 -3\nwait 86400\n' | "$tool" 2>&1)
if [ $? != 0 ] || [ "$out" != "pixel 10000000000 -3 0" ]; then
  echo "FAIL: far pixel or a day's wait: $out"
  fail=1
fi
exit $fail
