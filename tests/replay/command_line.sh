#!/usr/bin/env bash
# The command line of the executables, as a table of cases: --help prints
# the usage on standard output and exits 0, --version the version; an
# unknown option or an argument too many is named on standard error with
# exit code 2, and so is every fault of a word file given with --words. The window executables are run with no display at all, so
# that a case that opened a window, or tried to, fails.
#
#   command_line.sh TOOL...
set -u
fail=0
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
data=$(cd "$(dirname "$0")" && pwd)/data

for tool in "$@"; do
  name=$(basename "$tool")
  while IFS='|' read -r args want_exit want_out want_err; do
    eval "set -- $args"
    timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$tool" "$@" </dev/null >"$out" 2>"$err"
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
--words "$data/sbagliato.txt"|2||sbagliato.txt:6:25: parola troppo lunga
--words="$data/nessun_file.txt"|2||nessun_file.txt: il file non esiste
CASES
done
exit $fail
