#!/usr/bin/env bash
# The pupils' records as the program writes them: the replay tool runs a
# lesson with --pupil, --class and --records, and the file is then read with
# the sqlite3 command-line tool.
#
#   pupil_records.sh REPLAY_TOOL vga|cga
set -u
tool=$1
build=$2
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# script NAME: standard input into the script NAME, as for the VGA build
# (two keys end the picture and the title screens, the score line draws one
# random colour); the CGA build has no picture screen, so its script loses
# the first key, and its score line draws two colours.
script() {
  if [ "$build" = cga ]; then tail -n +2 | sed 's/^random 0.5 /random 0.5 0.5 /'; else cat; fi >"$work/$1"
}

# Items 1 "UVA" and 2 "OCA" in phases 3 and 4, each answered through both
# phases with wrong keys among the right ones (the gaps fixed by the random
# values); item 3 "AGO" is then cut short by F2, answered once more after
# Esc and left unfinished when the script ends.
script lesson.replay <<'SCRIPT'
key Enter
random 0.5 0.1 0.5 0.9
key Enter
type X
type U
wait 2
type V
type A
type U
type Q
type V
type A
random 0.5 0.1 0.5 0.9
wait 30
type O
type Z
type C
type A
wait 1
type O
type C
type A
random 0.5 0.5
wait 30
# item 3
type K
key F2
key Esc
state
SCRIPT

# The lesson up to item 3, both items finished.
two_words=$(grep -n '^# item 3$' "$work/lesson.replay" | cut -d: -f1)

value() { sed -n "s/^$1 //p" "$work/out" | tail -n 1; }

# --- a pupil's session --------------------------------------------------
db=$work/registro.sqlite
"$tool" --pupil "Anna Maria" --records "$db" "$work/lesson.replay" >"$work/out" 2>"$work/err"
check "exit code of a recorded lesson" "$?" 0
check "standard error of a recorded lesson" "$(cat "$work/err")" ""
check "sessions" "$(q "$db" "SELECT pupil, build LIKE '_GA %', ended IS NOT NULL FROM session")" "Anna Maria|1|1"
check "words" "$(q "$db" "SELECT seq, text, type, phases, right_keys, wrong_keys, finished FROM word ORDER BY seq")" \
"1|UVA|0|34|6|2|1
2|OCA|0|34|6|1|1
3|AGO|0|3|0|1|0"
check "wrong keys" "$(q "$db" "SELECT w.seq, k.n, k.asked, k.typed, k.phase, k.position FROM wrong_key k JOIN word w ON w.id = k.word_id ORDER BY w.seq, k.n")" \
"1|1|U|X|3|1
1|2|V|Q|4|2
2|1|C|Z|3|2
3|1|G|K|3|2"
# The record's totals are the run's: wordsDone counts the words finished
# (a word cut short by a screen is passed again), elapsedSeconds starts at 1.
check "words finished against wordsDone" "$(q "$db" "SELECT SUM(finished) FROM word")" "$(value wordsDone)"
check "right keys against the run" "$(q "$db" "SELECT SUM(right_keys) FROM word")" "$(value rightKeys)"
check "wrong keys against the run" "$(q "$db" "SELECT SUM(wrong_keys) FROM word")" "$(value wrongKeys)"
check "wrong key rows against the run" "$(q "$db" "SELECT COUNT(*) FROM wrong_key")" "$(value wrongKeys)"
check "seconds against the run" "$(q "$db" "SELECT CAST(SUM(seconds) + 1 AS INTEGER) FROM word")" "$(value elapsedSeconds)"
check "file mode" "$(stat -c %a "$db")" 600

