#!/usr/bin/env bash
# Installs the build into a scratch prefix, replay tools included, and runs
# the installed frvga-replay from another folder: the title picture must be
# found through the install layout (bin/../share/tirlo/1.pic) and show as the
# picture the build copies beside its own executables.
#
#   install_test.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
cmake --install "$build" --prefix "$scratch/prefix" --component replay >/dev/null

for f in share/tirlo/1.pic share/applications/io.github.tirlo.tirlo.desktop \
  share/applications/io.github.tirlo.tirlo.cga.desktop share/metainfo/io.github.tirlo.tirlo.metainfo.xml \
  share/man/man1/frvga.1.gz share/man/it/man1/frcga.1.gz share/doc/tirlo/copyright \
  share/icons/hicolor/scalable/apps/io.github.tirlo.tirlo.svg \
  share/icons/hicolor/16x16/apps/io.github.tirlo.tirlo.png \
  share/icons/hicolor/256x256/apps/io.github.tirlo.tirlo.png; do
  [ -f "$scratch/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done

# Pixels of the picture screen, some lit, some dark, across the picture.
script=$scratch/picture.replay
{
  echo mode
  for y in 20 60 100 140; do for x in 40 200 360 520; do echo "pixel $x $y"; done; done
} >"$script"
mkdir "$scratch/elsewhere"
installed=$(cd "$scratch/elsewhere" && "$scratch/prefix/bin/frvga-replay" "$script")
expected=$(cd "$scratch/elsewhere" && "$build/frvga-replay" --picture "$build/1.pic" "$script")
if [ "$installed" != "$expected" ]; then
  echo "the installed program does not show the title picture"
  diff <(echo "$expected") <(echo "$installed")
  exit 1
fi
grep -q "pixel .* 1$" <<<"$installed" || { echo "no lit picture pixel sampled"; exit 1; }
echo "installed picture found"
