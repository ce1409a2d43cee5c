#!/usr/bin/env bash
# Measurements of the window build under a virtual X display, by hand (not
# a test): peak memory, threads, main-thread wakeups a second and the
# program's share of one core in each kind of wait, frames presented a
# second while drawing, the time from a key to the last frame of the screen
# it brings, the start-up and the key-to-present times the program itself
# reports (TIRLO_TIMING), and what reaches standard error without a sound
# device.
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
load=0
pin=()
case "${1:-}" in
--load) load=1; shift ;;
--one-core) load=2; pin=(taskset -c 0); shift ;;
esac
frvga=$(realpath "${1:-$root/build/frvga}")
build=$(dirname "$frvga")
probe=$build/tests/window/window_probe
cmake -S "$here" -B "$build/bench-window" >/dev/null && cmake --build "$build/bench-window" >/dev/null ||
    { echo "cannot build frame_watch (libxdamage-dev, libxtst-dev)"; exit 1; }
watch=$build/bench-window/frame_watch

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
if [ "$load" -eq 2 ]; then
    # The display server on the busy core too.
    Xvfb() { exec taskset -c 0 /usr/bin/Xvfb "$@"; }
fi
start_display
cd "$work" || exit 1
cp "$(dirname "$frvga")/1.pic" . 2>/dev/null

if [ "$load" -eq 1 ]; then
    stress-ng --cpu "$(nproc)" --timeout 3600 >/dev/null 2>&1 &
    stress_pid=$!
    sleep 2
    echo "load: stress-ng --cpu $(nproc)"
elif [ "$load" -eq 2 ]; then
    taskset -c 0 stress-ng --cpu 2 --timeout 3600 >/dev/null 2>&1 &
    stress_pid=$!
    sleep 2
    echo "load: display server, program and stress-ng --cpu 2 on one core"
fi

# Context switches of the program's main thread: each is a wakeup.
switches() {
    awk '/ctxt_switches/ { s += $2 } END { print s }' "/proc/$app_pid/task/$app_pid/status"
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
wakeups() {  # wakeups WHAT: main-thread wakeups a second and CPU share over 30 seconds
    local a b c d e f
    a=$(switches); c=$(cpu_ticks); e=$(main_ticks)
    sleep 30
    b=$(switches); d=$(cpu_ticks); f=$(main_ticks)
    echo "wakeups a second, $1: $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.1f", (b - a) / 30 }')," \
        "CPU $(share "$c" "$d" 30) % of one core (main thread $(share "$e" "$f" 30) %)"
}
key() {  # key KEYSYM: types it and waits for the window to settle
    xdotool key --clearmodifiers "$1"
    hash=$("$probe" settle "$window" "$hash" 60000 500)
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
# Start-up: from the launch to the backend's start (loading the program and
# its libraries), then to the first finished screen, as the program reports.
awk -v launched="$launched" '
    /^tirlo timing: start at/ { exec_ms = ($5 - launched) * 1000 }
    /^tirlo timing: first frame/ { first = $5 }
    /^tirlo timing: first screen finished/ { screen = $6 }
    END { printf "start-up: %.1f ms to the backend, first frame %.1f ms, first screen finished %.1f ms after the launch\n",
          exec_ms, exec_ms + first, exec_ms + screen }' "$work/timing.txt"
# Key to present, as the program timed them: every key of the run above.
awk '/^tirlo timing: key to/ { n++; f[n] = $7 + 0; d[n] = $12 + 0 }
    function median(a, n,   i, j, t) {
        for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
        for (i = 1; i <= n; i++) { if (f[i] > mf) mf = f[i]; if (d[i] > md) md = d[i] }
        printf "key to present (%d keys): first frame median %.2f ms, most %.2f ms; finished frame median %.2f ms, most %.2f ms\n",
            n, median(f, n), mf, median(d, n), md
    }' "$work/timing.txt"
kill -TERM "$app_pid"
wait_for_exit "$app_pid" 30 >/dev/null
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
