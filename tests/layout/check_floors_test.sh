#!/usr/bin/env bash
# The floors checker on small trees, as a table of cases: each case is a
# tree of files, each with one include line, and what the checker must say
# (nothing, for a tree that keeps the floors).
#
#   check_floors_test.sh CHECKER
set -uo pipefail
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# check NAME EXPECTED FILE=INCLUDE...: EXPECTED is the line the checker must
# print, or "" when the tree is sound and it must print nothing and pass.
check() {
  local name=$1 expected=$2
  shift 2
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  local line file
  for line in "$@"; do
    file=$work/tree/${line%%=*}
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "${line#*=}" >>"$file"
  done
  local out code
  out=$(bash "$checker" "$work/tree" 2>&1)
  code=$?
  if [ -z "$expected" ]; then
    if [ "$code" != 0 ] || [ -n "$out" ]; then
      echo "FAIL: $name: exit $code, said: $out"
      fail=1
    fi
  elif [ "$code" != 1 ] || ! grep -qxF -- "$expected" <<<"$out"; then
    echo "FAIL: $name: exit $code, expected '$expected', said: $out"
    fail=1
  fi
}

check "each floor on those below" "" \
  'services/services.cpp=#include "services/services.h"' \
  'services/window/window.cpp=#include "services/services.h"' \
  'core/state.cpp=#include "services/services.h"' \
  'exercise/phases.cpp=#include "core/state.h"' \
  'screens/scores.cpp=#include "core/score_formulas.h"' \
  'program/startup.cpp=#include "screens/screens.h"' \
  'apps/command_line.cpp=#include "program/lesson_setup.h"' \
  'apps/window/window_main.cpp=#include <SDL.h>' \
  'apps/window/window_main.cpp=#include "apps/command_line.h"' \
  'apps/replay/replay_main.cpp=#include "services/replay/replay_backend.h"' \
  'core/key_wait.cpp=#include <string>' \
  'tests/unit/a_test.cpp=#include "program/startup.h"' \
  'bench/a.cpp=#include "services/replay/replay_backend.h"'
check "core on a subsystem" "upward: core/main_loop.cpp includes exercise/phases.h" \
  'core/main_loop.cpp=#include "exercise/phases.h"'
check "a subsystem on program" "upward: words/list.cpp includes program/startup.h" \
  'words/list.cpp=#include "program/startup.h"'
check "services on core" "upward: services/replay/main.cpp includes core/state.h" \
  'services/replay/main.cpp=#include "core/state.h"'
check "an include in angle brackets" "upward: core/a.cpp includes exercise/b.h" \
  'core/a.cpp=#include <exercise/b.h>'
check "an include with blanks after the hash" "upward: core/a.cpp includes music/b.h" \
  'core/a.cpp=  #  include "music/b.h"'
check "the program on a test's header" "upward: program/a.cpp includes tests/unit/test_backend.h" \
  'program/a.cpp=#include "tests/unit/test_backend.h"'
check "one backend on another" "between backends: services/window/a.cpp includes services/replay/b.h" \
  'services/window/a.cpp=#include "services/replay/b.h"'
check "a subsystem on another" "sideways: words/a.cpp includes screens/b.h" \
  'words/a.cpp=#include "screens/b.h"'
check "the records on the exercise" "sideways: records/a.cpp includes exercise/b.h" \
  'records/a.cpp=#include "exercise/b.h"'
check "the services on a backend" "sideways: services/a.cpp includes services/window/b.h" \
  'services/a.cpp=#include "services/window/b.h"'
check "the program on the front ends" "upward: program/startup.cpp includes apps/command_line.h" \
  'program/startup.cpp=#include "apps/command_line.h"'
check "one executable's front end on another's" "sideways: apps/window/a.cpp includes apps/replay/b.h" \
  'apps/window/a.cpp=#include "apps/replay/b.h"'
check "the shared front ends on one executable's" "sideways: apps/a.cpp includes apps/window/b.h" \
  'apps/a.cpp=#include "apps/window/b.h"'
check "SDL in a front end that is no main" "above the services: apps/window/keys.cpp includes SDL.h" \
  'apps/window/keys.cpp=#include <SDL.h>'
check "a main outside the front ends" "above the services: program/window_main.cpp includes SDL.h" \
  'program/window_main.cpp=#include <SDL.h>'
check "the program on a backend" "a backend outside the front ends: program/startup.cpp includes services/replay/b.h" \
  'program/startup.cpp=#include "services/replay/b.h"'
check "a subsystem on a backend" "a backend outside the front ends: screens/a.cpp includes services/window/b.h" \
  'screens/a.cpp=#include "services/window/b.h"'
check "SDL above the services" "above the services: screens/a.cpp includes SDL.h" \
  'screens/a.cpp=#include <SDL.h>'
check "emscripten above the services" "above the services: core/a.cpp includes emscripten.h" \
  'core/a.cpp=#include <emscripten.h>'
check "a folder with no floor" "no floor: lessons/a.cpp" \
  'lessons/a.cpp=#include "core/state.h"'
check "a source at the top of the tree" "no floor: main.cpp" \
  'main.cpp=#include "core/state.h"'
check "two subsystems on each other" "each other: exercise and words" \
  'exercise/a.cpp=#include "words/b.h"' \
  'words/b.cpp=#include "exercise/a.h"'
check "three subsystems in a loop" "a loop of includes: exercise music words" \
  'exercise/a.cpp=#include "words/b.h"' \
  'words/b.cpp=#include "music/c.h"' \
  'music/c.cpp=#include "exercise/a.h"'
check "build folders left out" "" \
  'build/core/a.cpp=#include "program/b.h"' \
  'build-web/x.cpp=#include "program/b.h"'

[ "$fail" = 0 ] && echo "all floor cases pass"
exit $fail
