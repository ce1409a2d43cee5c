#!/usr/bin/env bash
# The screenshots of the README and the guides are those the replay tool
# makes now from their scripts: each script of docs/screenshots/ is played
# in a scratch folder and its picture compared byte for byte with the one
# in the tree. docs/screenshots/make.sh makes them again.
#
#   screenshots_test.sh FRVGA_REPLAY FRCGA_REPLAY
set -euo pipefail
vga=$(realpath "$1") cga=$(realpath "$2")
shots=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../docs/screenshots" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stale=0 count=0
for script in "$shots"/*.replay; do
  tool=$vga
  [ "$(basename "$script")" = cga.replay ] && tool=$cga
  (cd "$work" && "$tool" "$script" >/dev/null)
  for picture in $(sed -n 's/^shot[[:space:]]\{1,\}//p' "$script"); do
    count=$((count + 1))
    if ! cmp -s "$work/$picture" "$shots/$picture"; then
      echo "stale: docs/screenshots/$picture (from $(basename "$script"))"
      stale=1
    fi
  done
done
[ "$count" -gt 0 ] || { echo "no shot in docs/screenshots/*.replay"; exit 1; }
[ "$stale" = 0 ] || { echo "docs/screenshots/make.sh makes them again"; exit 1; }
echo "$count screenshots are current"
