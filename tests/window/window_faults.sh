#!/usr/bin/env bash
# The VGA window build when things go wrong, under a virtual X display:
#
#   close         the window closed from outside, destroyed as a desktop
#                 may do and asked to close as its close button does, in
#                 the end-of-word melody, on a menu screen, on menu screens
#                 opened one over another, on the farewell screen and at
#                 rest, its sound device let go: exit status 0 and nothing
#                 on standard error;
#   no-sound      no sound device, with SDL's own choice of driver and with
#                 a driver that does not exist: one line on standard error,
#                 no sound thread, F7 and the melody neither block nor
#                 hurry (the silent melody lasts as long as its tones), and
#                 F10 and a key end the program with 0;
#   display-gone  the X server stopped under the program while it waits
#                 and in a melody: the program's own line, exit status 1;
#                 the line in Italian under an Italian locale;
#   records       a pupil's lesson (--pupil) with the window closed in the
#                 melody of the word just finished: the word is in the
#                 records file, finished, and the session has its end; and
#                 a lesson left waiting for a key a long while, nothing due,
#                 ended by SIGTERM: exit status 143, the word in progress
#                 kept as cut short and the session ended.
#
# Every run must end of itself; the limit for that is generous.
#
#   window_faults.sh FRVGA WINDOW_PROBE CAPTURE_CHECK REPLAY close|no-sound|display-gone|records
# FRVGA is empty when the window build is off: the test is skipped. A build
# with the sanitizers runs with the system libraries' leaks suppressed
# (lsan.supp).
set -uo pipefail

frvga=${1:-}
probe=${2:-}
check=${3:-}
replay=${4:-}
group=${5:-}
[ -n "$frvga" ] || { echo "the window build is off"; exit 77; }
case "$group" in
close | no-sound | display-gone | records) ;;
*) echo "usage: $0 FRVGA WINDOW_PROBE CAPTURE_CHECK REPLAY close|no-sound|display-gone|records"; exit 2 ;;
esac

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/display.sh"
scratch_folder
rate=48000
silent_line="tirlo: no sound device; running silent"
gone_line="tirlo: the display has gone away"
gone_line_italian="tirlo: lo schermo grafico non c'è più"

# key KEY: types it and waits until the program waits again, its screen
# changed by the key.
key() {
    local previous=$hash
    type_key "$1" || { fail "the program never waited again after $1"; return; }
    [ "$hash" != "$previous" ] || fail "the screen did not change after $1"
}

# The keys that lead to the end of a word: past the title screens, the
# sound switched on, the copy phase alone chosen on F3, and the word's
# letters but its last, "a", which ends it and starts its melody.
to_last_letter() {
    local k
    for k in Return Return F7 F3 Return Return Return space space space space Escape s u v; do
        key "$k"
    done
}

# The melody's length in seconds, from the replay tool's sound log of the
# same keys.
melody_seconds() {
    printf '%s\n' "key Enter" "key Enter" "key F7" "key F3" "key Enter" "key Enter" \
        "key Enter" "key Space" "key Space" "key Space" "key Space" "key Esc" "type s" \
        "wait 0" "type u" "type v" "wait 0" "sounds" "type a" "wait 60" "sounds" \
        >"$work/melody.replay"
    "$replay" "$work/melody.replay" | awk '
        /^sounds/ { group++; s = 0; next }
        group == 2 && $1 == "beep" { s += 0.25 }
        group == 2 && $1 == "tone" { s += $3 / 18.2 }
        END { printf "%.4f\n", s }'
}
melody=$(melody_seconds)
awk -v s="$melody" 'BEGIN { exit !(s > 0.5) }' || { echo "no melody in the replay ($melody s)"; exit 1; }

# start_melody: types the word's last letter and waits until its melody is
# heard in the capture.
start_melody() {
    melody_from=$("$check" samples "$work/capture.raw")
    xdotool key --clearmodifiers a
    poll_until 60 "$check" sound-end "$work/capture.raw" "$rate" "$melody_from" 0.05 0 ||
        fail "the melody was never heard"
}

