#!/usr/bin/env bash
# A teacher's word list in the records: each word is kept under the type the
# list in use gives it, the session keeps the list's type titles, and
# tirlo-report names the types by them. The replay tool starts a lesson
# with --words examples/parole/animali.txt on each of its three types
# (fewer than 50 words in all), and the first word, given one wrong key, is
# cut short by F2.
#
#   word_types.sh REPLAY_TOOL REPORT_TOOL vga|cga SOURCE_TREE
set -u
tool=$1
report=$2
build=$3
tree=$4
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The VGA build's picture screen takes the first key; the CGA build has none.
{
  [ "$build" = cga ] || echo "key Enter"
  cat <<'SCRIPT'
random 0.5 0.1 0.5 0.9
key Enter
type X
wait 1
key F2
key Esc
SCRIPT
} >"$work/lesson.replay"

db=$work/registro.sqlite
words=$tree/examples/parole/animali.txt
for type in 0 1 2; do
  "$tool" --words "$words" --type "$type" --phases 3-4 --pupil Anna --records "$db" "$work/lesson.replay" \
    >"$work/out" 2>"$work/err"
  check "exit code of the lesson on type $type" "$?" 0
  check "standard error of the lesson on type $type" "$(cat "$work/err")" ""
done

check "the words and their types" "$(q "$db" "SELECT text, type FROM word ORDER BY id")" \
"MUCCA|0
VOLPE|1
PESCE|2"
check "the list's titles in each session" \
  "$(q "$db" "SELECT count(*) FROM session WHERE word_list = 'animali.txt' AND type_titles =
     'Animali della fattoria' || char(10) || 'Animali del bosco' || char(10) || 'Animali del mare'")" 3

"$report" --records "$db" --html "$work/r.html" --csv "$work/r.csv"
check "exit code of the report" "$?" 0
for title in "0) Animali della fattoria" "1) Animali del bosco" "2) Animali del mare"; do
  check "the page names $title" "$(grep -c "data-title=\"$title\"" "$work/r.html")" 1
  check "the table names $title" "$(grep -c ";$title;animali.txt;" "$work/r.csv")" 1
done
check "no built-in type named" "$(grep -c "Parole semplici" "$work/r.html" "$work/r.csv" | grep -vc ':0$')" 0

exit $fail
