#!/usr/bin/env bash
# The review lesson over records the replay tool writes, where they lie and
# with the list they were practised on: in a computer room's folder, the
# review of a pupil who practised at another PC reads that PC's file too,
# and this PC's file gets the review's words; a teacher's word list has a
# review of its own, apart from the built-in list's, though the letters
# confused count whatever the list. Each earlier session is dated a day
# before the next with the sqlite3 command-line tool, as a pupil's lessons
# are; the review's words are read from the F5 screen's listing.
#
#   review_lesson.sh REPLAY_TOOL vga|cga SOURCE_TREE
set -u
tool=$1
build=$2
tree=$3
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The title screens (the CGA build has no picture screen).
title() {
  [ "$build" = cga ] || echo "key Enter"
  echo "key Enter"
}
# The letters of a word, each a key, then the time its melody takes.
letters() {
  local i
  for ((i = 0; i < ${#1}; i++)); do echo "type ${1:i:1}"; done
  echo "wait 30"
}
# The review's F5 page, left as it was found.
listing() { printf 'key F5\ntype R\nscreen\nkey F2\nkey Esc\nwait 0\nwait 0\n'; }
row() { sed -n "s/^$1|//p" "$work/out"; }
dated() {  # dated FILE DAY: the file's latest session began on that day of October 2026
  q "$1" "UPDATE session SET started = '2026-10-$2T09:00:00+02:00' WHERE id = (SELECT max(id) FROM session)"
}

# --- a computer room -----------------------------------------------------
# Anna practised at PC 99 yesterday: UVA right, OCA with G typed for C.
room=$work/aula
mkdir "$room"
{ title; letters UVA; echo "type O"; echo "type G"; letters CA; } >"$work/other.replay"
"$tool" --pupil Anna --records "$room/registro-pc99.sqlite" --phases 1 "$work/other.replay" >/dev/null 2>"$work/err"
check "the other PC's lesson" "$?|$(cat "$work/err")" "0|"
dated "$room/registro-pc99.sqlite" 01
# Today at this PC, with the room's folder: OCA is due, then CUGINO for C/G.
{ title; listing; letters OCA; } >"$work/here.replay"
"$tool" --pupil Anna --records "$room/" --review --review-words 2 --phases 1 "$work/here.replay" \
  >"$work/out" 2>"$work/err"
check "this PC's lesson" "$?|$(cat "$work/err")" "0|"
check "the review of both PCs' sessions" "$(row 07)" " 501)OCA         502)CUGINO"
mine=()
for file in "$room"/registro-*.sqlite; do
  [ "$file" = "$room/registro-pc99.sqlite" ] || mine+=("$file")
done
check "this PC's file in the room" "${#mine[@]}" 1
check "the review's word in this PC's file" "$(q "${mine[0]}" "SELECT text, type, review FROM word")" "OCA|0|1"
# The session keeps the lesson's own settings, not the review's range.
check "the settings of a session with a review" "$(q "${mine[0]}" "SELECT settings FROM session")" \
  "fasi 1-1, parole 2-500, tipo 1-500, suono 0, melodia 5, colore 1"

# --- a teacher's word list -------------------------------------------------
# MUCCA, the animals list's first word, with N typed for M.
db=$work/registro.sqlite
animals=$tree/examples/parole/animali.txt
{ title; echo "type N"; letters MUCCA; } >"$work/animals.replay"
"$tool" --words "$animals" --pupil Anna --records "$db" --phases 1 "$work/animals.replay" >/dev/null 2>"$work/err"
check "the lesson on the animals" "$?|$(cat "$work/err")" "0|"
dated "$db" 01
# With the built-in list nothing of the animals is due; the pair M/N is
# Anna's all the same: the built-in words that hold both M and N.
{ title; listing; } >"$work/builtin.replay"
"$tool" --pupil Anna --records "$db" --review --review-words 2 --phases 1 "$work/builtin.replay" \
  >"$work/out" 2>"$work/err"
check "the built-in list's lesson" "$?|$(cat "$work/err")" "0|"
check "the built-in list's review" "$(row 07)" " 501)MANO        502)NOME"
# With the animals again, MUCCA is due, listed after the list's own words,
# and kept as the review's word of its own type.
{ title; listing; letters MUCCA; } >"$work/animals_again.replay"
"$tool" --words "$animals" --pupil Anna --records "$db" --review --review-words 1 --phases 1 \
  "$work/animals_again.replay" >"$work/out" 2>"$work/err"
check "the animals' second lesson" "$?|$(cat "$work/err")" "0|"
count=$(grep -cvE '^[[:space:]]*(#|=|$)' "$animals")
check "the animals' review" "$(row 07)" "  $((count + 1)))MUCCA"
check "the review's word of the animals" \
  "$(q "$db" "SELECT text, type, review FROM word WHERE session_id = (SELECT max(id) FROM session)")" "MUCCA|0|1"

exit $fail
