#!/usr/bin/env bash
# The fixture runner itself: a fixture that expects nothing and one with a
# line that looks like an expectation but is none must fail, whatever the
# tool prints, and so must one with no #stderr line whose run writes to
# standard error; well-formed fixtures still pass, and #env sets the
# tool's locale, English without it. Each case is a fixture's text
# and the verdict the runner must give.
#
#   runner_test.sh TOOL
set -u
tool=$1
runner=$(cd "$(dirname "$0")" && pwd)/run_fixture.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail=0

check() {  # check pass|fail DESCRIPTION FIXTURE-TEXT
  local want=$1 what=$2 text=$3
  printf '%b' "$text" >"$scratch/case.replay"
  local report got=pass
  report=$(bash "$runner" "$tool" "$scratch/case.replay" 2>&1) || got=fail
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: the runner said $got, expected $want"
    echo "$report" | sed 's/^/    /'
    fail=1
  fi
}

# Each failing case but the first two also has a line the output does hold,
# so that only the faulty line can fail it.
check pass "well-formed lines" \
  '#> mode menu\n#>| time 36000\n#>! time 1\n#exit 0\nmode\ntime\n'
check pass "standard error as the only expectation" \
  '#! --picture @DATA@/empty.pic\n#exit 1\n#stderr short\nmode\n'
check fail "no expectation at all" '# the time\ntime\n'
check fail "an exit code alone" '#exit 0\ntime\n'
check fail "#>x" '#> time 36000\n#>x\ntime\n'
check fail "# > with a blank after the hash" '#> time 36000\n# > time 36000\ntime\n'
check fail "#>|x" '#> time 36000\n#>|x\ntime\n'
check fail "#>!x" '#> time 36000\n#>!x\ntime\n'
check fail "#>! with nothing to forbid" '#> time 36000\n#>!\ntime\n'
check fail "#exit with no number" '#> time 36000\n#exit\ntime\n'
check fail "#exit with a word" '#> time 36000\n#exit zero\ntime\n'
check fail "#stderr with no text" '#> time 36000\n#stderr\ntime\n'
check fail "#Stderr misspelt" '#> time 36000\n#Stderr x\ntime\n'
check fail "#!args with no blank" '#> time 36000\n#!--seed 1\ntime\n'

# The tool's environment: English messages unless #env sets the locale.
missing='#! --words @DATA@/nessun_file.txt\n#exit 2\n'
check pass "#env setting the locale for an Italian message" \
  '#env LANG=it_IT.UTF-8\n'"$missing"'#stderr nessun_file.txt: il file non esiste\nstate\n'
check fail "the Italian message with no #env" "$missing"'#stderr nessun_file.txt: il file non esiste\nstate\n'
check pass "the English message with no #env" "$missing"'#stderr nessun_file.txt: the file does not exist\nstate\n'
check fail "#env with no value" '#> time 36000\n#env LANG\ntime\n'
check fail "#Env misspelt" '#> time 36000\n#Env LANG=C\ntime\n'

# Standard error with no #stderr line. A records file that cannot be made
# is named on standard error while the run goes on to exit 0, so only the
# message can fail these; the picture case fails with its exit code matched.
unwritable='#! --pupil Anna --records /dev/null/never_created.sqlite\n'
check fail "a message on standard error and no #stderr line" \
  "$unwritable"'#> mode menu\nmode\n'
check fail "a message and only #>! lines" \
  "$unwritable"'#>! mode exercise\nmode\n'
check fail "a bad picture's message and no #stderr line" \
  '#! --picture @DATA@/empty.pic\n#exit 1\n#>! mode menu\nmode\n'
check pass "the same message with a #stderr line" \
  "$unwritable"'#> mode menu\n#stderr Records: cannot write to /dev/null/never_created.sqlite\nmode\n'
check fail "a #stderr line the message does not hold" \
  "$unwritable"'#> mode menu\n#stderr Records: cannot open\nmode\n'
exit $fail