# melody_cut WHAT: whether the program ended before its melody did: the
# capture ends within the melody's length from its first sound.
melody_cut() {
    local first total
    first=$("$check" sound-end "$work/capture.raw" "$rate" "$melody_from" 0 0 | awk '{ print $2 }')
    total=$("$check" samples "$work/capture.raw")
    if awk -v a="$first" -v b="$total" -v r="$rate" -v m="$melody" 'BEGIN { exit !((b - a) / r < m) }'; then
        pass "$1: ended inside the melody"
    else
        echo "note: $1: the melody was over before the program ended (a busy machine); the case was not tried"
    fi
}

# ended_with STATUS STDERR WHAT: the program ends by itself with that status
# and exactly that on standard error (empty for nothing), its timing lines
# aside.
ended_with() {
    wait_for_exit "$app_pid" 60
    local status=$?
    app_pid=""
    if [ "$status" -eq 124 ]; then
        fail "$3: still running a minute later"
    elif [ "$status" -eq "$1" ]; then
        pass "$3: exit status $status"
    else
        fail "$3: exit status $status, not $1"
    fi
    if [ "$(program_errors)" = "$2" ]; then
        pass "$3: standard error as expected"
    else
        fail "$3: standard error:"
        program_errors
    fi
}

start_display
cd "$work" || exit 1

case "$group" in
close)
    # Each screen with each way of closing: xdotool's windowclose destroys
    # the window, the probe's close asks it to close (WM_DELETE_WINDOW).
    # At rest the program waits on the first word's screen, its sound device
    # let go; closed there, the window is gone by the time the program lets
    # the display go, and whether the server has read the event the program
    # sent itself when the close came is the server's to decide, which a
    # busy one decides either way: that case is tried three times.
    for how in destroy ask; do
        for where in melody menu nested farewell rest rest rest; do
            start_program
            case "$where" in
            melody) to_last_letter; start_melody ;;
            menu) key Return; key Return; key F6 ;;
            nested) key Return; key Return; key F2; key F5; key F1; key F4 ;;
            farewell) key Return; key Return; key F10 ;;
            rest)
                key Return; key Return
                poll_until 60 grep -q "^${timing_line}sound device let go" "$work/stderr.txt" ||
                    fail "the sound device was never let go"
                ;;
            esac
            if [ "$how" = destroy ]; then xdotool windowclose "$window"; else "$probe" close "$window"; fi
            if [ "$where" = rest ]; then at="at rest"; else at="in the $where"; fi
            ended_with 0 "" "window closed ($how) $at"
            [ "$where" = melody ] && melody_cut "window closed ($how)"
        done
    done
    ;;
no-sound)
    # SDL's own choice of driver finds nothing on a machine without sound;
    # its servers and devices are pointed nowhere for a machine that has
    # some. Past the failed open both ways are the same silent program, so
    # the melody is played in the second only.
    for driver in default nonexistent; do
        if [ "$driver" = default ]; then
            start_program -u SDL_AUDIODRIVER PULSE_SERVER="unix:$work/no-such-server" \
                PIPEWIRE_REMOTE=tirlo-no-such-remote AUDIODEV="$work/no-such-device"
        else
            start_program SDL_AUDIODRIVER=nonexistent
        fi
        # A thread of a driver that failed to open may take a moment to go:
        # it is waited for, a minute at most.
        if poll_until 60 no_other_thread; then
            pass "$driver driver: no thread but the program's"
        else
            fail "$driver driver: $(other_threads) threads besides the program's"
        fi
        if [ "$driver" = default ]; then
            key Return; key Return; key F7; key F7
        else
            to_last_letter
            # The silent melody keeps its tones' time: the program waits for
            # the next word's first key no sooner than the melody's end after
            # the last letter, less what a tone wait hands back early. A busy
            # machine only makes it later.
            before=$(key_waits)
            start=$(date +%s.%N)
            xdotool key --clearmodifiers a
            if wait_until_waiting "$before"; then
                took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f\n", b - a }')
                hash=$("$probe" hash "$window")
                if awk -v t="$took" -v m="$melody" 'BEGIN { exit !(t >= m - 0.1) }'; then
                    pass "$driver driver: the silent melody took its time ($took s, the melody $melody s)"
                else
                    fail "$driver driver: the next word waited for its key $took s after the last letter; the melody lasts $melody s"
                fi
            else
                fail "$driver driver: the next word never waited for its key"
            fi
            key F8
        fi
        # F10, then keys until the farewell screen takes one.
        xdotool key --clearmodifiers F10
        for _ in $(seq 300); do
            ours "$app_pid" || break
            sleep 0.2
            xdotool key --clearmodifiers Return 2>/dev/null
        done
        ended_with 0 "$silent_line" "$driver driver: the sound switched on and off, F10 and a key"
    done
    ;;
