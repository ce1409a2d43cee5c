#!/usr/bin/env bash
# Runs one replay fixture and checks its output.
#
#   run_fixture.sh TOOL FIXTURE [BUILD]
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
#
# One fixture for both builds (tests/replay/both, run once with each
# build's tool): BUILD, vga or cga, says which build TOOL is, and a line
# can be for that build only:
#   #vga> LINE, #cga>| LINE, #vga>! LINE, #cga! ARGS
#                 the build's name right after the '#' of #>, #>|, #>!, #!
#   #vga exit N, #cga stderr TEXT, #vga env NAME=VALUE
#                 the name and a blank before exit, stderr and env
#   #cga: LINE    a script line (key Enter, random 0.5 0.5) for that build
# The tool reads a copy of the fixture in which the build's own lines are
# plain (#vga>| x becomes #>| x, #vga: key Enter becomes key Enter) and the
# other build's are bare '#' comments, line for line, so that the tool's
# messages give the fixture's line numbers. Every other check then holds
# for each build's copy: each must expect something of its own. A line
# that starts like a build's line but is not one (#VGA> x, #vga > x,
# #vag> x, #vga>x, #vga:key Enter, # cga: key Enter, #vga exit) is refused
# whatever BUILD is, and a fixture with lines for one build and no BUILD
# is refused too: that is how a fixture of tests/replay/vga or cga runs,
# whose lines are all for its one build.
set -u
tool=$1
fixture=$2
build=${3:-}
case $build in
  '' | vga | cga) ;;
  *)
    echo "$fixture: the build is vga or cga, not '$build'"
    exit 1
    ;;
esac

# Lines that start like an expectation: '#', maybe blanks, then '>' or '!';
# or '#' right before the word exit, stderr or env.
looks_like='^#([[:space:]]*[>!]|[Ee][Xx][Ii][Tt]|[Ss][Tt][Dd][Ee][Rr][Rr]|[Ee][Nn][Vv])'
# Lines that start like a build's line (matched in any case): '#' and a
# word, then '>', '!' or ':', or a blank and exit, stderr or env; a build's
# name right after the '#'; or blanks and a build's name before '>', '!'
# or ':'.
looks_like_build='^#([a-z]+[[:space:]]*[>!:]|[a-z]+[[:space:]]+(exit|stderr|env)|(vga|cga)|[[:space:]]+(vga|cga)[[:space:]]*[>!:])'
well_formed='(#> |#>$|#>\| |#>\|$|#>! .|#! |#exit [0-9]+$|#stderr .|#env [A-Za-z_][A-Za-z0-9_]*=)'

# The fixture with the lines of the builds BUILDS (vga, cga or vga|cga)
# made plain and line for line: #vga>| x becomes #>| x, #vga exit 1 becomes
# #exit 1 and #vga: key Enter becomes key Enter; with SCRIPT a script line
# becomes SCRIPT instead (a plain comment, for the check of the form). A
# script line that starts with '#' or a blank is no script line.
plain() {  # plain BUILDS FILE [SCRIPT]
  local script=${3-\\2}
  sed -E "s/^#($1)([>!])/#\\2/; s/^#($1) (exit|stderr|env)( |\$)/#\\2\\3/; s/^#($1): ([^#[:space:]].*)/$script/" "$2"
}

# Every build's lines are checked, whichever build runs.
form=$(plain 'vga|cga' "$fixture" '# a script line')
bad_lines=$({
  grep -nE "$looks_like" <<<"$form"
  grep -niE "$looks_like_build" <<<"$form"
} | grep -vE "^[0-9]+:$well_formed" | cut -d: -f1 | sort -nu)
if [ -n "$bad_lines" ]; then
  echo "$fixture: lines that look like expectations but are none:"
  awk 'NR == FNR { bad[$1]; next } FNR in bad { print FNR ":" $0 }' - "$fixture" <<<"$bad_lines"
  exit 1
fi
if [ -z "$build" ] && grep -qE '^#(vga|cga)' "$fixture"; then
  echo "$fixture: lines for one build only, and no build named (run_fixture.sh TOOL FIXTURE vga|cga)"
  exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
out=$scratch/out
err=$scratch/err
# The copy the tool reads and the checks below take: this build's lines
# plain, the other build's bare '#' comments.
script=$scratch/$(basename "$fixture")
if [ -n "$build" ]; then
  other=vga
  [ "$build" = vga ] && other=cga
  plain "$build" "$fixture" | sed -E "s/^#$other([>!:]| ).*/#/" >"$script"
else
  cp "$fixture" "$script"
fi

if ! grep -qE '^(#>|#stderr )' "$script"; then
  echo "$fixture: no expectation (#>, #>|, #>! or #stderr line)${build:+ for the $build build}"
  exit 1
fi

args=$(sed -n 's/^#! //p' "$script" | tr '\n' ' ')
data=$(cd "$(dirname "$0")" && pwd)/data
args=${args//@DATA@/$data}
want_exit=$(sed -n 's/^#exit //p' "$script" | tail -n 1)
want_exit=${want_exit:-0}

mapfile -t variables < <(sed -n 's/^#env //p' "$script")
# shellcheck disable=SC2086
env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C.UTF-8 "${variables[@]}" "$tool" $args "$script" >"$out" 2>"$err"
got_exit=$?

fail=0
if [ "$got_exit" != "$want_exit" ]; then
  echo "exit code $got_exit, expected $want_exit"
  fail=1
fi

if ! grep -q '^#stderr ' "$script" && [ -s "$err" ]; then
  echo "standard error is not empty, and no #stderr line expects a message"
  fail=1
fi
while IFS= read -r text; do
  if ! grep -qF -- "$text" "$err"; then
    echo "standard error lacks: $text"
    fail=1
  fi
done < <(sed -n 's/^#stderr //p' "$script")

while IFS= read -r text; do
  if grep -qxF -- "$text" "$out"; then
    echo "output has the forbidden line: $text"
    fail=1
  fi
done < <(sed -n 's/^#>! //p' "$script")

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
' "$script" || fail=1

if [ "$fail" != 0 ]; then
  echo "---- output ----"; cat "$out"
  echo "---- standard error ----"; cat "$err"
  exit 1
fi
exit 0
