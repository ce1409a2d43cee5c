# Shared by the window measurements: the load the machine is put under.
# Sourced; the option is one of
#   --load      stress-ng --cpu on every processor meanwhile
#   --one-core  the display server, the program and two stress-ng workers
#               on the first processor: a small busy machine
# Set $load (0, 1 or 2) and $pin (the command the program is started under).
load=0
pin=()

# load_option ARG: takes ARG when it is one of the options above.
load_option() {
    case "$1" in
    --load) load=1 ;;
    --one-core) load=2; pin=(taskset -c 0) ;;
    *) return 1 ;;
    esac
}

# The display server started by start_display on the busy processor too.
pin_display() {
    [ "$load" -eq 2 ] && Xvfb() { exec taskset -c 0 /usr/bin/Xvfb "$@"; }
    return 0
}

# start_load: the load chosen, in the background ($stress_pid), settled.
start_load() {
    case "$load" in
    1) stress-ng --cpu "$(nproc)" --timeout 7200 >/dev/null 2>&1 & ;;
    2) taskset -c 0 stress-ng --cpu 2 --timeout 7200 >/dev/null 2>&1 & ;;
    *) return 0 ;;
    esac
    stress_pid=$!
    sleep 2
}

load_name() {
    case "$load" in
    1) echo "under stress-ng --cpu $(nproc)" ;;
    2) echo "display server, program and stress-ng --cpu 2 on one core" ;;
    *) echo "no load of ours" ;;
    esac
}
