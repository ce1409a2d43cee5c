#!/usr/bin/env bash
# A key held down in the window is one key, on a virtual X display whose
# server repeats a key held down (xdotool keydown, a second and a half,
# keyup: some twenty repeats). A pupil's records tell what reached the
# program: a wrong letter held on the word is one wrong key; a name's key
# held on the class screen picks the name, and S held on the question
# "VA BENE? (S/N)" after the phases answers it, and neither leaves a wrong
# key on the word that follows.
#
#   held_keys.sh FRVGA WINDOW_PROBE
# FRVGA is empty when the window build is off: the test is skipped.
set -uo pipefail

frvga=${1:-}
probe=${2:-}
[ -n "$frvga" ] || { echo "the window build is off"; exit 77; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing (Debian package sqlite3)"; exit 1; }
command -v xset >/dev/null || { echo "xset is missing (Debian package x11-xserver-utils)"; exit 1; }

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/display.sh"
scratch_folder tirlo-held-keys

start_display
cd "$work" || exit 1
# The server's auto-repeat as a desktop has it: after 500 ms, 30 a second.
xset r on
xset r rate 500 30
mkdir -p "$work/config"
printf 'Anna\nBruno\nChiara\n' >"$work/2A.txt"

# key KEY: types it and waits for the screen to change and settle.
key() {
    xdotool key --clearmodifiers "$1"
    hash=$("$probe" settle "$window" "$hash" 60000 300) || fail "the screen did not change after $1"
}

# hold KEY: holds it down a second and a half, lets it go and waits for
# the screen to settle (a wrong key leaves it as it was).
hold() {
    xdotool keydown "$1"
    sleep 1.5
    xdotool keyup "$1"
    hash=$("$probe" settle "$window" - 60000 300) || fail "the screen did not settle after $1 held"
}

# lesson NAME OPTION...: the program started with these options, the
# copy phase alone (the word is typed whole: U V A) and its records in
# $work/NAME.sqlite.
lesson() {
    local name=$1
    shift
    records=$work/$name.sqlite
    printf '#!/bin/sh\nexec "%s" --phases 1-1 --records "%s"' "$frvga" "$records" >"$work/frvga-$name"
    printf ' "%s"' "$@" >>"$work/frvga-$name"
    printf ' "$@"\n' >>"$work/frvga-$name"
    chmod +x "$work/frvga-$name"
    frvga_here=$frvga
    frvga=$work/frvga-$name
    start_program SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
    frvga=$frvga_here
}

# The word and its keys as recorded: "text|right|wrong|finished".
words() { sqlite3 -batch "$records" "SELECT text, right_keys, wrong_keys, finished FROM word" 2>/dev/null; }
word_is() { [ "$(words)" = "$1" ]; }
pupil() { sqlite3 -batch "$records" "SELECT pupil FROM session" 2>/dev/null; }

# finish WHAT WANT: types the word, waits for it in the records and ends
# the program by closing its window.
finish() {
    key u
    key v
    key a
    if poll_until 30 word_is "$2"; then pass "$1: the word recorded as $2"; else fail "$1: the word recorded as '$(words)', not '$2'"; fi
    "$probe" close "$window"
    wait_for_exit "$app_pid" 60 || fail "$1: the program did not end when its window was closed"
    app_pid=""
}

# A wrong letter held down on the word: one wrong key.
lesson word --pupil Anna
key Return
key Return
hold z
finish "z held on the word" "UVA|3|1|1"

# A name's key held on the class screen: the name, and nothing on the word.
lesson class --class "$work/2A.txt"
key Return
key Return
hold 2
finish "2 held on the class screen" "UVA|3|0|1"
[ "$(pupil)" = "Bruno" ] && pass "2 held on the class screen: Bruno's lesson" || fail "the lesson recorded for '$(pupil)', not Bruno"

# S held on the question after the phases: yes, and nothing on the word.
lesson question --pupil Anna
key Return
key Return
key F3
key Escape
hold s
finish "S held on VA BENE? (S/N)" "UVA|3|0|1"

echo "$failures failures"
[ "$failures" -eq 0 ]
