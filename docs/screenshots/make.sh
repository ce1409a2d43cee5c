#!/usr/bin/env bash
# Makes the README's screenshots again with the replay tool's shot:
#   docs/screenshots/make.sh [BUILD_DIR]   (default build/)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
cd "$here"
"$build/frvga-replay" vga.replay >/dev/null
"$build/frcga-replay" cga.replay >/dev/null
echo "wrote $here/vga.png and $here/cga.png"
