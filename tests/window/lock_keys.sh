#!/usr/bin/env bash
# A locked lesson in the window: no key a child can press ends it. Ctrl+C,
# Ctrl+Q and Ctrl+\ (a terminal's interrupt and quit) and F10 are typed on
# the picture screen; the Enter typed after them still moves the picture
# screen on to the title, so they were read, and the program goes on until
# a signal from outside ends it, as a shutdown would.
#
#   lock_keys.sh FRVGA WINDOW_PROBE
# FRVGA is empty when the window build is off: the test is skipped.
set -uo pipefail

frvga=${1:-}
probe=${2:-}
[ -n "$frvga" ] || { echo "the window build is off"; exit 77; }

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/display.sh"
scratch_folder

start_display
cd "$work" || exit 1
mkdir -p "$work/config/tirlo"
echo "lock = on" >"$work/config/tirlo/tirlo.conf"

start_program XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy
picture=$hash
for keys in ctrl+c ctrl+q ctrl+backslash F10; do xdotool key --clearmodifiers "$keys"; done
# Events are taken in order: once the program waits again after the Enter,
# it has read every key before it.
if type_key Return && [ "$hash" != "$picture" ]; then
    pass "the keys after Ctrl+C, Ctrl+Q, Ctrl+\\ and F10 were read: the title screen came"
else
    fail "the picture screen never gave way"
fi
if kill -0 "$app_pid" 2>/dev/null; then pass "the locked lesson goes on"; else fail "the locked lesson ended"; fi
kill -TERM "$app_pid"
wait_for_exit "$app_pid" 60
status=$?
app_pid=""
[ "$status" -eq 143 ] && pass "a signal from outside ends it: exit status 143" || fail "exit status $status, not 143"
echo "$failures failures"
[ "$failures" -eq 0 ]
