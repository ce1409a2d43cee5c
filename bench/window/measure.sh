#!/usr/bin/env bash
# Measurements of the window build under a virtual X display, by hand (not
# a test): peak memory, threads, main-thread wakeups a second and the
# program's share of one core in each kind of wait, frames presented a
# second while drawing, the time from a key to the last frame of the screen
# it brings, the start-up and the key-to-present times the program itself
# reports (TIRLO_TIMING), the time a SIGTERM takes to end a key wait the
# program has slept in a while, and what reaches standard error without a
# sound device.
#
#   bench/window/measure.sh [--load | --one-core] [FRVGA]
#
# --load runs stress-ng on every core meanwhile; --one-core puts the display
# server, the program and two stress-ng workers on the first core, a small
# busy machine. FRVGA defaults to build/frvga (the build of the README's
# commands); the helpers come from the same build folder (the window tests)
# and its bench-window/ (built here).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/load.sh"
load_option "${1:-}" && shift
frvga=$(realpath "${1:-$root/build/frvga}")
build=$(dirname "$frvga")
probe=$build/tests/window/window_probe
replay=$build/frvga-replay
cmake -S "$here" -B "$build/bench-window" >/dev/null && cmake --build "$build/bench-window" >/dev/null ||
    { echo "cannot build frame_watch (libxdamage-dev, libxtst-dev)"; exit 1; }
watch=$build/bench-window/frame_watch

source "$root/tests/window/display.sh"
scratch_folder
pin_display
start_display
cd "$work" || exit 1
cp "$(dirname "$frvga")/1.pic" . 2>/dev/null

start_load
echo "load: $(load_name)"

# Context switches of the program's main thread, and of all its threads
# (the sound device's included): each is a wakeup.
switches() {
    awk '/ctxt_switches/ { s += $2 } END { print s }' "/proc/$app_pid/task/$app_pid/status"
}
all_switches() {
    cat /proc/"$app_pid"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { s += $2 } END { print s }'
}
# Processor time in clock ticks: of the whole program (every thread, the
# sound device's included) and of its main thread.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$app_pid/stat"
}
main_ticks() {
    awk '{ print $14 + $15 }' "/proc/$app_pid/task/$app_pid/stat"
}
share() {  # share TICKS-BEFORE TICKS-AFTER SECONDS: % of one core
    awk -v c="$1" -v d="$2" -v s="$3" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", (d - c) * 100 / hz / s }'
}
wakeups() {  # wakeups WHAT: wakeups a second and CPU share over 30 seconds
    local a b c d e f g h
    # At rest: the program lets its sound device go 2 s after the last
    # tone, waking for it then.
    sleep 4
    a=$(switches); c=$(cpu_ticks); e=$(main_ticks); g=$(all_switches)
    sleep 30
    b=$(switches); d=$(cpu_ticks); f=$(main_ticks); h=$(all_switches)
    echo "wakeups a second, $1: $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", (b - a) / 30 }')" \
        "(all threads $(awk -v a="$g" -v b="$h" 'BEGIN { printf "%.2f", (b - a) / 30 }')," \
        "threads $(awk '/^Threads:/ { print $2 }' "/proc/$app_pid/status"))," \
        "CPU $(share "$c" "$d" 30) % of one core (main thread $(share "$e" "$f" 30) %)"
}
key() {  # key KEYSYM [NAME [QUIET_MS]]: types it, waits for the window to settle
    xdotool key --clearmodifiers "$1"
    hash=$("$probe" settle "$window" "$hash" 60000 "${3:-500}")
    timed "${2:-$1}"
}
# timed KEYSYM: the program's timing of the key just typed, kept with its
# name: a letter typed in the exercise or a key that brings a screen.
timed_lines=0
timed() {
    local lines
    lines=$(grep -c '^tirlo timing: key to' "$work/timing.txt")
    [ "$lines" -gt "$timed_lines" ] &&
        grep '^tirlo timing: key to' "$work/timing.txt" | sed -n "${lines}p" | sed "s/^/$1 /" >>"$work/keys.txt"
    timed_lines=$lines
}

launched=$(date +%s.%N)
TIRLO_TIMING=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "${pin[@]}" "$frvga" >/dev/null 2>"$work/timing.txt" &
app_pid=$!
window=$("$probe" find Tirlo 60000) || { echo "no window"; exit 1; }
xdotool windowfocus "$window"
# The pointer out of the window: hiding it would count as a frame.
xdotool mousemove 0 0
hash=$("$probe" settle "$window" - 60000 500)
wakeups "picture screen (waitSeconds)"

line=$("$watch" "$window" Return 1500 60000)
echo "title screen after its key: $line"
hash=$("$probe" settle "$window" - 60000 500)
timed title
wakeups "title screen (waitSeconds)"

key Return
wakeups "exercise (shared key wait)"

