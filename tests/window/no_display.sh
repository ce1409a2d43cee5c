#!/usr/bin/env bash
# The window builds with no display to show a window on: DISPLAY unset,
# DISPLAY naming no server, a Wayland socket that is not there. Each must
# end at once with exit status 1 and say on standard error what it tried and
# that a graphical session is needed, never run on in an off-screen driver.
# A video driver named in SDL_VIDEODRIVER is still the user's choice: x11
# under a virtual X display opens the window, whose class is the one its
# menu entry names (StartupWMClass), for each build.
#
#   no_display.sh FRVGA FRCGA WINDOW_PROBE DESKTOP_FOLDER
# FRVGA is empty when the window build is off: the test is skipped.
set -uo pipefail

frvga=${1:-}
frcga=${2:-}
probe=${3:-}
desktop=${4:-}
[ -n "$frvga" ] || { echo "the window build is off"; exit 77; }

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/display.sh"
# Under the sanitizers, the system libraries' own leaks (lsan.supp) are
# not the program's and would add lines to standard error.
scratch_folder

# A runtime folder of our own, with no Wayland socket in it, so that a
# desktop session around the test is not found by the library's defaults.
runtime=$work/runtime
mkdir -m 700 "$runtime"
number=90
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done

# name | environment | texts standard error must hold
cases="
display_unset   | -u DISPLAY -u WAYLAND_DISPLAY                       | DISPLAY not set; WAYLAND_DISPLAY not set
display_no_server | -u WAYLAND_DISPLAY DISPLAY=:$number                | DISPLAY=:$number
wayland_no_socket | -u DISPLAY WAYLAND_DISPLAY=tirlo-no-such-socket    | DISPLAY not set; WAYLAND_DISPLAY=tirlo-no-such-socket
"
cd "$work" || exit 1
while IFS='|' read -r name environment texts; do
    name=$(echo $name)
    [ -n "$name" ] || continue
    for program in "$frvga" "$frcga"; do
        what="$name, $(basename "$program")"
        # shellcheck disable=SC2086
        env -u SDL_VIDEODRIVER $environment XDG_RUNTIME_DIR="$runtime" SDL_AUDIODRIVER=dummy \
            "$program" >"$work/stdout.txt" 2>"$work/stderr.txt" &
        app_pid=$!
        wait_for_exit "$app_pid" 60
        status=$?
        app_pid=""
        if [ "$status" -eq 124 ]; then
            fail "$what: still running a minute later, with no window to show"
            continue
        fi
        [ "$status" -eq 1 ] && pass "$what: exit status 1" || fail "$what: exit status $status, not 1"
        IFS=';' read -ra wanted <<<"$texts"
        for text in "cannot open a window" "a graphical session" "x11" "wayland" "${wanted[@]}"; do
            text=$(echo $text)
            grep -qF -- "$text" "$work/stderr.txt" || fail "$what: standard error lacks \"$text\""
        done
        [ "$(wc -l <"$work/stderr.txt")" -le 2 ] || fail "$what: more than the program's two lines"
        [ -s "$work/stdout.txt" ] && fail "$what: something on standard output"
    done
    echo "$name: $(cat "$work/stderr.txt")"
done <<<"$cases"

# The user's own driver wins: offscreen, asked for by name, runs on: it
# draws its first screen and waits for a key there, saying nothing.
env -u DISPLAY SDL_VIDEODRIVER=offscreen XDG_RUNTIME_DIR="$runtime" SDL_AUDIODRIVER=dummy TIRLO_TIMING=1 \
    "$frvga" >"$work/stdout.txt" 2>"$work/stderr.txt" &
app_pid=$!
if wait_until_waiting first && [ -z "$(program_errors)" ]; then
    pass "SDL_VIDEODRIVER=offscreen: the user's driver runs"
else
    fail "SDL_VIDEODRIVER=offscreen: ended or complained: $(program_errors)"
fi
kill -KILL "$app_pid" 2>/dev/null
wait "$app_pid" 2>/dev/null
app_pid=""

# x11 named by the user, on a virtual display: the window opens, with its
# entry's class, and SIGTERM ends it as it ends any program.
start_display
for build in vga cga; do
    if [ "$build" = vga ]; then program=$frvga; entry=$desktop/io.github.tirlo.tirlo.desktop
    else program=$frcga; entry=$desktop/io.github.tirlo.tirlo.cga.desktop; fi
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$program" >"$work/stdout.txt" 2>"$work/stderr.txt" &
    app_pid=$!
    if window=$("$probe" find Tirlo 60000); then
        pass "$build: SDL_VIDEODRIVER=x11 opens the window"
        wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
        [ -n "$wanted" ] || fail "$build: $(basename "$entry") names no StartupWMClass"
        got=$("$probe" class "$window")
        [ "$got" = "$wanted $wanted" ] && pass "$build: window class $got, as its entry names" ||
            fail "$build: window class \"$got\", its entry names \"$wanted\""
    else
        fail "$build: SDL_VIDEODRIVER=x11: no window; $(cat "$work/stderr.txt")"
    fi
    ours "$app_pid" && kill -TERM "$app_pid"
    wait_for_exit "$app_pid" 60
    status=$?
    app_pid=""
    [ "$status" -eq 143 ] && pass "$build: SIGTERM ends it with 143" || fail "$build: SIGTERM: exit status $status"
done

echo "$failures failures"
[ "$failures" -eq 0 ]
