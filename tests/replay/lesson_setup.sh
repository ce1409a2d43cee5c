#!/usr/bin/env bash
# The lesson's setup at start, as a table of cases: the options that set
# phases, word type, sound and melody, each seen in the state and on the
# first word once the title screens are over (a key each), and in what
# follows on the script; and a word file whose words have no title line,
# whose type F5 lists under the file's name without its extension, however
# short the name. Then the replay tools' indifference to the
# configuration file that the window executables read.
#
#   lesson_setup.sh TOOL...
#
# A case is ARGS|MORE|EXPECTED: MORE are script lines after the first
# `state` (';' between them), EXPECTED output lines that must come in this
# order (';' between them). @WORD@ in MORE stands for the random values of
# a word's score line and its first gap, the word's first letter; @DATA@ in
# ARGS for the tests/replay/data folder.
set -u
data=$(cd "$(dirname "$0")" && pwd)/data
fail=0
out=$(mktemp)
err=$(mktemp)
scratch=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$scratch"' EXIT

for tool in "$@"; do
  name=$(basename "$tool")
  # The VGA build has a picture screen before the title screen; the CGA
  # build's score line takes one random value more.
  case $name in
    *cga*) word='random 0.5 0.5 0.1' keys='key Enter' ;;
    *) word='random 0.5 0.1' keys='key Enter
key Enter' ;;
  esac
  start="$word
$keys"
  while IFS='|' read -r args more expected; do
    [ -z "$args$more$expected" ] && continue
    eval "set -- ${args//@DATA@/$(printf %q "$data")}"
    script="$start
state
${more//;/$'\n'}"
    script=${script//@WORD@/$word}
    timeout 20 env HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" "$tool" "$@" <<<"$script" >"$out" 2>"$err"
    code=$?
    missing=$(awk -v want="$expected" 'BEGIN { n = split(want, w, ";"); i = 1 }
      i <= n && $0 == w[i] { i++ } END { if (i <= n) print w[i] }' "$out")
    if [ "$code" != 0 ] || [ -s "$err" ] || [ -n "$missing" ]; then
      echo "FAIL: $name $args: exit $code; output lacks (in order): '$missing'"
      echo "  standard error: $(head -c 400 "$err")"
      fail=1
    fi
  done <<'CASES'
||firstPhase 3;lastPhase 4;typeFirstWord 1;typeLastWord 500;firstWord 2;lastWord 500;soundOn 0;melodyIndex 5;wordIndex 2;currentWord " VA";expectedLetter "U"
--phases 1-2||firstPhase 1;lastPhase 2;wordIndex 2;currentWord "UVA";expectedLetter ""
--phases=5-5||firstPhase 5;lastPhase 5;currentWord "UVA"
--phases 4-4||firstPhase 4;lastPhase 4;currentWord "UVA";missingPosition 0
--phases 1-1 --phases 2-3||firstPhase 2;lastPhase 3
--phases 3||firstPhase 3;lastPhase 3;currentWord " VA";expectedLetter "U"
--phases=1||firstPhase 1;lastPhase 1;wordIndex 2;currentWord "UVA";expectedLetter ""
--phases 5||firstPhase 5;lastPhase 5
--phases 2 --phases 4||firstPhase 4;lastPhase 4
--type 3||typeFirstWord 151;typeLastWord 200;firstWord 152;lastWord 201;wordIndex 152;currentWord " CI";expectedLetter "S"
--type 0||typeFirstWord 1;typeLastWord 50;firstWord 2;lastWord 51;wordIndex 2;currentWord " VA"
--type 9||typeFirstWord 451;typeLastWord 500;firstWord 452;lastWord 501;wordIndex 452;currentWord " ERCHE'";expectedLetter "P"
--type 9|key F5;key 1;key Esc;key S;key N;@WORD@;wait 1;state|typeFirstWord 451;wordIndex 452;typeFirstWord 51;typeLastWord 100;firstWord 52;lastWord 101;wordIndex 52;currentWord " SINO"
--sound on|sounds;type U;sounds|soundOn 1;sounds 0;sounds 46
--sound off|type U;sounds|soundOn 0;sounds 0
--melody 0||melodyIndex 0
--voice off|speech;type U;speech|soundOn 0;speech 0;speech 0
--voice on||firstPhase 3;lastPhase 4;typeFirstWord 1;typeLastWord 500;firstWord 2;lastWord 500;soundOn 0;melodyIndex 5;wordIndex 2;currentWord " VA";expectedLetter "U"
--melody 7|key F8;state|melodyIndex 7;melodyIndex 0
--phases 5-5 --type 1 --sound on --melody 2 --lock||firstPhase 5;lastPhase 5;typeFirstWord 51;firstWord 52;soundOn 1;melodyIndex 2;wordIndex 52;currentWord "ASINO"
--words @DATA@/a.txt|key F5;screen|typeFirstWord 1;typeLastWord 2;05|SCELTA TIPO DI PAROLE/FRASI;06|0) a;07|
--words @DATA@/ab.txt|key F5;screen|typeFirstWord 1;typeLastWord 2;05|SCELTA TIPO DI PAROLE/FRASI;06|0) ab;07|
CASES

  # The configuration file of the window executables is none of the replay
  # tools' business: one that would change everything and one that is
  # faulty, at both places where it is looked for, change nothing.
  for conf in "$scratch/config/tirlo" "$scratch/home/.config/tirlo"; do mkdir -p "$conf"; done
  printf 'phases = 5-5\ntype = 2\nsound = on\nmelody = 0\nlock = on\n' >"$scratch/config/tirlo/tirlo.conf"
  printf 'phases = 9-9\nno such setting\n' >"$scratch/home/.config/tirlo/tirlo.conf"
  for config in "$scratch/config" ""; do
    timeout 20 env HOME="$scratch/home" XDG_CONFIG_HOME="$config" "$tool" <<<"$start
key F6
state
mode" >"$out" 2>"$err"
    code=$?
    missing=$(awk 'BEGIN { n = split("firstPhase 3;lastPhase 4;typeFirstWord 1;soundOn 0;melodyIndex 5;mode menu", w, ";"); i = 1 }
      i <= n && $0 == w[i] { i++ } END { if (i <= n) print w[i] }' "$out")
    if [ "$code" != 0 ] || [ -s "$err" ] || [ -n "$missing" ]; then
      echo "FAIL: $name with a configuration file in '${config:-HOME}': exit $code; output lacks '$missing'"
      echo "  standard error: $(head -c 400 "$err")"
      fail=1
    fi
  done
  rm -rf "${scratch:?}/config" "${scratch:?}/home"
done
exit $fail
