#!/usr/bin/env bash
# Makes the screenshots of the README and of the guides in docs/ again with
# the replay tool's shot, one script each:
#   docs/screenshots/make.sh [BUILD_DIR]   (default build/)
# cga.replay runs in the CGA build, every other script in the VGA build.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
cd "$here"
for script in *.replay; do
  tool=frvga-replay
  [ "$script" = cga.replay ] && tool=frcga-replay
  "$build/$tool" "$script" >/dev/null
done
echo "wrote the screenshots in $here"
