#!/usr/bin/env bash
# Runs one replay fixture and checks its output.
#
# A fixture is a replay script; its comment lines carry the expectations:
#   #! ARGS       extra arguments for the replay tool (e.g. --picture bad.pic);
#                 @DATA@ stands for the tests/replay/data folder
#   #> LINE       a line the output must contain, in this order (the lines in
#                 between may be anything)
#   #>| LINE      the next output line right after the previous match
#   #>! LINE      a line the output must not contain anywhere
#   #exit N       the exit code (0 when absent)
#   #stderr TEXT  text standard error must contain; with no #stderr line
#                 standard error must be empty, so that a message nobody
#                 expected fails the fixture instead of passing unseen
#   #env NAME=VALUE  a variable of the tool's environment, as
#                 #env LANG=it_IT.UTF-8 for its messages in Italian; without
#                 one the tool runs with LANG=C.UTF-8 (English messages)
#                 and no LC_ALL, LC_MESSAGES or LANGUAGE, whatever the
#                 caller's own
# A fixture must expect something beyond its exit code (a #>, #>|, #>! or
# #stderr line), and a line that looks like one of these but is not (#>x,
# # > LINE, #exit with no number) is refused rather than ignored.
set -u
tool=$1
fixture=$2

# Lines that start like an expectation: '#', maybe blanks, then '>' or '!';
# or '#' right before the word exit or stderr.
looks_like='^#([[:space:]]*[>!]|[Ee][Xx][Ii][Tt]|[Ss][Tt][Dd][Ee][Rr][Rr]|[Ee][Nn][Vv])'
well_formed='(#> |#>$|#>\| |#>\|$|#>! .|#! |#exit [0-9]+$|#stderr .|#env [A-Za-z_][A-Za-z0-9_]*=)'
misspelt=$(grep -nE "$looks_like" "$fixture" | grep -vE "^[0-9]+:$well_formed")
if [ -n "$misspelt" ]; then
  echo "$fixture: lines that look like expectations but are none:"
  echo "$misspelt"
  exit 1
fi
if ! grep -qE '^(#>|#stderr )' "$fixture"; then
  echo "$fixture: no expectation (#>, #>|, #>! or #stderr line)"
  exit 1
fi

out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

args=$(sed -n 's/^#! //p' "$fixture" | tr '\n' ' ')
data=$(cd "$(dirname "$0")" && pwd)/data
args=${args//@DATA@/$data}
want_exit=$(sed -n 's/^#exit //p' "$fixture" | tail -n 1)
want_exit=${want_exit:-0}

mapfile -t variables < <(sed -n 's/^#env //p' "$fixture")
# shellcheck disable=SC2086
env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C.UTF-8 "${variables[@]}" "$tool" $args "$fixture" >"$out" 2>"$err"
got_exit=$?

fail=0
if [ "$got_exit" != "$want_exit" ]; then
  echo "exit code $got_exit, expected $want_exit"
  fail=1
fi

if ! grep -q '^#stderr ' "$fixture" && [ -s "$err" ]; then
  echo "standard error is not empty, and no #stderr line expects a message"
  fail=1
fi
while IFS= read -r text; do
  if ! grep -qF -- "$text" "$err"; then
    echo "standard error lacks: $text"
    fail=1
  fi
done < <(sed -n 's/^#stderr //p' "$fixture")

while IFS= read -r text; do
  if grep -qxF -- "$text" "$out"; then
    echo "output has the forbidden line: $text"
    fail=1
  fi
done < <(sed -n 's/^#>! //p' "$fixture")

# Ordered matching of the #> and #>| lines.
awk -v outfile="$out" '
  BEGIN {
    n = 0
    while ((getline line < outfile) > 0) out[++n] = line
    pos = 0; bad = 0
  }
  /^#>\| / || /^#>\|$/ {
    want = substr($0, 5)
    if (pos + 1 <= n && out[pos + 1] == want) { pos++ }
    else { printf "line %d of the output is not: %s\n", pos + 1, want; bad = 1; exit 1 }
    next
  }
  /^#> / || /^#>$/ {
    want = substr($0, 4)
    found = 0
    for (i = pos + 1; i <= n; i++) if (out[i] == want) { pos = i; found = 1; break }
    if (!found) { printf "output lacks (after line %d): %s\n", pos, want; bad = 1; exit 1 }
  }
  END { exit bad }
' "$fixture" || fail=1

if [ "$fail" != 0 ]; then
  echo "---- output ----"; cat "$out"
  echo "---- standard error ----"; cat "$err"
  exit 1
fi
exit 0
