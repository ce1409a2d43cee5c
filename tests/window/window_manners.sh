#!/usr/bin/env bash
# The VGA window build's manners under a virtual X display: the smallest
# size it asks for, its icon, the pointer hidden while keys are typed and in
# full screen and shown again when the mouse moves, a repaint on resize, a
# clean end when the window is closed or destroyed from outside, a timed
# pause that ends with no key and nothing else to wake the program, the exit
# statuses of Ctrl+C and SIGTERM, and one line alone on standard error
# without a sound device, with no sound thread left behind.
#
#   window_manners.sh FRVGA WINDOW_PROBE
# FRVGA is empty when the window build is off: the test is skipped.
set -uo pipefail

frvga=${1:-}
probe=${2:-}
[ -n "$frvga" ] || { echo "the window build is off"; exit 77; }

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/display.sh"
scratch_folder

# ended_with STATUS WHAT: the program ends with that status, quietly (its
# timing lines aside).
ended_with() {
    wait_for_exit "$app_pid" 60
    local status=$?
    app_pid=""
    if [ "$status" -eq "$1" ]; then pass "$2: exit status $status"; else fail "$2: exit status $status, not $1"; fi
    if [ -n "$(program_errors)" ]; then fail "$2: standard error: $(program_errors)"; fi
}

pointer_is() { [ "$("$probe" pointer)" = "$1" ]; }
size_is() { [ "$("$probe" size "$window")" = "$1" ]; }

start_display
cd "$work" || exit 1

# --- size limit, icon, pointer, repaint, window destroyed ---------------------
start_program
[ "$("$probe" min-size "$window")" = "320 240" ] && pass "smallest size 320 x 240" ||
    fail "smallest size: $("$probe" min-size "$window")"
"$probe" icon "$window" >/dev/null && pass "the program's icon" || fail "icon: $("$probe" icon "$window")"

xdotool mousemove --window "$window" 100 100
poll_until 60 pointer_is shown && pass "pointer shown over the window" || fail "pointer not shown"
waits=$(key_waits)
xdotool key --clearmodifiers Return     # the picture screen gives way to the title
poll_until 60 pointer_is hidden && pass "pointer hidden by a key" || fail "pointer still shown after a key"
wait_until_waiting "$waits" || fail "the title screen never waited for a key"
xdotool mousemove --window "$window" 300 200
poll_until 60 pointer_is shown && pass "pointer shown when the mouse moves" || fail "pointer hidden after moving"

# Full screen and back. Without a window manager on the display nobody
# grants the full screen; the pointer is still hidden by the key and shown
# again when the mouse moves.
full=$(xdotool getdisplaygeometry)
windowed=$("$probe" size "$window")
# Alt+Enter is a key that repaints the window: once the program waits
# again after it, it has asked for the full screen and hidden the pointer.
waits=$(key_waits)
xdotool key alt+Return
poll_until 60 pointer_is hidden && pass "pointer hidden on going full screen" ||
    fail "pointer shown on going full screen"
wait_until_waiting "$waits" || fail "the program never waited again after Alt+Enter"
if poll_until 5 size_is "$full"; then
    pass "full screen"
else
    echo "note: full screen not granted (no window manager on the display)"
fi
xdotool mousemove --window "$window" 200 150
poll_until 60 pointer_is shown && pass "pointer shown in full screen when the mouse moves" ||
    fail "pointer hidden in full screen after moving"
waits=$(key_waits)
xdotool key alt+Return
wait_until_waiting "$waits" || fail "the program never waited again after the second Alt+Enter"
poll_until 60 size_is "$windowed" || fail "full screen did not end"

hash=$("$probe" hash "$window")
xdotool windowsize "$window" 640 480
poll_until 60 size_is "640 480" || fail "the window was not resized"
"$probe" settle "$window" "$hash" 60000 300 >/dev/null && pass "repainted at the new size" ||
    fail "no repaint after a resize"

xdotool windowclose "$window"
ended_with 0 "window destroyed from outside"

# Closed as a desktop closes a window.
start_program
"$probe" close "$window"
ended_with 0 "window closed"

# --- a timed pause ends of itself --------------------------------------------
# The farewell screen pauses a second before its prompt. With no key typed
# and the sound device let go, nothing but the pause's own end can wake the
# program to show it.
start_program
type_key Return || fail "the picture screen never gave way"
type_key Return || fail "the title screen never gave way"
poll_until 60 grep -q "^${timing_line}sound device let go" "$work/stderr.txt" ||
    fail "the sound device was never let go"
type_key F10 || fail "the farewell screen never waited"
"$probe" settle "$window" "$hash" 60000 300 >/dev/null && pass "the farewell's pause ends without a key" ||
    fail "the farewell's pause never ended: no prompt without a key"
kill -TERM "$app_pid"
wait_for_exit "$app_pid" 60 >/dev/null
app_pid=""

# --- signals and Ctrl+C ------------------------------------------------------
start_program
kill -TERM "$app_pid"
ended_with 143 "SIGTERM"

# A background job of a script starts with SIGINT ignored; a program started
# from a terminal has it at its default.
start_program --default-signal=INT SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/capture.pipe"
kill -INT "$app_pid"
ended_with 130 "SIGINT"

start_program
xdotool key ctrl+c
ended_with 130 "Ctrl+C in the window"

# --- no sound device -----------------------------------------------------------
# The sound is opened before the first screen is drawn: once the program
# waits on it, its line is there, in the language of the locale (Italian
# though this system may not have the Italian locale installed). A thread
# of the driver that failed to open may take a moment to go: it is waited
# for, a minute at most.
while IFS='|' read -r locale expected; do
    start_program "$locale" SDL_AUDIODRIVER=alsa AUDIODEV=tirlo-no-such-device
    if [ "$(program_errors)" = "$expected" ]; then
        pass "without a sound device, $locale: the program's line alone"
    else
        fail "without a sound device, $locale, standard error was:"; program_errors
    fi
    poll_until 60 no_other_thread && pass "without a sound device, $locale: no thread but the program's" ||
        fail "without a sound device, $locale: $(other_threads) threads besides the program's"
    kill -TERM "$app_pid"
    wait_for_exit "$app_pid" 60 >/dev/null
    app_pid=""
done <<'CASES'
LANG=C.UTF-8|tirlo: no sound device; running silent
LANG=it_IT.UTF-8|tirlo: nessun dispositivo per i suoni: Tirlo va avanti senza suoni
CASES

echo "$failures failures"
[ "$failures" -eq 0 ]