# F6's reset clears the screen's totals, never the record; it cuts item 3
# short before any key, which leaves no row: item 3 was not practised.
{ head -n "$two_words" "$work/lesson.replay"; printf 'key F6\ntype S\ntype N\nstate\n'; } >"$work/reset.replay"
"$tool" --pupil "Anna Maria" --records "$db" "$work/reset.replay" >"$work/out" 2>&1
check "rightKeys after F6's reset" "$(value rightKeys)" 0
check "second session's words after F6's reset" \
  "$(q "$db" "SELECT COUNT(*), SUM(finished), SUM(right_keys) FROM word WHERE session_id = 2")" "2|2|12"

# --- the keys that type no text, named as the records keep them ---------
# Each is a wrong key for the U taken out of UVA; the function keys F1 to
# F10 open their screens instead, so they are never judged.
{ printf 'key Enter\nrandom 0.5 0.1 0.5 0.9\nkey Enter\n'
  for key in Enter Esc Backspace Tab Up Down Left Right Home End PgUp PgDn Ins Del F11 F12 Space; do
    printf 'key %s\n' "$key"
  done; } | script keys.replay
ndb=$work/keys.sqlite
"$tool" --pupil Anna --records "$ndb" "$work/keys.replay" >/dev/null 2>&1
check "the keys that type no text, as recorded" \
  "$(q "$ndb" "SELECT group_concat(typed, ',') FROM (SELECT typed FROM wrong_key ORDER BY n)")" \
  "Invio,Esc,Backspace,Tab,Su,Giù,Sinistra,Destra,Inizio,Fine,PagSu,PagGiù,Ins,Canc,F11,F12, "

# --- a killed run keeps every finished word ------------------------------
kdb=$work/killed.sqlite
mkfifo "$work/fifo"
{ head -n "$two_words" "$work/lesson.replay"; echo state; exec sleep 30; } >"$work/fifo" &
writer=$!
# The output emptied here, not by the redirection in the child, which the
# wait below could overtake and find the last run's state line.
: >"$work/out"
"$tool" --pupil Bruno --records "$kdb" "$work/fifo" >"$work/out" 2>/dev/null &
pid=$!
for _ in $(seq 600); do grep -q '^elapsedSeconds' "$work/out" && break; sleep 0.1; done
kill -KILL "$pid"
wait "$pid" 2>/dev/null
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null
check "words kept by a killed run" "$(q "$kdb" "SELECT text, finished FROM word ORDER BY seq")" "UVA|1
OCA|1"
check "a killed run's session has no end" "$(q "$kdb" "SELECT pupil, ended IS NULL FROM session")" "Bruno|1"

# --- a lesson ended by a signal: the file copied alone ------------------
# Ctrl+C, a polite kill and the terminal closed end the lesson in order: the
# word in progress (item 3, one key typed) kept as cut short and the session
# ended; kill -9 can do neither, but loses no finished word. Every time the
# records file alone, copied without what may stand beside it, holds them.
for sig in TERM INT HUP KILL; do
  sdb=$work/signal_$sig.sqlite
  rm -f "$work/fifo"
  mkfifo "$work/fifo"
  { head -n "$two_words" "$work/lesson.replay"; printf 'type K\nstate\n'; exec sleep 30; } >"$work/fifo" &
  writer=$!
  # A job in the background starts with SIGINT ignored, which the program
  # leaves so: the tool is given it back.
  : >"$work/out"
  env --default-signal=INT "$tool" --pupil Bruno --records "$sdb" "$work/fifo" >"$work/out" 2>"$work/err" &
  pid=$!
  for _ in $(seq 600); do grep -q '^elapsedSeconds' "$work/out" && break; sleep 0.1; done
  kill -"$sig" "$pid"
  wait "$pid"
  status=$?
  kill "$writer" 2>/dev/null
  wait "$writer" 2>/dev/null
  check "exit status after SIG$sig" "$status" "$((128 + $(kill -l "$sig")))"
  check "standard error after SIG$sig" "$(cat "$work/err")" ""
  cp "$sdb" "$work/copia.sqlite"
  if [ "$sig" = KILL ]; then
    want_words="UVA|1
OCA|1"
    want_end=1
  else
    want_words="UVA|1
