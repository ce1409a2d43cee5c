#!/usr/bin/env bash
# The fixture runner itself: a fixture that expects nothing and one with a
# line that looks like an expectation but is none must fail, whatever the
# tool prints, and so must one with no #stderr line whose run writes to
# standard error; well-formed fixtures still pass, and #env sets the
# tool's locale, English without it. A fixture for both builds runs
# each build's own lines and none of the other's, line for line, and a
# misspelt build line is refused on either build. Each case is a
# fixture's text and the verdict the runner must give.
#
#   runner_test.sh VGA_TOOL CGA_TOOL
set -u
vga_tool=$1
cga_tool=$2
runner=$(cd "$(dirname "$0")" && pwd)/run_fixture.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail=0

# on_build pass|fail BUILD DESCRIPTION FIXTURE-TEXT: the fixture run with
# BUILD's tool and BUILD named (vga or cga), or with the VGA tool and no
# build (-), as a fixture of tests/replay/vga runs.
on_build() {
  local want=$1 build=$2 what=$3 text=$4
  printf '%b' "$text" >"$scratch/case.replay"
  local report got=pass tool=$vga_tool
  [ "$build" = cga ] && tool=$cga_tool
  [ "$build" = - ] && build=
  report=$(bash "$runner" "$tool" "$scratch/case.replay" ${build:+"$build"} 2>&1) || got=fail
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what${build:+ ($build)}: the runner said $got, expected $want"
    printf '    %s\n' "${report//$'\n'/$'\n'    }"
    fail=1
  fi
}
check() {  # check pass|fail DESCRIPTION FIXTURE-TEXT, with no build
  on_build "$1" - "$2" "$3"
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

# A fixture for both builds. The tools differ from the start: the VGA
# build's picture screen is in the menu mode, the CGA build, which has none,
# starts on its title screen in the exercise mode; a key ends the picture
# screen.
on_both() {  # on_both VGA-VERDICT CGA-VERDICT DESCRIPTION FIXTURE-TEXT
  on_build "$1" vga "$3" "$4"
  on_build "$2" cga "$3" "$4"
}
on_both pass pass "each build's own expectation" '#vga> mode menu\n#cga> mode exercise\nmode\n'
on_both fail fail "each build's expectation on the other build" '#cga> mode menu\n#vga> mode exercise\nmode\n'
on_both pass pass "#>| lines of each build after a line for both" \
  '#> time 36000\n#vga>| mode menu\n#cga>| mode exercise\ntime\nmode\n'
on_both pass pass "a script line for one build" '#vga: key Enter\n#> mode exercise\nmode\n'
on_both fail pass "a script line for the other build" '#cga: key Enter\n#> mode exercise\nmode\n'
on_both pass pass "the fixture's line numbers in the tool's message" \
  '#vga exit 2\n#vga stderr line 5: "bogus"\n#cga> time 36000\n#cga: time\n#vga: bogus\n'
on_both pass fail "expectations for one build only" '#vga> time 36000\ntime\n'
check fail "a line for one build and no build named" '#> time 36000\n#vga> time 36000\ntime\n'
check fail "a script line for one build and no build named" '#> time 36000\n#cga: time\ntime\n'
on_build fail ega "a build that is none" '#> time 36000\ntime\n'

# Each kind of line for one build, false on the build it is for: it fails
# that build and leaves the other passing.
while IFS='|' read -r base line; do
  for build in vga cga; do
    text=$base${line//B/$build}'\ntime\nstate\n'
    if [ $build = vga ]; then on_both fail pass "${line//B/$build}" "$text"; else on_both pass fail "${line//B/$build}" "$text"; fi
  done
done <<'CASES'
#> time 36000\n|#B> no such line
#> time 36000\n|#B>| no such line
#> time 36000\n|#B>! time 36000
#> time 36000\n|#B! --clock 100
#> time 36000\n|#B exit 3
#> time 36000\n|#B stderr no such message
#> time 36000\n|#B: wait 5
#! --words @DATA@/nessun_file.txt\n#exit 2\n#stderr nessun_file.txt: the file does not exist\n|#B env LANG=it_IT.UTF-8
CASES

# A line that starts like a build's line but is none is refused on both
# builds; ignored, it would leave a fixture that passes.
while IFS= read -r line; do
  on_both fail fail "$line" '#> time 36000\n'"$line"'\ntime\n'
done <<'CASES'
#VGA> time 36000
#Cga> time 36000
#vga > time 36000
#vag> time 36000
#ega> time 36000
#vga>time 36000
#cga>|x
#vga>!
#cga!--clock 100
#vga:
#vga:time
#vga:  time
#cga: # time
#vga: #> time 36000
# cga: time
#vga exit
#vga exit x
#vgaexit 0
#vga Exit 0
#cga stderr
#cga env LANG
CASES
exit $fail
