#!/usr/bin/env bash
# Replay fixtures that run one after another over the same records, as a
# pupil's lessons do: the review lesson of each is worked out from the
# sessions before it. Each fixture of FOLDER, in the order of their names,
# is one session, checked by run_fixture.sh with the build named, as a
# fixture of tests/replay/both is; @RECORDS@ in it stands for the records
# file they share, in a folder of the test's own. After each session the
# driver dates it on a day of its own (the first 2026-10-01, the next a day
# later), so that the order of the sessions never hangs on the second each
# began in, and checks every word the session recorded against the
# fixture's lines
#   #words SEQ|TEXT|TYPE|WRONG KEYS|FINISHED|REVIEW
# in order, read back from the file with the sqlite3 command-line tool.
# A fixture with no #words line wants the session to have recorded none.
#
#   review_sessions.sh TOOL BUILD FOLDER
set -u
tool=$1
build=$2
folder=$3
runner=$(cd "$(dirname "$0")" && pwd)/run_fixture.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
records=$work/registro.sqlite
fail=0
day=0

shopt -s nullglob
sessions=("$folder"/*.replay)
if [ ${#sessions[@]} -lt 2 ]; then
  echo "$folder: fewer than two sessions"
  exit 1
fi
for fixture in "${sessions[@]}"; do
  day=$((day + 1))
  name=$(basename "$fixture")
  # The copy keeps the fixture's lines one for one, so that the runner's
  # messages give the fixture's line numbers.
  sed "s|@RECORDS@|$records|g" "$fixture" >"$work/$name"
  if ! report=$(bash "$runner" "$tool" "$work/$name" "$build" 2>&1); then
    echo "FAIL: session $day, $name:"
    printf '    %s\n' "${report//$'\n'/$'\n'    }"
    fail=1
  fi
  latest="(SELECT max(id) FROM session)"
  got=$(sqlite3 -batch -noheader "$records" \
    "SELECT seq, text, type, wrong_keys, finished, review FROM word WHERE session_id = $latest ORDER BY seq")
  want=$(sed -n 's/^#words //p' "$fixture")
  if [ "$got" != "$want" ]; then
    echo "FAIL: session $day, $name: the words recorded are"
    printf '    %s\n' "${got//$'\n'/$'\n'    }"
    echo "  and should be"
    printf '    %s\n' "${want//$'\n'/$'\n'    }"
    fail=1
  fi
  date=$(printf '2026-10-%02d' "$day")
  sqlite3 -batch "$records" \
    "UPDATE session SET started = '${date}T09:00:00+02:00', ended = '${date}T09:30:00+02:00' WHERE id = $latest" ||
    fail=1
done
exit $fail