OCA|1
AGO|0"
    want_end=0
  fi
  check "words in the copy after SIG$sig" "$(q "$work/copia.sqlite" "SELECT text, finished FROM word ORDER BY seq")" "$want_words"
  check "the session's end in the copy after SIG$sig" \
    "$(q "$work/copia.sqlite" "SELECT pupil, ended IS NULL FROM session")" "Bruno|$want_end"
  rm -f "$work/copia.sqlite"
done

# --- records out of reach: an ordinary lesson, the teacher told ----------
# A folder that cannot exist, a folder missing (a USB stick taken out: no
# folder is made for it), a file copied only in part: the lesson goes on and
# ends with 0; the reason is said once on standard error, in plain words
# (English here, the tests' language of the messages), and on the
# program's screen before the first word (in Italian, as every screen), and
# the exercise screen's free row says it while the lesson goes on.
printf 'key Enter\nrandom 0.5 0.1 0.5 0.9\nkey Enter\nscreen\nkey Enter\n' | script notice.replay
sed -n '/^type X$/,/^# item 3$/p' "$work/lesson.replay" >>"$work/notice.replay"
printf 'screen\nstate\n' >>"$work/notice.replay"
head -c "$(($(stat -c %s "$db") / 2))" "$db" >"$work/half.sqlite"
while IFS='|' read -r name path reason shown; do
  before=$({ md5sum <"$path"; } 2>/dev/null)
  "$tool" --pupil Anna --records "$path" "$work/notice.replay" >"$work/out" 2>"$work/err"
  check "exit code with $name" "$?" 0
  check "messages on standard error with $name" "$(grep -c . "$work/err")" 2
  check "the reason on standard error with $name" "$(grep -c "^Records: cannot write to $path: $reason;" "$work/err")" 1
  check "no SQLite text with $name" "$(grep -c -i 'malformed\|not an error\|transaction\|unable to\|I/O' "$work/err")" 0
  # The session's start and end, and the two words.
  check "the work kept in memory with $name" "$(grep -c "Records: 4 entries not written to $path" "$work/err")" 1
  check "the notice screen with $name" "$(grep -c '^03| *IL REGISTRO NON SI SCRIVE$' "$work/out")" 1
  check "the file on the notice with $name" "$(grep -c "^08|.  $path  *.$" "$work/out")" 1
  check "the reason on the notice with $name" "$(grep -c "^11|.  $shown\.  *.$" "$work/out")" 1
  check "the free row after a word with $name" "$(grep -c '^24|.*ATTENZIONE: IL REGISTRO NON SI SCRIVE' "$work/out")" 1
  check "the lesson with $name" "$(value wordsDone)|$(value rightKeys)" "2|12"
  check "$name unchanged" "$({ md5sum <"$path"; } 2>/dev/null)" "$before"
done <<CASES
a folder that cannot exist|/etc/passwd/x.sqlite|the folder /etc/passwd is not there|la cartella /etc/passwd non c'è
a missing folder|$work/chiavetta/registro.sqlite|the folder $work/chiavetta is not there|la cartella $work/chiavetta non c'è
a file copied in part|$work/half.sqlite|the file is damaged or only partly copied|il file è rovinato o copiato solo in parte
CASES
check "no folder made for a missing one" "$(ls "$work" | grep -c chiavetta)" 0

# --- the class screen ----------------------------------------------------
printf '# 4A\nAnna\nBruno\n\nChiara De Luca # la nuova\nNiccol\xc3\xb2\n' >"$work/classe.txt"
cdb=$work/classe.sqlite
printf 'key Enter\nkey Enter\nkey 4\ntype K\n' | script pick.replay
"$tool" --class "$work/classe.txt" --records "$cdb" "$work/pick.replay" >/dev/null 2>&1
check "the pupil picked on the class screen" "$(q "$cdb" "SELECT pupil FROM session")" "Niccolò"
check "the word after the class screen" "$(q "$cdb" "SELECT text, wrong_keys, finished FROM word")" "UVA|1|0"
printf 'key Enter\nkey Enter\nkey Esc\ntype K\nstate\n' | script esc.replay
"$tool" --class "$work/classe.txt" --records "$work/none.sqlite" "$work/esc.replay" >"$work/out" 2>&1
check "exit code after Esc" "$?" 0
check "wrongKeys after Esc" "$(value wrongKeys)" 1
check "a records file after Esc" "$(ls "$work" | grep -c none)" 0

