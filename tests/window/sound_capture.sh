#!/usr/bin/env bash
# The VGA window build under a virtual X display, its sound captured through
# SDL's disk audio driver. Keys are typed as a user types them: past the two
# title screens, F7 to switch the sound on, F3 to practise by copying, then
# right and wrong letters up to the end of the word and its melody. The
# captured samples must hold the sounds the replay tool logs for the same
# keys, each where the schedule puts it: no gap, no tone late, no sample
# beyond the voice's amplitude. Twice the test waits until the program has
# let its sound device go, as it does after a short silence (its sound
# thread gone), and the next key's sounds must come whole all the same.
#
#   sound_capture.sh FRVGA REPLAY CAPTURE_CHECK WINDOW_PROBE
# FRVGA is empty when the window build is off: the test is skipped.
set -uo pipefail

frvga=${1:-}
replay=$2
check=$3
probe=${4:-}
[ -n "$frvga" ] || { echo "the window build is off"; exit 77; }

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/display.sh"
scratch_folder tirlo-sound-capture
rate=48000

# The keys: the key xdotool types, then the same key as a replay script
# line. "-" types nothing in the window: the replay needs an input point of
# its own there (the read that a menu screen interrupted). "rest" waits
# until the sound device has been let go.
steps=(
    "Return|key Enter"       # picture screen
    "Return|key Enter"       # title screen
    "F7|key F7"              # sound on: two beeps
    "rest|wait 5"
    "F3|key F3"              # phase settings
    "Return|key Enter"       # first phase 4
    "Return|key Enter"       # 5, dragging the last along, with a beep
    "Return|key Enter"       # back to 1
    "space|key Space"        # last phase 4
    "space|key Space"
    "space|key Space"
    "space|key Space"        # copy phase alone
    "Escape|key Esc"
    "s|type s"               # confirmed: the word starts again
    "-|wait 0"
    "u|type u"               # right
    "x|type x"               # wrong
    "v|type v"               # right
    "4|type 4"               # wrong
    "rest|wait 5"
    "z|type z"               # wrong again
    "a|type a"               # right: the word ends, its melody plays
)

# What the replay tool logs for the same keys: one group of sounds per key.
{
    for step in "${steps[@]}"; do
        echo "${step#*|}"
        echo "sounds"
    done
    # The melody plays out and the next word waits for its first key.
    echo "wait 60"
    echo "sounds"
} >"$work/keys.replay"
"$replay" "$work/keys.replay" >"$work/replay.out" 2>&1 || {
    echo "the replay tool failed"; cat "$work/replay.out"; exit 1; }
# Sounds lists follow the key whose sounds they are; the sounds of a key
# line are listed after the next one.
awk '
    /^sounds [0-9]+$/ { n = $2; group++; next }
    n > 0 { print group " " $0; n--; next }
' "$work/replay.out" >"$work/sounds.txt"

start_display
cd "$work" || exit 1
start_program

samples() { "$check" samples "$work/capture.raw"; }
alive() { kill -0 "$app_pid" 2>/dev/null; }
# sounded_or_ended FROM SECONDS: the sound from FROM has played out, or the
# program has ended and none will come.
sounded_or_ended() {
    "$check" sound-end "$work/capture.raw" "$rate" "$1" "$2" 0.4 || ! alive
}

# How long the sounds of the given steps (counted from 1) sound, from the
# first to the end of the last one that is not silence.
expected_seconds() {
    awk -v groups=" $* " '
        index(groups, " " $1 " ") == 0 { next }
        $2 == "beep" { s += 0.25; end = s }
        $2 == "tone" { s += $4 / 18.2; if ($3 >= 20 && $3 <= 20000) end = s }
        END { printf "%.4f\n", end + 0 }' "$work/sounds.txt"
}

step_number=0
for step in "${steps[@]}"; do
    step_number=$((step_number + 1))
    key=${step%%|*}
    [ "$key" = "-" ] && continue
    if [ "$key" = rest ]; then
        poll_until 60 no_other_thread ||
            { echo "step $step_number: the sound device was never let go ($(other_threads) threads besides the program's)"; exit 1; }
        echo "step $step_number: the sound device let go"
        continue
    fi
    from=$(samples)
    waits=$(key_waits)
    previous=$hash
    xdotool key --clearmodifiers "$key"
    # The last key's sounds end with the melody, which the replay lists
    # after the final wait.
    if [ "$step_number" -eq "${#steps[@]}" ]; then
        seconds=$(expected_seconds "$step_number" $((step_number + 1)))
    else
        seconds=$(expected_seconds "$step_number")
    fi
    if awk -v s="$seconds" 'BEGIN { exit !(s > 0) }'; then
        # The key's sounds have played out and silence follows.
        poll_until 120 sounded_or_ended "$from" "$seconds" ||
            { echo "step $step_number ($key): its sound never ended"; exit 1; }
        alive || { echo "step $step_number ($key): the program ended"; program_errors; exit 1; }
    fi
    # The program waits for the next key, the key's screen finished: a key
    # typed before would be thrown away.
    wait_until_waiting "$waits" ||
        { echo "step $step_number ($key): the program never waited again"; exit 1; }
    hash=$("$probe" hash "$window")
    # A silent key changes the screen.
    if ! awk -v s="$seconds" 'BEGIN { exit !(s > 0) }' && [ "$hash" = "$previous" ]; then
        echo "step $step_number ($key): the window did not change"
        exit 1
    fi
done

# F10, then keys until the farewell screen takes one and the program ends
# (a key typed while the farewell is being drawn is thrown away).
xdotool key F10
for _ in $(seq 120); do
    ours "$app_pid" || break
    sleep 0.5
    xdotool key Return 2>/dev/null
done
wait_for_exit "$app_pid" 60
status=$?
app_pid=""
[ "$status" -eq 0 ] || { echo "the program ended with $status"; program_errors; exit 1; }

# The expected groups: one per key that sounds, the last with its melody.
awk -v last="${#steps[@]}" '
    { g = ($1 > last) ? last : $1 }
    g != prev { print "group"; prev = g }
    { $1 = ""; sub(/^ /, ""); print }
' "$work/sounds.txt" >"$work/expected.txt"
echo "expected: $(grep -c group "$work/expected.txt") groups, $(grep -vc group "$work/expected.txt") sounds"
"$check" check "$work/capture.raw" "$rate" "$work/expected.txt"
exit $?
