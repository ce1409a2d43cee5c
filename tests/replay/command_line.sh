#!/usr/bin/env bash
# The command line of the executables, as a table of cases: --help prints
# the usage on standard output and exits 0, --version the version; an
# unknown option or an argument too many is named on standard error with
# exit code 2, and so is every fault of a word file given with --words. The
# window executables are run with no display at all, so that a case that
# opened a window, or tried to, fails, and with a configuration folder of
# their own that holds no file. The messages are English (LANG=C.UTF-8)
# but where a case starts with variables of its own (LANG=it_IT.UTF-8).
#
#   command_line.sh TOOL...
set -u
fail=0
out=$(mktemp)
err=$(mktemp)
config=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$config"' EXIT
export XDG_CONFIG_HOME=$config
data=$(cd "$(dirname "$0")" && pwd)/data

for tool in "$@"; do
  name=$(basename "$tool")
  while IFS='|' read -r args want_exit want_out want_err; do
    eval "set -- $args"
    variables=()
    while [ $# -gt 0 ] && [[ $1 =~ ^[A-Z_]+= ]]; do
      variables+=("$1")
      shift
    done
    timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
      LANG=C.UTF-8 "${variables[@]}" "$tool" "$@" </dev/null >"$out" 2>"$err"
    code=$?
    if [ "$code" != "$want_exit" ] || { [ -n "$want_out" ] && ! grep -qF -- "${want_out//@/$name}" "$out"; } ||
       { [ -n "$want_err" ] && ! grep -qF -- "${want_err//@/$name}" "$err"; } ||
       { [ -z "$want_err" ] && [ -s "$err" ]; } || { [ -z "$want_out" ] && [ -s "$out" ]; }; then
      echo "FAIL: $name $args: exit $code (expected $want_exit)"
      echo "  output: $(head -c 400 "$out")"
      echo "  standard error: $(head -c 400 "$err")"
      fail=1
    fi
  done <<'CASES'
--help|0|Usage: @ [OPTION]...|
--help|0|  --version  |
--version|0|@ (Tirlo) |
--frobnicate|2||unknown option '--frobnicate'
--frob=1|2||unknown option '--frob'
--version=2|2||option '--version' takes no value
-h|2||@ --help
--help|0|  --words FILE  |
--words|2||option '--words' needs a value (FILE)
LANG=it_IT.UTF-8 --words "$data/sbagliato.txt"|2||sbagliato.txt:6:25: parola troppo lunga
LANG=it_IT.UTF-8 --words="$data/nessun_file.txt"|2||nessun_file.txt: il file non esiste
--words "$data/sbagliato.txt"|2||sbagliato.txt:6:25: word too long
--help|0|  --phases A-B  |
--help|0|  --lock  |
--phases 0-3|2||bad value '0-3' for option '--phases': two phases from 1 to 5, the first not after the last, as 1-3, or one phase, as 3
--phases 3-2|2||bad value '3-2' for option '--phases'
--phases 1-6|2||bad value '1-6' for option '--phases'
--phases 6|2||bad value '6' for option '--phases'
--phases 0|2||bad value '0' for option '--phases'
--phases 3-|2||bad value '3-' for option '--phases'
--phases -3|2||bad value '-3' for option '--phases'
--phases 1-3x|2||bad value '1-3x' for option '--phases'
--phases ' 1-3'|2||bad value ' 1-3' for option '--phases'
--phases=|2||bad value '' for option '--phases'
--phases|2||option '--phases' needs a value (A-B)
--type 10|2||bad value '10' for option '--type': a word type from 0 to 9, as the F5 menu numbers them
--type 2 --words "$data/classe.txt"|2||bad value '2' for option '--type': a word type from 0 to 1, as the F5 menu numbers them
--words "$data/classe.txt" --type 2|2||bad value '2' for option '--type': a word type from 0 to 1
--type -1|2||bad value '-1' for option '--type'
--type 1.5|2||bad value '1.5' for option '--type'
--type +2|2||bad value '+2' for option '--type'
--sound yes|2||bad value 'yes' for option '--sound': on or off
--sound ON|2||bad value 'ON' for option '--sound'
--melody 8|2||bad value '8' for option '--melody': a melody from 0 to 7
--melody 00000000000000000003|2||bad value '00000000000000000003' for option '--melody'
--lock=on|2||option '--lock' takes no value
--help|0|  --voice on|
--voice yes|2||bad value 'yes' for option '--voice': on or off
--voice|2||option '--voice' needs a value (on|off)
--lock --melody x|2||bad value 'x' for option '--melody'
--help|0|  --review  |
--help|0|  --review-words N  |
--review=on|2||option '--review' takes no value
--review-words|2||option '--review-words' needs a value (N)
--review-words 0|2||bad value '0' for option '--review-words': a number of words from 1 to 50
--review-words 51|2||bad value '51' for option '--review-words': a number of words from 1 to 50
--review-words 00051|2||bad value '00051' for option '--review-words'
--review-words -3|2||bad value '-3' for option '--review-words'
--review-words 2x|2||bad value '2x' for option '--review-words'
--review-words ' 5'|2||bad value ' 5' for option '--review-words'
--review-words=|2||bad value '' for option '--review-words'
--review --review-words 60|2||bad value '60' for option '--review-words'
CASES
done
exit $fail