# --- the word list of a session ------------------------------------------
# The built-in list by name; a teacher's file by its name and the FNV-1a 64
# hash of its bytes, worked out here from the file itself.
fnv1a64() {
  local hash=-3750763034362895579 byte  # 0xcbf29ce484222325
  for byte in $(od -An -v -tu1 "$1"); do
    hash=$(((hash ^ byte) * 1099511628211))
  done
  printf '%016x' "$hash"
}
check "the built-in list of a session" "$(q "$cdb" "SELECT word_list, word_list_hash FROM session")" "incorporato|"
words=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/examples/parole/animali.txt
wdb=$work/parole.sqlite
"$tool" --words "$words" --pupil Anna --records "$wdb" "$work/pick.replay" >/dev/null 2>&1
check "a word file's session" "$(q "$wdb" "SELECT word_list, word_list_hash FROM session")" \
  "animali.txt|$(fnv1a64 "$words")"

# --- nothing named: nothing opened, nothing created ----------------------
"$tool" "$work/lesson.replay" >/dev/null 2>&1
check "files made with no pupil named" "$(find "$work/xdg" "$work/home" 2>/dev/null | wc -l)" 0
# The default file, with a pupil named.
"$tool" --pupil Anna "$work/pick.replay" >/dev/null 2>&1
check "the default records file" "$(q "$work/xdg/tirlo/registro.sqlite" "SELECT pupil FROM session")" "Anna"
check "the default folder's mode" "$(stat -c %a "$work/xdg/tirlo")" 700

# --- a file that is no records file, or a newer one -----------------------
printf 'Elenco della spesa\n' >"$work/spesa.txt"
sqlite3 "$work/other.sqlite" "CREATE TABLE t (x); INSERT INTO t VALUES (1);"
cp "$db" "$work/newer.sqlite"
sqlite3 "$work/newer.sqlite" "PRAGMA user_version = 99"
for refused in spesa.txt other.sqlite newer.sqlite; do
  for how in "--pupil Anna" "--class $work/classe.txt"; do
    before=$(md5sum <"$work/$refused")
    # shellcheck disable=SC2086
    "$tool" $how --records "$work/$refused" "$work/pick.replay" >"$work/out" 2>"$work/err"
    check "exit code for $refused ($how)" "$?" 1
    check "message naming $refused ($how)" "$(grep -c "$work/$refused" "$work/err")" 1
    check "$refused unchanged ($how)" "$(md5sum <"$work/$refused")" "$before"
    check "output for $refused ($how)" "$(cat "$work/out")" ""
  done
done

# --- bad names and class files: a message and exit 2 ----------------------
printf 'Anna\nR2-D2\n' >"$work/bad_class.txt"
seq -f 'Alunno %g' 37 | tr 0-9 A-J >"$work/big_class.txt"
while IFS='|' read -r args want; do
  # shellcheck disable=SC2086
  "$tool" $args "$work/pick.replay" >/dev/null 2>"$work/err"
  check "exit code of '$args'" "$?" 2
  check "message of '$args'" "$(grep -c -- "$want" "$work/err")" 1
done <<CASES
--pupil Anna<3|--pupil
--pupil=|--pupil
--class $work/bad_class.txt|'--class'
--class $work/big_class.txt|'--class'
--class $work/missing.txt|cannot read
--class $work|cannot read .*: is a folder
--class /dev/zero|cannot read .*: not a regular file
--records=|--records
CASES

exit $fail
