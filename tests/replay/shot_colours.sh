#!/usr/bin/env bash
# The colours the program shows, as RGB: the replay tool's screenshots of a
# word screen, an end-of-word screen and a menu screen in each build, every
# pixel against the adapters' reference colours for the colour number drawn
# there (shot_colours), and the colour numbers each screen must hold.
#
#   shot_colours.sh VGA_REPLAY CGA_REPLAY SHOT_COLOURS REFERENCE_DIR
set -u
vga=$1 cga=$2 checker=$3 reference=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# Lines "pixel X Y" for every pixel of a WIDTH x HEIGHT screen.
every_pixel() {
  awk -v w="$1" -v h="$2" 'BEGIN { for (y = 0; y < h; y++) for (x = 0; x < w; x++) print "pixel", x, y }'
}

# check NAME TOOL SCRIPT WIDTH HEIGHT MODE... -- COLOURS
# Runs SCRIPT, then a shot and the colour number of every pixel; the
# checker compares them in MODE, and the colour numbers seen must be
# exactly COLOURS.
check() {
  local name=$1 tool=$2 script=$3 width=$4 height=$5
  shift 5
  local mode=()
  while [ "$1" != -- ]; do mode+=("$1"); shift; done
  shift
  local want="$*"
  { printf '%s\n' "$script"; echo "shot $work/$name.png"; every_pixel "$width" "$height"; } >"$work/$name.replay"
  if ! "$tool" "$work/$name.replay" >"$work/$name.out" 2>"$work/$name.err"; then
    echo "$name: the replay tool failed"; cat "$work/$name.err"; fail=1; return
  fi
  if ! "$checker" "$work/$name.png" "$work/$name.out" "$reference" "${mode[@]}" >"$work/$name.check"; then
    echo "$name: the screenshot's colours differ from the reference"; cat "$work/$name.check"; fail=1; return
  fi
  local got
  got=$(awk '{ print $2 }' "$work/$name.check" | tr '\n' ' ' | sed 's/ $//')
  if [ "$got" != "$want" ]; then
    echo "$name: colour numbers on the screen: $got; expected: $want"; cat "$work/$name.check"; fail=1; return
  fi
  echo "$name: ok"; cat "$work/$name.check"
}

# The reverse-copy phase of item 5 "CASA" with its last letter typed: the
# word, the typed letter, the cursor frames, the word area's and the score
# line's frames, the score line's text. The score line's random value 0.5
# gives the VGA text colour 64; in the CGA build the two values 0.5 and 0.07
# give background 1 (blue) and palette CINT(1.12) = 1.
reverse_copy='set firstPhase 2
set lastPhase 2
set wordIndex 5
set restartMarker "dacapo"
random 0.5 0.07
key Space
type A'
# The end of a word with the sound off: the banner and the five frames
# stay for two seconds.
end_of_word='set firstPhase 4
set lastPhase 4
set wordIndex 1
set restartMarker "dacapo"
random 0.5 0.07
key Space
type U
type V
type A'

# VGA: the word in 121, the typed letter of the reverse copy in 61, frames
# in 1 and 2 (the score line's third frame in CINT(0.5) = 0), the circles
# of the word done in 1, 2 and 3, text in 64.
check vga-word "$vga" "key Enter
key Enter
$reverse_copy" 320 200 vga -- 0 1 2 3 61 64 121
# The banner in 31, the frames in 1, 21, 41 and 61.
check vga-end-of-word "$vga" "key Enter
key Enter
$end_of_word" 320 200 vga -- 0 1 21 31 41 61
check vga-menu "$vga" "key Enter
key Enter
key F2" 640 200 menu -- 0 1

# CGA: the word in 2, the reverse copy's letter and the text in 3, frames
# in 1, on the blue background with palette 1.
check cga-word "$cga" "key Enter
$reverse_copy" 320 200 cga 1 1 -- 0 1 2 3
# The banner in 3, the frames in 1; the end-of-word screen keeps the
# colours the score line last set.
check cga-end-of-word "$cga" "key Enter
$end_of_word" 320 200 cga 1 1 -- 0 1 3
check cga-menu "$cga" "key Enter
key F2" 640 200 menu -- 0 1

exit "$fail"
