#!/usr/bin/env bash
# Many right-key and wrong-key sweeps through the VGA window build, by hand
# (not a test): the copy phase, word after word, a wrong key before every
# right letter, the sound captured through SDL's disk audio driver and
# checked against the replay tool's log of the same keys. Reports how many
# sweeps of each kind had a gap, a tone off its schedule or a spike.
#
#   bench/window/sweeps.sh [--load | --one-core] [--right N] [FRVGA]
#
# --load runs stress-ng on every core meanwhile; --one-core puts the display
# server, the program and two stress-ng workers on the first core, a small
# busy machine. N right sweeps (default 200) and as many wrong ones.
# FRVGA defaults to build/frvga; the replay tool and the checks come from
# the same build folder.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/load.sh"
right=200
while [ $# -gt 0 ]; do
    if load_option "$1"; then shift; continue; fi
    case "$1" in
    --right) right=$2; shift 2 ;;
    *) break ;;
    esac
done
frvga=$(realpath "${1:-$root/build/frvga}")
build=$(dirname "$frvga")
replay=$build/frvga-replay
probe=$build/tests/window/window_probe
check=$build/tests/window/capture_check
rate=48000

source "$root/tests/window/display.sh"
scratch_folder
pin_display

# The script so far: each key line followed by "sounds", as the window test.
script=$work/keys.replay
: >"$script"
add() { printf '%s\nsounds\n' "$1" >>"$script"; }

# expected KEYS...: groups of the replay log, one per key line.
replay_groups() {
    "$replay" "$script" | awk '
        /^sounds [0-9]+$/ { n = $2; group++; next }
        n > 0 { print group " " $0; n--; next }
        /^currentWord / { print "word " $0 }'
}

start_display
cd "$work" || exit 1
cp "$(dirname "$frvga")/1.pic" . 2>/dev/null
start_load
capture_sound "$work/capture.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture_pipe" "${pin[@]}" "$frvga" >/dev/null 2>"$work/stderr.txt" &
app_pid=$!
window=$("$probe" find Tirlo 60000) || { echo "no window"; exit 1; }
xdotool windowfocus "$window"
hash=$("$probe" settle "$window" - 60000 300)

steps=0
# type_key KEYSYM SECONDS: types the key, then waits for its sound to end
# (SECONDS of sound) or, for a silent key, for the window to change.
type_key() {
    local from
    from=$("$check" samples "$work/capture.raw")
    xdotool key --clearmodifiers "$1"
    if awk -v s="$2" 'BEGIN { exit !(s > 0) }'; then
        poll_until 120 "$check" sound-end "$work/capture.raw" "$rate" "$from" "$2" 0.4 ||
            { echo "key $1: its sound never ended"; exit 1; }
    else
        hash=$("$probe" settle "$window" "$hash" 60000 300) || { echo "key $1: no change"; exit 1; }
    fi
}
seconds_of() {  # seconds_of GROUP...: from the first sound to the last one that is not silence
    awk -v groups=" $* " '
        $1 == "word" { next }
        index(groups, " " $1 " ") == 0 { next }
        $2 == "beep" { s += 0.25; end = s }
        $2 == "tone" { s += $4 / 18.2; if ($3 >= 20 && $3 <= 20000) end = s }
        END { printf "%.4f\n", end + 0 }' "$work/groups.txt"
}

# Past the title screens, the sound on, the copy phase alone.
setup=("Return|key Enter" "Return|key Enter" "F7|key F7" "F3|key F3" "Return|key Enter"
    "Return|key Enter" "Return|key Enter" "space|key Space" "space|key Space" "space|key Space"
    "space|key Space" "Escape|key Esc" "s|type s" "-|wait 0")
for step in "${setup[@]}"; do add "${step#*|}"; done
replay_groups >"$work/groups.txt"
group=0
for step in "${setup[@]}"; do
    group=$((group + 1))
    [ "${step%%|*}" = "-" ] && continue
    type_key "${step%%|*}" "$(seconds_of $group)"
done

rights=0
wrongs=0
while [ "$rights" -lt "$right" ]; do
    # The word the program asks for now, from the replay of the same keys.
    printf 'state\n' >>"$script"
    word=$(replay_groups | awk '/^word currentWord/ { w = $0 } END { print w }' |
        sed -e 's/^word currentWord "//' -e 's/"$//')
    sed -i '$d' "$script"
    [ -n "$word" ] || { echo "no word"; exit 1; }
    keys=()
    for ((i = 0; i < ${#word}; i++)); do
        c=${word:i:1}
        case "$c" in
        [A-Z]) keys+=("4|type 4" "$(tr 'A-Z' 'a-z' <<<"$c")|type $(tr 'A-Z' 'a-z' <<<"$c")") ;;
        " ") keys+=("4|type 4" "space|key Space") ;;
        "'") keys+=("4|type 4" "apostrophe|type '") ;;
        *) echo "a letter this script cannot type: $c in $word"; break 2 ;;
        esac
    done
    first=$((group + 1))
    for k in "${keys[@]}"; do add "${k#*|}"; done
    printf 'wait 60\nsounds\n' >>"$script"
    replay_groups >"$work/groups.txt"
    for k in "${keys[@]}"; do
        group=$((group + 1))
        if [ "$group" -eq $((first + ${#keys[@]} - 1)) ]; then
            seconds=$(seconds_of "$group" $((group + 1)))
        else
            seconds=$(seconds_of "$group")
        fi
        type_key "${k%%|*}" "$seconds"
        case "${k%%|*}" in 4) wrongs=$((wrongs + 1)) ;; *) rights=$((rights + 1)) ;; esac
    done
    group=$((group + 1))  # the wait's own sounds line
    hash=$("$probe" settle "$window" - 60000 300)
    echo "word $word: $rights right, $wrongs wrong sweeps so far"
done

kill -TERM "$app_pid"
wait_for_exit "$app_pid" 30 >/dev/null
app_pid=""

# The groups the checker sees: one per key with sounds, the melody joined
# to the last letter of its word.
awk '
    $1 == "word" { next }
    $1 != prev { if (!($2 == "tone" && prevkind == "sweep" && $4 != "0.1")) print "group"; prev = $1 }
    { prevkind = ($4 == "0.1") ? "sweep" : "other"; $1 = ""; sub(/^ /, ""); print }
' "$work/groups.txt" >"$work/expected.txt"
"$check" check "$work/capture.raw" "$rate" "$work/expected.txt" >"$work/check.txt"
status=$?
grep -v "^FAULT" "$work/check.txt"
grep "^FAULT" "$work/check.txt" | head -10
# Faulty sweeps by kind: a right sweep rises from 100 Hz, a wrong one falls from 1000 Hz.
awk '
    FNR == NR { if ($0 ~ /^faulty groups:/) for (i = 3; i <= NF; i++) bad[$i] = 1; next }
    /^group/ { g++; first = 1; next }
    first { kind[g] = ($0 == "tone 100 0.1") ? "right" : (($0 == "tone 1000 0.1") ? "wrong" : "other"); first = 0 }
    END {
        for (i = 1; i <= g; i++) { n[kind[i]]++; if (bad[i]) b[kind[i]]++ }
        printf "right sweeps %d, faulty %d; wrong sweeps %d, faulty %d; other sound groups %d, faulty %d\n",
            n["right"], b["right"], n["wrong"], b["wrong"], n["other"], b["other"]
    }' "$work/check.txt" "$work/expected.txt"
echo "($(load_name))"
exit $status
