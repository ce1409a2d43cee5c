#!/usr/bin/env bash
# Installs the build into a scratch prefix, replay tools included, and runs
# the installed programs from another folder: the title picture must be
# found through the install layout (bin/../share/tirlo/1.pic) and show as
# the picture the build copies beside its own executables, whatever lies in
# the folder the program is started from; when no good picture is found
# anywhere, the message names every place tried, and the window build says
# so before it opens a window. The installed programs, tirlo-report too,
# find the Italian catalog under the prefix
# (share/locale/it/LC_MESSAGES/tirlo.mo).
#
#   install_test.sh BUILD_DIR window|no-window
# The second argument says whether the build has the window executables:
# with it, frvga must be installed and is checked too.
set -u
window_build=${2:?install_test.sh BUILD_DIR window|no-window}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || exit 1
cmake --install "$build" --prefix "$prefix" --component replay >/dev/null || exit 1

for f in share/tirlo/1.pic share/applications/io.github.tirlo.tirlo.desktop \
  share/applications/io.github.tirlo.tirlo.cga.desktop share/metainfo/io.github.tirlo.tirlo.metainfo.xml \
  share/man/man1/frvga.1.gz share/man/it/man1/frcga.1.gz share/doc/tirlo/copyright \
  bin/tirlo-report share/man/man1/tirlo-report.1.gz share/man/it/man1/tirlo-report.1.gz \
  share/icons/hicolor/scalable/apps/io.github.tirlo.tirlo.svg \
  share/icons/hicolor/16x16/apps/io.github.tirlo.tirlo.png \
  share/icons/hicolor/256x256/apps/io.github.tirlo.tirlo.png \
  share/doc/tirlo/examples/parole/animali.txt share/doc/tirlo/examples/parole/accenti.txt \
  share/doc/tirlo/examples/parole/doppie.txt share/locale/it/LC_MESSAGES/tirlo.mo; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
if [ "$window_build" = window ]; then
  [ -x "$prefix/bin/frvga" ] || fail "not installed: bin/frvga, though the build has the window"
  [ -x "$prefix/bin/frcga" ] || fail "not installed: bin/frcga, though the build has the window"
fi

# The messages in Italian under an Italian locale, from the installed
# catalog: the build's is not beside the installed programs.
installed_tools=("$prefix/bin/frvga-replay")
[ "$window_build" = window ] && installed_tools+=("$prefix/bin/frvga")
for tool in "${installed_tools[@]}"; do
  message=$(cd "$scratch" && env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=it_IT.UTF-8 "$tool" --melody 9 2>&1)
  if grep -qF "valore «9» non valido per l'opzione «--melody»: una melodia da 0 a 7" <<<"$message"; then
    pass "$(basename "$tool"): its messages in Italian from the installed catalog"
  else
    fail "$(basename "$tool"): not the Italian message: $message"
  fi
done
message=$(cd "$scratch" && env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=it_IT.UTF-8 "$prefix/bin/tirlo-report" \
  --records "$scratch/nessuno.sqlite" --pupils 2>&1)
if grep -qF "tirlo-report: Registro: il file $scratch/nessuno.sqlite non esiste" <<<"$message"; then
  pass "tirlo-report: its messages in Italian from the installed catalog"
else
  fail "tirlo-report: not the Italian message: $message"
fi

# Pixels of the picture screen, some lit, some dark, across the picture.
script=$scratch/picture.replay
{
  echo mode
  for y in 20 60 100 140; do for x in 40 200 360 520; do echo "pixel $x $y"; done; done
} >"$script"
expected=$("$build/frvga-replay" --picture "$build/1.pic" "$script")
grep -q "pixel .* 1$" <<<"$expected" || { echo "no lit picture pixel sampled"; exit 1; }
data=$(cd "$(dirname "$0")/../replay/data" && pwd)
good=$prefix/share/tirlo/1.pic
cp "$good" "$scratch/good.pic"

# Where the program is started from, what lies there as 1.pic, what the
# installed picture is, and what must come of it: "shown" for the title
# picture, or the places the message must name.
#   name | 1.pic in the folder started from | installed 1.pic | outcome
cases="
elsewhere             | none          | good      | shown
damaged_in_folder     | truncated.pic | good      | shown
folder_is_a_folder    | folder        | good      | shown
installed_damaged     | good          | bad_magic.pic | shown
nothing_good_anywhere | truncated.pic | bad_magic.pic | all three places
installed_missing     | none          | none      | all three places
"
while IFS='|' read -r name here installed outcome; do
  name=$(echo $name)
  [ -n "$name" ] || continue
  here=$(echo $here) installed=$(echo $installed) outcome=$(echo $outcome)
  folder=$scratch/run-$name
  mkdir -p "$folder"
  case "$here" in
  none) ;;
  folder) mkdir "$folder/1.pic" ;;
  good) cp "$scratch/good.pic" "$folder/1.pic" ;;
  *) cp "$data/$here" "$folder/1.pic" ;;
  esac
  case "$installed" in
  none) rm -f "$good" ;;
  good) cp "$scratch/good.pic" "$good" ;;
  *) cp "$data/$installed" "$good" ;;
  esac
  got=$(cd "$folder" && "$prefix/bin/frvga-replay" "$script" 2>"$scratch/stderr")
  status=$?
  if [ "$outcome" = shown ]; then
    if [ "$status" -eq 0 ] && [ "$got" = "$expected" ]; then
      pass "$name: the title picture is shown"
    else
      fail "$name: exit status $status, standard error: $(cat "$scratch/stderr")"
      diff <(echo "$expected") <(echo "$got")
    fi
    continue
  fi
  [ "$status" -eq 1 ] && pass "$name: exit status 1" || fail "$name: exit status $status, not 1"
  for place in "$prefix/bin/1.pic (beside the program): file not found" \
    "$(cd "$prefix/share/tirlo" && pwd)/1.pic (the program's data folder): " \
    "$(cd "$folder" && pwd)/1.pic (the current folder): "; do
    grep -qF -- "$place" "$scratch/stderr" || fail "$name: the message does not name $place"
  done
  [ "$installed" = bad_magic.pic ] && ! grep -q "first byte is not 0xFD" "$scratch/stderr" &&
    fail "$name: the message does not say what is wrong with the installed picture"
  [ "$here" = truncated.pic ] && ! grep -q "shorter than its header says" "$scratch/stderr" &&
    fail "$name: the message does not say what is wrong with the picture in the folder"
  # The window build checks the picture before it opens a window: with a
  # display that is not there, the message is still the picture's.
  if [ "$window_build" = window ]; then
    (cd "$folder" && SDL_VIDEODRIVER=x11 DISPLAY=:tirlo-none SDL_AUDIODRIVER=dummy \
      timeout 60 "$prefix/bin/frvga" >/dev/null 2>"$scratch/window-stderr")
    status=$?
    if [ "$status" -eq 1 ] && grep -qF "$prefix/bin/1.pic (beside the program)" "$scratch/window-stderr" &&
      ! grep -q "window" "$scratch/window-stderr"; then
      pass "$name: the window build names the places before it opens a window"
    else
      fail "$name: the window build: exit status $status, standard error: $(cat "$scratch/window-stderr")"
    fi
  fi
  echo "$name: $(cat "$scratch/stderr")"
done <<<"$cases"

echo "$failures failures"
[ "$failures" -eq 0 ]
