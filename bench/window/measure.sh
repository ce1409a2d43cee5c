#!/usr/bin/env bash
# Measurements of the window build under a virtual X display, by hand (not
# a test): peak memory, threads, main-thread wakeups a second in each kind
# of wait, frames presented a second while drawing, the time from a key to
# the last frame of the screen it brings, and what reaches standard error
# without a sound device.
#
#   bench/window/measure.sh [--load] [FRVGA]
#
# --load runs stress-ng on every core meanwhile. FRVGA defaults to
# build-window/frvga; the helpers come from build-window (the window tests)
# and build-window/bench (built here).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
load=0
[ "${1:-}" = "--load" ] && { load=1; shift; }
frvga=$(realpath "${1:-$root/build-window/frvga}")
probe=$root/build-window/tests/window/window_probe
cmake -S "$here" -B "$root/build-window/bench" >/dev/null && cmake --build "$root/build-window/bench" >/dev/null ||
    { echo "cannot build frame_watch (libxdamage-dev, libxtst-dev)"; exit 1; }
watch=$root/build-window/bench/frame_watch

work=$(mktemp -d)
app_pid=""
stress_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    [ -n "$stress_pid" ] && kill "$stress_pid" 2>/dev/null && wait "$stress_pid" 2>/dev/null
    stop_display
    rm -rf "$work"
}
trap cleanup EXIT
source "$root/tests/window/display.sh"
start_display
cd "$work" || exit 1
cp "$(dirname "$frvga")/1.pic" . 2>/dev/null

if [ "$load" -eq 1 ]; then
    stress-ng --cpu "$(nproc)" --timeout 3600 >/dev/null 2>&1 &
    stress_pid=$!
    sleep 2
    echo "load: stress-ng --cpu $(nproc)"
fi

# Context switches of the program's main thread: each is a wakeup.
switches() {
    awk '/ctxt_switches/ { s += $2 } END { print s }' "/proc/$app_pid/task/$app_pid/status"
}
wakeups() {  # wakeups WHAT: main-thread wakeups a second over ten seconds
    local a b
    a=$(switches)
    sleep 10
    b=$(switches)
    echo "wakeups a second, $1: $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.1f", (b - a) / 10 }')"
}
key() {  # key KEYSYM: types it and waits for the window to settle
    xdotool key --clearmodifiers "$1"
    hash=$("$probe" settle "$window" "$hash" 60000 500)
}

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$frvga" >/dev/null 2>"$work/stderr.txt" &
app_pid=$!
window=$("$probe" find Tirlo 60000) || { echo "no window"; exit 1; }
xdotool windowfocus "$window"
hash=$("$probe" settle "$window" - 60000 500)
wakeups "picture screen (waitSeconds)"

line=$("$watch" "$window" Return 1500 60000)
echo "title screen after its key: $line"
hash=$("$probe" settle "$window" - 60000 500)
wakeups "title screen (waitSeconds)"

key Return
wakeups "exercise (shared key wait)"

# Copy phase alone, then the word: the last letter brings the end-of-word
# screen (the sound stays off: its melody is two quiet seconds).
for k in F3 Return Return Return space space space space Escape s u v; do key "$k"; done
line=$("$watch" "$window" a 1500 60000)
echo "end-of-word screen after the last letter: $line"

echo "threads: $(awk '/^Threads:/ { print $2 }' "/proc/$app_pid/status")"
echo "peak resident memory: $(awk '/^VmHWM:/ { printf "%.1f MiB", $2 / 1024 }' "/proc/$app_pid/status")"
kill -TERM "$app_pid"
wait_for_exit "$app_pid" 30 >/dev/null
app_pid=""

# Without a sound device: the machine's own drivers, on a machine with no
# sound card (as this one).
env -u SDL_AUDIODRIVER "$frvga" >/dev/null 2>"$work/stderr.txt" &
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
