#!/usr/bin/env bash
# A storm of random keys and window sizes on the VGA window build under a
# virtual X display: letters, digits and signs, accented letters typed as
# text, Enter, Esc, Backspace, the space bar, arrows, F1 to F9, Alt+Enter,
# bursts of many keys at once, pauses, and the window resized to random
# sizes from a few pixels to thousands. The program must live through it
# and then end with F10 and a key, exit status 0, with nothing on standard
# error: no sanitizer report, no X error, no message.
#
#   storm.sh [--seconds S] [--seed N] FRVGA WINDOW_PROBE
#
# Two minutes by default. Build FRVGA with the sanitizers for the full
# check (see "When things go wrong" in the README); the system libraries'
# leaks are suppressed with lsan.supp beside this script. The seed picks the
# storm (by default one from the clock, printed); the program's timing
# makes each run its own all the same. A failed run keeps its folder, with
# the storm's log, in ${TMPDIR:-/tmp}/tirlo-storm.
set -uo pipefail

seconds=120
seed=$(( $(date +%s) % 32768 ))
while [ $# -gt 0 ]; do
    case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) break ;;
    esac
done
frvga=${1:-}
probe=${2:-}
[ -n "$frvga" ] || { echo "the window build is off"; exit 77; }
[ -n "$probe" ] || { echo "usage: $0 [--seconds S] [--seed N] FRVGA WINDOW_PROBE"; exit 2; }

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/display.sh"
scratch_folder tirlo-storm
RANDOM=$seed

# The keys, as xdotool names them.
plain=(a b c d e f g h i j k l m n o p q r s t u v w x y z A B C D E F G H I J K L M N O P Q R S T U V W X Y Z
    0 1 2 3 4 5 6 7 8 9 space comma period minus plus apostrophe slash question exclam)
control=(Return Escape BackSpace Up Down Left Right space)
function_keys=(F1 F2 F3 F4 F5 F6 F7 F8 F9)
accented=(à è é ì ò ù À È É Ì Ò Ù a e i o u)
pick() { local -n list=$1; echo "${list[RANDOM % ${#list[@]}]}"; }

# A key of any kind, the function keys and the controls less often than
# the letters they come between.
any_key() {
    case $((RANDOM % 10)) in
    0 | 1) pick control ;;
    2) pick function_keys ;;
    *) pick plain ;;
    esac
}

# A size: a few pixels, an ordinary window, or thousands of pixels.
random_size() {
    case $((RANDOM % 4)) in
    0) echo "$((1 + RANDOM % 40)) $((1 + RANDOM % 40))" ;;
    1 | 2) echo "$((100 + RANDOM % 1500)) $((80 + RANDOM % 1100))" ;;
    3) echo "$((2000 + RANDOM % 3000)) $((1500 + RANDOM % 3000))" ;;
    esac
}

alive() { kill -0 "$app_pid" 2>/dev/null; }

start_display
cd "$work" || exit 1
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$frvga" >"$work/stdout.txt" 2>"$work/stderr.txt" &
app_pid=$!
window=$("$probe" find Tirlo 120000) || { echo "no window"; cat "$work/stderr.txt"; exit 1; }
"$probe" settle "$window" - 120000 300 >/dev/null || { echo "the first screen never settled"; exit 1; }
xdotool windowfocus "$window" 2>/dev/null

echo "storm: $seconds seconds, seed $seed"
keys=0
resizes=0
actions=0
deadline=$(($(date +%s) + seconds))
while [ "$(date +%s)" -lt "$deadline" ] && alive; do
    actions=$((actions + 1))
    case $((RANDOM % 20)) in
    0 | 1 | 2 | 3 | 4 | 5 | 6 | 7)
        k=$(any_key)
        echo "key $k" >>"$work/storm.log"
        xdotool key --clearmodifiers "$k" 2>>"$work/xdotool.txt"
        keys=$((keys + 1))
        ;;
    8 | 9 | 10)
        text=""
        for _ in $(seq $((1 + RANDOM % 4))); do text+=$(pick accented); done
        echo "type $text" >>"$work/storm.log"
        xdotool type --delay $((RANDOM % 20)) "$text" 2>>"$work/xdotool.txt"
        keys=$((keys + ${#text}))
        ;;
    11 | 12 | 13)
        burst=()
        for _ in $(seq $((5 + RANDOM % 30))); do burst+=("$(any_key)"); done
        echo "burst ${burst[*]}" >>"$work/storm.log"
        xdotool key --clearmodifiers --delay $((RANDOM % 10)) "${burst[@]}" 2>>"$work/xdotool.txt"
        keys=$((keys + ${#burst[@]}))
        ;;
    14 | 15 | 16)
        size=$(random_size)
        echo "size $size" >>"$work/storm.log"
        # shellcheck disable=SC2086
        xdotool windowsize "$window" $size 2>>"$work/xdotool.txt"
        resizes=$((resizes + 1))
        ;;
    17)
        echo "key alt+Return" >>"$work/storm.log"
        xdotool key alt+Return 2>>"$work/xdotool.txt"
        keys=$((keys + 1))
        ;;
    *)
        pause=$(awk -v r=$((RANDOM % 400)) 'BEGIN { printf "%.3f", r / 1000 }')
        echo "pause $pause" >>"$work/storm.log"
        sleep "$pause"
        ;;
    esac
    # Now and then the focus back on the window, as after a full screen.
    [ $((actions % 50)) -eq 0 ] && xdotool windowfocus "$window" 2>/dev/null
done

failed=0
if ! alive; then
    echo "FAIL: the program ended during the storm"
    failed=1
else
    # An ordinary size again, then F10 and keys until the farewell screen
    # takes one.
    xdotool windowsize "$window" 960 720 2>/dev/null
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key --clearmodifiers F10
    for _ in $(seq 600); do
        alive || break
        sleep 0.2
        xdotool key --clearmodifiers Return 2>/dev/null
    done
fi
wait_for_exit "$app_pid" 120
status=$?
app_pid=""
echo "storm: $actions actions, $keys keys, $resizes resizes"
if [ "$status" -ne 0 ]; then
    echo "FAIL: exit status $status"
    failed=1
fi
if [ -s "$work/stderr.txt" ]; then
    echo "FAIL: standard error:"
    head -c 20000 "$work/stderr.txt"
    failed=1
fi
[ "$failed" -eq 0 ] && echo "ok: the storm passed (seed $seed)" || echo "the storm's seed: $seed"
exit "$failed"
