#!/usr/bin/env bash
# The floors of the tree: each folder includes only itself and the floors
# below it, never another folder of its own floor (a sibling) nor one above,
# and no folders include each other, in a pair or round a longer loop.
#
#   services/            0   the services header and what every backend shares
#   services/<backend>/  0   one backend; includes services/ only, no other backend
#                            (services/ itself includes no backend)
#   core/                1
#   exercise/ words/ music/ screens/ records/   2
#   program/             3   the program's flow
#   apps/                4   the executables' front ends: the shared command line,
#                            configuration file, pupil options and records keepers
#   apps/<executable>/   4   one executable's main and its own pieces; includes
#                            apps/ and the floors below, never another's folder
#
# tools/, tests/ and bench/ stand beside the program and may include any
# floor. Above services/, only the front ends (apps/) include a backend's
# headers, and only a main (apps/<executable>/*_main.cpp) the window's or
# the browser's own (SDL, emscripten). A source file in a folder with no floor is
# reported too, so that a new folder is given its floor here.
#
#   tools/check_floors.sh [TREE]
#
# Prints every include that breaks the rule and exits 1 if there is one.
set -euo pipefail
cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}"

floor_of() {  # floor_of FOLDER: its floor in floor, empty for none
  case "$1" in
    services | services/*) floor=0 ;;
    core) floor=1 ;;
    exercise | words | music | screens | records) floor=2 ;;
    program) floor=3 ;;
    apps | apps/*) floor=4 ;;
    *) floor="" ;;
  esac
}

folder_of() {  # folder_of PATH: its room in folder, services/<backend>, apps/<executable> or its first folder
  case "$1" in
    services/*/* | apps/*/*) folder=${1%/*} ;;
    */*) folder=${1%%/*} ;;
    *) folder=. ;;
  esac
}

beside() {  # the folders that stand beside the program
  case "$1" in
    tools | tests | bench) return 0 ;;
    *) return 1 ;;
  esac
}

# Every C++ source of the tree, build folders, the browser tests' modules and
# version control left out.
sources=$(find . \( -name '.git' -o -name 'build*' -o -name node_modules \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) -print | sed 's#^\./##' | sort)

bad=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

for file in $sources; do
  folder_of "$file"
  beside "$folder" && continue
  floor_of "$folder"
  if [ -z "$floor" ]; then
    echo "no floor: $file"
    bad=1
  fi
done

while IFS=: read -r file _ line; do
  # "path" and <path> both name a file of the tree when the path begins
  # with one of its folders.
  [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"\<]([^\"\>]*)[\"\>] ]] || continue
  target=${BASH_REMATCH[1]}
  folder_of "$file"
  from=$folder
  floor_of "$from"
  ff=$floor
  [ -n "$ff" ] || continue  # tools, tests, bench, or reported above
  # The entry points join the program to its backend, whose headers they
  # may need (SDL wraps main on some systems).
  if [ "$ff" -gt 0 ] && [[ "$file" != apps/*/*_main.cpp ]] &&
    [[ "$target" == SDL* || "$target" == emscripten* ]]; then
    echo "above the services: $file includes $target"
    bad=1
    continue
  fi
  if [[ "$line" =~ \<[^\>]*\> ]]; then
    folder_of "$target"
    floor_of "$folder"
    [ -n "$floor" ] || beside "${target%%/*}" || continue
  fi
  [[ "$target" == */* ]] || continue
  folder_of "$target"
  to=$folder
  [ "$from" = "$to" ] && continue
  floor_of "$to"
  tf=$floor
  if [ -z "$tf" ] || [ "$tf" -gt "$ff" ]; then
    echo "upward: $file includes $target"
    bad=1
  elif [[ "$from" == services/* ]] && [[ "$to" == services/* ]]; then
    echo "between backends: $file includes $target"
    bad=1
  elif [[ "$to" == services/* ]] && [ "$ff" -gt 0 ] && [[ "$from" != apps* ]]; then
    # A backend is joined to the program by an executable's front end.
    echo "a backend outside the front ends: $file includes $target"
    bad=1
  elif [ "$tf" = "$ff" ] && [[ "$from" != "$to"/* ]]; then
    # Two folders of one floor: the piece both need goes a floor down, the
    # one that joins them a floor up. A backend stands on services/, one
    # executable's folder on apps/.
    echo "sideways: $file includes $target"
    bad=1
  fi
  echo "$from $to" >>"$edges"
done < <(grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' $sources /dev/null || true)

sort -u -o "$edges" "$edges"
mutual=$(while read -r a b; do
  if [[ "$a" < "$b" ]] && grep -qx "$b $a" "$edges"; then echo "each other: $a and $b"; fi
done <"$edges")
if [ -n "$mutual" ]; then
  echo "$mutual"
  bad=1
fi
# A loop of three folders or more (a pair is named above); tsort names the
# folders of each loop it finds.
if [ -z "$mutual" ] && ! loops=$(tsort "$edges" 2>&1 >/dev/null); then
  echo "a loop of includes:" $(sed -n 's/^tsort: //p' <<<"$loops" | grep -v 'input contains a loop' | sort)
  bad=1
fi
exit $bad
