#!/usr/bin/env bash
# The floors as the build keeps them: in a copy of the tree, each case puts
# a source with one include line into a folder, and the build must compile
# it when the include stands on the folder itself or on a floor below it
# that its library links, and refuse it, the header not found, when it goes
# a floor up, to a folder beside it, from one backend into another, to a
# backend from above the services, or into what stands beside the program.
# The copy is configured once, with the Makefile generator, and each case's
# source compiled alone.
#
#   floors_build_test.sh TREE
set -uo pipefail
tree=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# FOLDER|INCLUDE|ok or refused
cases=(
  "services|services/services.h|ok"
  "services/replay|services/backend.h|ok"
  "core|services/services.h|ok"
  "exercise|core/state.h|ok"
  "words|core/key_codes.h|ok"
  "records|core/state.h|ok"
  "program|screens/screens.h|ok"
  "program|records/session.h|ok"
  "apps|program/program.h|ok"
  "apps/replay|apps/command_line.h|ok"
  "apps/replay|services/replay/replay_backend.h|ok"
  "services|core/state.h|refused"
  "services|services/replay/replay_backend.h|refused"
  "services/replay|services/window/window_backend.h|refused"
  "core|exercise/phases.h|refused"
  "core|program/program.h|refused"
  "exercise|words/word_list.h|refused"
  "words|screens/screens.h|refused"
  "records|exercise/phases.h|refused"
  "screens|program/function_keys.h|refused"
  "program|services/replay/replay_backend.h|refused"
  "program|tests/unit/test_backend.h|refused"
  "program|apps/command_line.h|refused"
  "apps|services/replay/replay_backend.h|refused"
  "apps/replay|apps/browser/browser_records.h|refused"
  "apps/replay|services/window/window_backend.h|refused"
)

mkdir -p "$work/tree"
tar -C "$tree" --exclude=./.git --exclude='./build*' --exclude=./docs --exclude=node_modules -cf - . |
  tar -C "$work/tree" -xf -
for i in "${!cases[@]}"; do
  IFS='|' read -r folder include _ <<<"${cases[$i]}"
  printf '#include "%s"\n' "$include" >"$work/tree/$folder/floors_case_$i.cpp"
done

if ! cmake -S "$work/tree" -B "$work/build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug \
  -DTIRLO_TESTS=OFF -DTIRLO_WINDOW=OFF >"$work/configure.log" 2>&1; then
  echo "FAIL: the copy of the tree does not configure:"
  cat "$work/configure.log"
  exit 1
fi

fail=0
for i in "${!cases[@]}"; do
  IFS='|' read -r folder include expected <<<"${cases[$i]}"
  # The Makefile that builds the case's object, and its name there.
  makefile=$(grep -l -E "^([^ ]*/)?floors_case_$i\.o:" $(find "$work/build" -name Makefile) 2>/dev/null | head -n 1)
  if [ -z "$makefile" ]; then
    echo "FAIL: $folder/floors_case_$i.cpp is compiled by no library of the build"
    fail=1
    continue
  fi
  object=$(grep -o -E "^([^ ]*/)?floors_case_$i\.o" "$makefile" | head -n 1)
  out=$(make -C "$(dirname "$makefile")" "$object" 2>&1)
  code=$?
  case "$expected" in
    ok)
      if [ "$code" != 0 ]; then
        echo "FAIL: $folder including $include should compile:"
        echo "$out" | grep -E 'error' | head -n 5
        fail=1
      fi
      ;;
    refused)
      if [ "$code" = 0 ]; then
        echo "FAIL: $folder including $include compiled"
        fail=1
      elif ! grep -qF "$include: No such file" <<<"$out"; then
        echo "FAIL: $folder including $include failed, but not for the header:"
        echo "$out" | grep -E 'error' | head -n 5
        fail=1
      fi
      ;;
  esac
done

[ "$fail" = 0 ] && echo "all ${#cases[@]} floor cases build as the floors allow"
exit $fail
