#!/usr/bin/env bash
# frvga reads the lesson's setup from $XDG_CONFIG_HOME/tirlo/tirlo.conf, on a
# virtual X display. A faulty file: the line named, exit 2, no window. A
# file that locks the lesson: past the title screens F2, F5 and F10 change
# nothing on the screen and do not end the program, which ends when its
# window is closed. The same keys with no file: F2 opens the main menu.
#
#   config_file.sh FRVGA WINDOW_PROBE
# FRVGA is empty when the window build is off: the test is skipped.
set -uo pipefail

frvga=${1:-}
probe=${2:-}
[ -n "$frvga" ] || { echo "the window build is off"; exit 77; }

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/display.sh"
scratch_folder tirlo-config-file
start_display
cd "$work" || exit 1
mkdir -p "$work/faulty/tirlo" "$work/locked/tirlo" "$work/none"
printf 'lock = on\nphases = 6-7\n' >"$work/faulty/tirlo/tirlo.conf"
printf '# the lesson of the second class\n\n  lock = on\nsound = off\n' >"$work/locked/tirlo/tirlo.conf"
audio=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/capture.pipe")

# The faulty file: refused before any window opens.
timeout 60 env "${audio[@]}" XDG_CONFIG_HOME="$work/faulty" "$frvga" >"$work/stdout.txt" 2>"$work/stderr.txt"
status=$?
want="frvga: $work/faulty/tirlo/tirlo.conf:2: bad value '6-7' for 'phases'"
if [ "$status" -ne 2 ] || ! grep -qF -- "$want" "$work/stderr.txt"; then
    echo "faulty file: exit $status, standard error: $(head -c 400 "$work/stderr.txt")"
    exit 1
fi
echo "faulty file: exit 2 and its line named"

# past_title_screens WHAT: the two keys of the picture and title screens,
# each waited for until the program waits again, its screen changed; the
# first word's screen is then shown, its picture in $hash.
past_title_screens() {
    local key previous
    for key in Return Return; do
        previous=$hash
        type_key "$key" || { echo "$1: the program never waited again after $key"; exit 1; }
        [ "$hash" != "$previous" ] || { echo "$1: $key changed nothing"; exit 1; }
    done
}

# No file: F2 opens the main menu.
start_program "${audio[@]}" XDG_CONFIG_HOME="$work/none"
past_title_screens "no file"
previous=$hash
type_key F2 || { echo "no file: the program never waited again after F2"; exit 1; }
[ "$hash" != "$previous" ] || { echo "no file: F2 changed nothing"; exit 1; }
"$probe" close "$window"
wait_for_exit "$app_pid" 60
status=$?
app_pid=""
[ "$status" -eq 0 ] || { echo "no file: the program ended with $status"; program_errors; exit 1; }
echo "no file: F2 opened the main menu"

# Locked by the file: the keys change nothing, the window's close ends it.
# A key the lock drops draws nothing, so nothing says when it has been
# taken: the window is then hidden and shown again, and its repaint, which
# the program draws only once it has taken every key typed before, is the
# event waited for (the keys and the window's events come to the program
# in the order they happened). The screen must be the one before the keys.
start_program "${audio[@]}" XDG_CONFIG_HOME="$work/locked"
past_title_screens "locked"
before=$(key_waits)
for key in F2 F5 F10; do
    xdotool key --clearmodifiers "$key"
done
xdotool windowunmap --sync "$window"
xdotool windowmap --sync "$window"
wait_until_waiting "$before" || { echo "locked: the program never drew its window again"; program_errors; exit 1; }
now=$("$probe" hash "$window")
[ "$now" = "$hash" ] || { echo "locked: F2, F5 or F10 changed the screen"; exit 1; }
ours "$app_pid" || { echo "locked: F2, F5 or F10 ended the program"; exit 1; }
"$probe" close "$window"
wait_for_exit "$app_pid" 60
status=$?
app_pid=""
[ "$status" -eq 0 ] || { echo "locked: the program ended with $status"; program_errors; exit 1; }
echo "locked: F2, F5 and F10 changed nothing; the window's close ended it"