# Copy phase alone, then the word: the last letter brings the end-of-word
# screen (the sound stays off: its melody is two quiet seconds).
for k in F3 Return Return Return space space space space Escape; do key "$k"; done
key s answer
key u
key v
line=$("$watch" "$window" a 1500 60000)
echo "end-of-word screen after the last letter: $line"
"$probe" settle "$window" - 60000 500 >/dev/null
timed end-of-word

# More words typed right, each letter timed: the words come from the replay
# tool, given the same keys. The last letter of each brings the end-of-word
# screen and its two quiet seconds before the next word.
script=$work/keys.replay
printf '%s\n' "key Enter" "key Enter" "key F3" "key Enter" "key Enter" "key Enter" \
    "key Space" "key Space" "key Space" "key Space" "key Esc" "type s" "type u" "type v" \
    "type a" "wait 60" >"$script"
for _ in 1 2 3 4 5 6 7 8; do
    word=$( (cat "$script"; echo state) | "$replay" /dev/stdin |
        sed -n 's/^currentWord "\(.*\)"$/\1/p' | tail -1)
    case "$word" in
    *[!A-Z]* | "") echo "(the letters stop at the word \"$word\")"; break ;;
    esac
    for ((i = 0; i < ${#word}; i++)); do
        c=$(tr 'A-Z' 'a-z' <<<"${word:i:1}")
        if [ "$i" -lt $((${#word} - 1)) ]; then key "$c"; else key "$c" end-of-word 3000; fi
        echo "type $c" >>"$script"
    done
    echo "wait 60" >>"$script"
done

echo "threads: $(awk '/^Threads:/ { print $2 }' "/proc/$app_pid/status")"
echo "peak resident memory: $(awk '/^VmHWM:/ { printf "%.1f MiB", $2 / 1024 }' "/proc/$app_pid/status")"
# Start-up: from the launch to the backend's start (loading the program and
# its libraries), then to the first finished screen, as the program reports.
awk -v launched="$launched" '
    /^tirlo timing: start at/ { exec_ms = ($5 - launched) * 1000 }
    /^tirlo timing: first frame/ { first = $5 }
    /^tirlo timing: first screen finished/ { screen = $6 }
    END { printf "start-up: %.1f ms to the backend, first frame %.1f ms, first screen finished %.1f ms after the launch\n",
          exec_ms, exec_ms + first, exec_ms + screen }' "$work/timing.txt"
# Key to present, as the program timed them: the letters typed in the
# exercise, and the other keys (a title page, a menu screen, the end of a word).
awk '{ kind = ($1 ~ /^[a-z]$/) ? "letters typed" : "other keys (title, menu, end of word)"
       n[kind]++; f[kind] = f[kind] " " $8; d[kind] = d[kind] " " $13 }
    function stats(list,   a, k, i, j, t, most) {
        k = split(list, a, " ")
        for (i = 2; i <= k; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return sprintf("median %.2f ms, most %.2f ms", k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2, a[k])
    }
    END { for (kind in n) printf "key to present, %s (%d): first frame %s; finished frame %s\n",
            kind, n[kind], stats(f[kind]), stats(d[kind]) }' "$work/keys.txt"

# An end signal in a key wait once the program has slept five seconds on
# end, as a child gone from the keyboard leaves it: the time from the signal
# to the end of the process, its end work done. A minute at most.
asleep_for() {  # asleep_for SECONDS: the main thread has not run for that long
    local last now still=0
    last=$(switches)
    for _ in $(seq 900); do
        sleep 0.1
        now=$(switches)
        if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0; last=$now; fi
        [ "$still" -ge $(($1 * 10)) ] && return 0
    done
    return 1
}
asleep=5
asleep_for 5 || asleep="never 5"
sent=$(date +%s.%N)
kill -TERM "$app_pid"
(trap - EXIT; sleep 60; kill -KILL "$app_pid" 2>/dev/null) &
watchdog=$!
wait "$app_pid"
status=$?
ended=$(date +%s.%N)
kill "$watchdog" 2>/dev/null
wait "$watchdog" 2>/dev/null
echo "SIGTERM in a key wait (asleep $asleep s): exit status $status" \
    "$(awk -v a="$sent" -v b="$ended" 'BEGIN { printf "%.1f", (b - a) * 1000 }') ms after the signal"
app_pid=""

# Without a sound device: the machine's own drivers, on a machine with no
# sound card (as this one).
env -u SDL_AUDIODRIVER "${pin[@]}" "$frvga" >/dev/null 2>"$work/stderr.txt" &
app_pid=$!
window=$("$probe" find Tirlo 60000)
"$probe" settle "$window" - 60000 500 >/dev/null
sleep 1
echo "without a sound device: $(wc -l <"$work/stderr.txt") lines on standard error," \
    "$(awk '/^Threads:/ { print $2 }' "/proc/$app_pid/status") threads"
sed 's/^/    /' "$work/stderr.txt"
kill -TERM "$app_pid"
wait_for_exit "$app_pid" 30 >/dev/null
app_pid=""
