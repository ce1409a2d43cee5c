#!/usr/bin/env bash
# Checks that every C++ file of the tree is in the code format of
# .clang-format; with --fix, formats them in place instead.
#
#   tools/check_format.sh [--fix] [SOURCE_TREE]
set -euo pipefail

fix=0
if [ "${1:-}" = "--fix" ]; then
  fix=1
  shift
fi
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed" >&2; exit 1; }
[ -f .clang-format ] || { echo "check_format: no .clang-format in $root" >&2; exit 1; }

# The tree's own files: those git knows, else every C++ file under it but
# the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "check_format: no C++ file found in $root" >&2; exit 1; }

if [ "$fix" = 1 ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "check_format: the files above are not in the code format; tools/check_format.sh --fix formats them" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files in the code format"
