#!/usr/bin/env bash
# What the replay tool must refuse, as tables of cases: script lines, the
# script's path, options, and shots it cannot write.
#
#   script_errors.sh TOOL
set -u
tool=$1
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Script lines: each case is one line after a first harmless one; the tool
# must exit 2 and name line 2 on standard error, having printed the first
# line's answer and nothing for the bad line. %b escapes are allowed.
check() {  # check DESCRIPTION LINE
  local what=$1
  printf 'time\n%b\ntime\n' "$2" >"$work/script"
  "$tool" "$work/script" >"$work/out" 2>"$work/err"
  local code=$?
  if [ "$code" != 2 ] || ! grep -q 'line 2' "$work/err" || [ "$(cat "$work/out")" != "time 36000" ]; then
    echo "FAIL: $what: exit $code, standard error: $(cat -v "$work/err"), output: $(cat -v "$work/out")"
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
check "hexadecimal wait" 'wait 0x10'
check "hexadecimal wait with an exponent" 'wait 0x1p4'
check "wait of a lone point" 'wait .'
check "wait with an exponent and no digits" 'wait 1e'
check "infinite pixel" 'pixel inf 0'
check "fractional pixel" 'pixel 1.5 0'
check "hexadecimal pixel" 'pixel 0x10 0'
check "set to infinity" 'set drawColour inf'
check "set to not a number" 'set drawColour nan'
check "set beyond single precision" 'set drawColour 1e39'
check "set to a hexadecimal number" 'set drawColour 0x1'
check "set to a number after a blank" 'set drawColour  1'
check "random value of 1" 'random 1'
check "hexadecimal random value" 'random 0x0.8'
check "type of a character code page 437 lacks" 'type caffè€'
check "key of a character code page 437 lacks" 'key €'
check "type of a byte that is no UTF-8" 'type a\xff'
# A command whose arguments do not fit it, or no command at all.
check "screen with an argument" 'screen 1'
check "pixel with one coordinate" 'pixel 1'
check "pixel with three coordinates" 'pixel 1 2 3'
check "mode with an argument" 'mode exercise'
check "time with an argument" 'time 1'
check "state with an argument" 'state x'
check "sounds with an argument" 'sounds x'
check "speech with an argument" 'speech 1'
check "random with no value" 'random'
check "shot with no path" 'shot'
check "set with a name only" 'set drawColour'
check "key with no name" 'key'
check "wait with two numbers" 'wait 1 2'
check "a command name in capitals" 'Screen'
check "a command name run into its text" 'typeciao'
check "a blank before the command" ' type x'
check "an unknown command" 'bogus'

# A line longer than 65,536 bytes is refused with its number; one of
# exactly 65,536 bytes is read. Neither is read whole into the message.
long=$(head -c 65537 /dev/zero | tr '\0' 'x')
check "a line of 65,537 bytes" "#$long"
printf 'time\n#%s\ntime\n' "${long:2}" | "$tool" >"$work/out" 2>"$work/err"
if [ $? != 0 ] || [ "$(wc -l <"$work/out")" != 2 ]; then
  echo "FAIL: a line of 65,536 bytes refused: $(head -c 300 "$work/err")"
  fail=1
fi
head -c 1000000 /dev/zero | "$tool" >/dev/null 2>"$work/err"
code=$?
if [ "$code" != 2 ] || ! grep -q 'line 1' "$work/err" || [ "$(wc -c <"$work/err")" -gt 2000 ]; then
  echo "FAIL: a megabyte of zero bytes on standard input: exit $code, $(wc -c <"$work/err") bytes of message"
  fail=1
fi

# The message quotes the bad line with its control bytes escaped: an escape
# sequence never reaches the terminal raw, and a zero byte does not cut the
# quote short.
printf 'time\nfrob \033[31mred\0after\n' | "$tool" >/dev/null 2>"$work/err"
code=$?
if [ "$code" != 2 ] || grep -q $'\033' "$work/err" || ! grep -qF 'frob \x1B[31mred\x00after' "$work/err"; then
  echo "FAIL: the quote of a line with control bytes: exit $code, $(cat -v "$work/err")"
  fail=1
fi
printf 'time\nfrob \xc2\x9b31m\n' | "$tool" >/dev/null 2>"$work/err"
if grep -q $'\xc2\x9b' "$work/err" || ! grep -qF 'frob \xC2\x9B31m' "$work/err"; then
  echo "FAIL: the quote of a line with a C1 control: $(cat -v "$work/err")"
  fail=1
fi

# Script paths that are no readable regular file or FIFO: exit 2 and a
# message that names the path.
mkdir "$work/folder"
for path in "$work/folder" /dev/zero "$work/none.replay"; do
  "$tool" "$path" </dev/null >"$work/out" 2>"$work/err"
  code=$?
  if [ "$code" != 2 ] || ! grep -qF "$path" "$work/err" || [ -s "$work/out" ]; then
    echo "FAIL: script path $path: exit $code, standard error: $(cat "$work/err")"
    fail=1
  fi
done

# Options the tool must refuse: exit 2 and a message that names the option
# (and the bad word, when there is one).
while IFS='|' read -r names args; do
  eval "set -- $args"
  err=$(printf 'time\n' | "$tool" "$@" 2>&1 >/dev/null)
  code=$?
  for name in $names; do
    if [ "$code" != 2 ] || [[ "$err" != *"$name"* ]]; then
      echo "FAIL: options $args: exit $code, standard error lacks $name: $err"
      fail=1
    fi
  done
done <<'CASES'
--seed|--seed ''
--seed -1|--seed -1
--seed 18446744073709551616|--seed 18446744073709551616
--seed 1x|--seed 1x
--clock|--clock ''
--clock -1|--clock -1
--clock nan|--clock nan
--clock 86400|--clock 86400
--clock 0x10|--clock 0x10
--clock 1e|--clock=1e
--clock|--clock
--seed|--seed
--picture|--picture
--frobnicate|--frobnicate
-x|-x script
--help|--help=yes
two.replay|one.replay two.replay
CASES
out=$(printf 'time\n' | "$tool" --seed 0 --clock 0 2>&1)
[ $? = 0 ] || { echo "FAIL: --seed 0 --clock 0 refused: $out"; fail=1; }
out=$(printf 'time\n' | "$tool" --clock=1.5 -- - 2>&1)
[ "$out" = "time 1.5" ] || { echo "FAIL: --clock=1.5 and -- then -: $out"; fail=1; }

# Shots that cannot be written: the reason, exit 1, and nothing left behind
# (an older file of the same name stays as it was).
shot_fails() {  # shot_fails DESCRIPTION PATH REASON [a subshell's setup]
  local what=$1 path=$2 reason=$3 setup=${4:-:}
  (eval "$setup"; printf 'time\nshot %s\ntime\n' "$path" | "$tool" >"$work/out" 2>"$work/err")
  local code=$?
  if [ "$code" != 1 ] || ! grep -q 'line 2' "$work/err" || ! grep -qF "$reason" "$work/err" ||
     [ "$(cat "$work/out")" != "time 36000" ]; then
    echo "FAIL: shot $what: exit $code, standard error: $(cat "$work/err")"
    fail=1
  fi
}
shot_fails "into no such folder" "$work/none/a.png" "No such file or directory"
shot_fails "onto /dev/full" /dev/full "No space left on device"
shot_fails "onto a folder" "$work/folder" "folder"
mkdir "$work/small"
echo old >"$work/small/a.png"
# A file size limit cuts the write short (its signal ignored, the write fails).
shot_fails "cut short" "$work/small/a.png" "File too large" "trap '' XFSZ; ulimit -f 8"
if [ "$(cat "$work/small/a.png")" != old ] || [ "$(ls -A "$work/small")" != a.png ]; then
  echo "FAIL: a shot cut short left: $(ls -A "$work/small"), a.png: $(wc -c <"$work/small/a.png") bytes"
  fail=1
fi
printf 'shot %s\n' "$work/small/a.png" | "$tool" || { echo "FAIL: a shot that can be written"; fail=1; }
if [ "$(head -c 4 "$work/small/a.png" | tail -c 3)" != PNG ] || [ "$(ls -A "$work/small")" != a.png ]; then
  echo "FAIL: a written shot: $(ls -A "$work/small")"
  fail=1
fi
printf 'shot /dev/null\n' | "$tool" || { echo "FAIL: a shot onto /dev/null"; fail=1; }
[ -c /dev/null ] || { echo "FAIL: /dev/null is no device any more"; fail=1; }

# Accepted: a wait of exactly one day, and a pixel far outside the screen,
# which reads colour 0 as readPixel does.
out=$(printf 'pixel 10000000000 -3\nwait 86400\n' | "$tool" 2>&1)
if [ $? != 0 ] || [ "$out" != "pixel 10000000000 -3 0" ]; then
  echo "FAIL: far pixel or a day's wait: $out"
  fail=1
fi
exit $fail
