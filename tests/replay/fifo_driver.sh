#!/usr/bin/env bash
# A program driving the replay tool line by line: it writes one script line
# and waits for its answer before it writes the next. The answer must come
# without the script ending, whether the script is a FIFO given as the
# path or standard input through a pipe.
#
#   fifo_driver.sh TOOL
set -u
tool=$1
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

drive() {  # drive HOW: "path" or "stdin"
  local how=$1 answer code
  rm -f "$work/script"
  mkfifo "$work/script"
  if [ "$how" = path ]; then
    coproc TOOL { "$tool" "$work/script" 2>"$work/err"; }
  else
    coproc TOOL { "$tool" <"$work/script" 2>"$work/err"; }
  fi
  local pid=$TOOL_PID
  exec {out}<&"${TOOL[0]}"
  exec {in}>"$work/script"
  for step in "time|time 36000" "wait 1.5|" "time|time 36001.5" "pixel 0 0|pixel 0 0 0"; do
    local line=${step%%|*} want=${step#*|}
    printf '%s\n' "$line" >&"$in"
    [ -z "$want" ] && continue
    if ! IFS= read -r -t 10 answer <&"$out"; then
      echo "FAIL ($how): no answer to '$line' within 10 s"
      fail=1
      break
    fi
    if [ "$answer" != "$want" ]; then
      echo "FAIL ($how): '$line' answered '$answer', expected '$want'"
      fail=1
    fi
  done
  exec {in}>&-
  # The end of the script ends the tool with exit code 0.
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL ($how): the tool goes on after the end of the script"
    kill "$pid"
    fail=1
  fi
  wait "$pid"
  code=$?
  if [ "$code" != 0 ]; then
    echo "FAIL ($how): exit $code: $(cat "$work/err")"
    fail=1
  fi
  exec {out}<&-
}

drive path
drive stdin
exit $fail