display-gone)
    # The line in Italian too, under an Italian locale.
    for where in wait melody italian; do
        line=$gone_line what="display gone in the $where"
        if [ "$where" = italian ]; then
            start_program LANG=it_IT.UTF-8 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/capture.pipe"
            line=$gone_line_italian what="display gone in the wait, in Italian"
        else
            start_program
        fi
        case "$where" in
        wait | italian) key Return; key Return ;;
        melody) to_last_letter; start_melody ;;
        esac
        stop_display
        ended_with 1 "$line" "$what"
        [ "$where" = melody ] && melody_cut "display gone"
        start_display
    done
    ;;
records)
    command -v sqlite3 >/dev/null || { echo "sqlite3 is missing (Debian package sqlite3)"; exit 1; }
    # The program with its pupil, started as start_program starts it.
    printf '#!/bin/sh\nexec "%s" --pupil "Anna Rossi" --records "%s" "$@"\n' "$frvga" "$work/registro.sqlite" \
        >"$work/frvga-pupil"
    chmod +x "$work/frvga-pupil"
    frvga=$work/frvga-pupil
    words() { sqlite3 -batch "$work/registro.sqlite" "SELECT text, finished, right_keys FROM word"; }
    finished_word() { [ "$(words 2>/dev/null)" = "UVA|1|3" ]; }
    start_program
    to_last_letter
    start_melody
    # The word is in the file as its melody begins, before the window goes.
    poll_until 60 finished_word && pass "the word finished is recorded before its melody" ||
        fail "no finished word in the records during the melody: '$(words)'"
    "$probe" close "$window"
    ended_with 0 "" "a pupil's window closed in the melody"
    [ "$(words)" = "UVA|1|3" ] && pass "the word finished is recorded once" ||
        fail "the words recorded: '$(words)', not 'UVA|1|3'"
    ended=$(sqlite3 -batch "$work/registro.sqlite" "SELECT pupil, ended IS NOT NULL FROM session")
    [ "$ended" = "Anna Rossi|1" ] && pass "the session has its end" || fail "the session: '$ended'"

    # A lesson left waiting for a key, its sound device let go, nothing due
    # that would wake it: SDL's wait takes itself up again after a signal,
    # and only the program can end it there. The test waits until the main
    # thread has slept five seconds on end, as it does once the device is let
    # go, so that no wakeup of its own is near.
    rm -f "$work/registro.sqlite"
    start_program
    to_last_letter
    main_switches() { awk '/ctxt_switches/ { s += $2 } END { print s }' "/proc/$app_pid/task/$app_pid/status"; }
    asleep_for() {
        local last now still=0
        last=$(main_switches) || return 1
        for _ in $(seq 900); do
            sleep 0.1
            now=$(main_switches) || return 1
            if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0; last=$now; fi
            [ "$still" -ge $(($1 * 10)) ] && return 0
        done
        return 1
    }
    asleep_for 5 || echo "note: the program never slept five seconds on end; the signal comes all the same"
    kill -TERM "$app_pid"
    ended_with 143 "" "a pupil's lesson waiting for a key, ended by SIGTERM"
    [ "$(words)" = "UVA|0|2" ] && pass "SIGTERM in a key wait: the word in progress kept, cut short" ||
        fail "SIGTERM in a key wait: the words recorded: '$(words)', not 'UVA|0|2'"
    ended=$(sqlite3 -batch "$work/registro.sqlite" "SELECT pupil, ended IS NOT NULL FROM session")
    [ "$ended" = "Anna Rossi|1" ] && pass "SIGTERM in a key wait: the session has its end" ||
        fail "SIGTERM in a key wait: the session: '$ended'"
    ;;
esac

echo "$failures failures"
[ "$failures" -eq 0 ]
