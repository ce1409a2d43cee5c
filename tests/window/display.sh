# Shared by the window tests: a virtual X display of our own, the program
# started on it, and waits on conditions with generous limits for slow
# machines. Sourced; scratch_folder makes the scratch folder $work.
#
# Every wait is for something the program or the display does: the window
# shown, a line on the program's standard error, a sound in the capture, a
# thread gone, the process ended. A limit (a minute or more) only keeps a
# hung run from hanging the suite; it never decides a result on a machine
# that is merely slow. A screen that has not changed for a while is no sign
# that the program is done with it: it may still be drawing it, and keys
# typed before it reads them again are thrown away (a key wait empties the
# type-ahead first), so the tests wait until the program says it waits.

# The sanitizer build's leak check, with the libraries' own leaks left out,
# for every program a window test starts.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The checks' outcome: fail counts, and the script ends with the count.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# ours PID: the process is still one this script started (and not yet
# reaped), not another that has been given its number since: process
# numbers come round again on a busy machine, and a number kept too long
# must not stop someone else's display server or program.
ours() { [ -n "$1" ] && [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$$" ]; }

# scratch_folder [KEEP]: makes the scratch folder $work; on exit the program
# ($app_pid) and any load ($stress_pid) are stopped, the display too, and
# $work is removed. With KEEP, a failed run keeps what it saw in
# ${TMPDIR:-/tmp}/KEEP, for a look afterwards.
scratch_folder() {
    work=$(mktemp -d)
    app_pid=""
    stress_pid=""
    keep_as=${1:-}
    trap end_scratch EXIT
}
end_scratch() {
    local status=$?
    ours "$app_pid" && kill -KILL "$app_pid" 2>/dev/null
    stop_capture
    ours "$stress_pid" && kill "$stress_pid" 2>/dev/null && wait "$stress_pid" 2>/dev/null
    stop_display
    if [ -n "$keep_as" ] && [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
        rm -rf "${TMPDIR:-/tmp}/$keep_as"
        cp -r "$work" "${TMPDIR:-/tmp}/$keep_as" && echo "kept in ${TMPDIR:-/tmp}/$keep_as"
    fi
    rm -rf "$work"
}

# start_display: starts Xvfb on a free display number and exports DISPLAY.
# Servers started at the same moment (tests side by side) can reach for the
# same number, and the one that loses gives up: it is started again.
start_display() {
    command -v Xvfb >/dev/null || { echo "Xvfb is missing (Debian package xvfb)"; exit 1; }
    command -v xdotool >/dev/null || { echo "xdotool is missing (Debian package xdotool)"; exit 1; }
    local number=""
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        exec {display_fd}<> <(:)
        Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp \
            >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        # The number once the server is listening, or its end when it lost
        # the number to another; a minute at most.
        for _ in $(seq 600); do
            read -r -t 0.1 number <&"$display_fd" && break
            ours "$xvfb_pid" || break
        done
        exec {display_fd}>&-
        [ -n "$number" ] && break
        ours "$xvfb_pid" && kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
        sleep "0.$((RANDOM % 9 + 1))"
    done
    [ -n "$number" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=":$number"
}

# stop_display: stops the server. One that had ended by itself is named
# with its exit status (128 + a signal's number when a signal ended it): a
# display gone under a test is what made it fail.
stop_display() {
    if [ -n "${xvfb_pid:-}" ]; then
        if ours "$xvfb_pid" && kill "$xvfb_pid" 2>/dev/null; then
            wait "$xvfb_pid" 2>/dev/null
        else
            wait "$xvfb_pid" 2>/dev/null
            echo "note: the display server $DISPLAY had ended by itself, exit status $?"
            tail -n 5 "$work/xvfb.log" 2>/dev/null
        fi
    fi
    xvfb_pid=""
}

# capture_sound FILE: the sound SDL's disk driver writes to $capture_pipe
# (for SDL_DISKAUDIOFILE) is appended to FILE, emptied first. The program
# lets its sound device go while nothing plays and opens it again for the
# next tone, and the driver starts its file anew at every open: through
# the pipe, FILE holds every sound of the run in order, the silence while
# the device rested left out. The reader holds the pipe open for writing
# too, so that it never sees its end between two opens.
capture_pid=""
capture_sound() {
    stop_capture
    capture_pipe=$work/capture.pipe
    rm -f "$capture_pipe"
    mkfifo "$capture_pipe"
    : >"$1"
    # Without the scratch folder's trap: a reader stopped before it has
    # become cat must not clean up after the script.
    (trap - EXIT; exec cat <>"$capture_pipe" >>"$1") &
    capture_pid=$!
}
stop_capture() {
    ours "${capture_pid:-}" && kill "$capture_pid" 2>/dev/null && wait "$capture_pid" 2>/dev/null
    capture_pid=""
}

# The program is run with TIRLO_TIMING=1, and its timing lines on standard
# error are the events the tests wait for: "first screen finished" when it
# first waits for a key, and "key to first frame ..." when, after a key
# that changed the screen, it waits again, its screen for that key shown
# whole (the frame is presented as the wait begins). program_errors is
# standard error less those lines: what the program itself said.
timing_line="tirlo timing: "
program_errors() { grep -v "^$timing_line" "$work/stderr.txt"; }

# key_waits: how many times so far the program has waited again after a
# key that changed its screen.
key_waits() { grep -c "^${timing_line}key to first frame" "$work/stderr.txt"; }

# said_waiting PID COUNT | first: true once the program has waited again
# after more than COUNT keys (or, with "first", once its first screen is
# finished); false at once when the program has ended without it.
said_waiting() {
    if [ "$2" = first ]; then
        grep -q "^${timing_line}first screen finished" "$work/stderr.txt" && return 0
    else
        [ "$(key_waits)" -gt "$2" ] && return 0
    fi
    ours "$1" || return 2
    return 1
}

# wait_until_waiting COUNT | first: waits for said_waiting on $app_pid, a
# minute at the least. Fails when the program ends first, or never says so.
wait_until_waiting() {
    local status
    for _ in $(seq 600); do
        said_waiting "$app_pid" "$1"
        status=$?
        [ "$status" -eq 0 ] && return 0
        [ "$status" -eq 2 ] && { said_waiting "$app_pid" "$1"; return; }
        sleep 0.1
    done
    return 1
}

# type_key KEY: types it and waits until the program waits again after it,
# its screen for the key finished; $hash is then that screen's picture.
# Fails when the program never does (the key lost, or nothing drawn).
type_key() {
    local before
    before=$(key_waits)
    xdotool key --clearmodifiers "$1"
    wait_until_waiting "$before" || return 1
    hash=$("$probe" hash "$window")
}

# start_program [ENV OPTION...]: $frvga on the display, run through env with
# these options (by default its sound captured in $work/capture.raw), its
# window found and its first screen finished, the program waiting for a
# key; sets $app_pid, $window and $hash.
start_program() {
    capture_sound "$work/capture.raw"
    [ $# -gt 0 ] || set -- SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture_pipe"
    env "$@" TIRLO_TIMING=1 "$frvga" >"$work/stdout.txt" 2>"$work/stderr.txt" &
    app_pid=$!
    window=$("$probe" find Tirlo 60000) || { echo "no window"; cat "$work/stderr.txt"; exit 1; }
    wait_until_waiting first || { echo "the first screen was never finished"; cat "$work/stderr.txt"; exit 1; }
    hash=$("$probe" hash "$window")
    xdotool windowfocus "$window" 2>/dev/null
}

# wait_for_exit PID SECONDS: the process's exit status, or 124 when it is
# still running after that long (a limit against a hang, never a minute
# less).
wait_for_exit() {
    local pid=$1 limit=$2
    for _ in $(seq $((limit * 10))); do
        ours "$pid" || break
        sleep 0.1
    done
    if ours "$pid"; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        return 124
    fi
    wait "$pid"
}

# other_threads: how many threads the program has besides its own two (its
# main thread and "tirlo-wake", which wakes its waits at an end signal): the
# sound device's while it is open, and any a driver left behind. Nothing
# when the program has ended.
other_threads() {
    local task count=0
    [ -d "/proc/$app_pid/task" ] || return 1
    for task in /proc/"$app_pid"/task/*; do
        [ "${task##*/}" = "$app_pid" ] && continue
        [ "$(cat "$task/comm" 2>/dev/null)" = tirlo-wake ] && continue
        count=$((count + 1))
    done
    echo "$count"
}
no_other_thread() { [ "$(other_threads)" = 0 ]; }

# poll_until SECONDS COMMAND...: runs the command every tenth of a second
# until it succeeds; fails after SECONDS (a limit against a hang).
poll_until() {
    local limit=$1
    shift
    for _ in $(seq $((limit * 10))); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
