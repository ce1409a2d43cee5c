#!/usr/bin/env bash
# Every link of the README and the guides in docs/ to a file of the tree
# resolves, and every #anchor names a heading of the page it points to.
#
#   tests/docs/check_links.sh [ROOT [PAGE...]]
#
# ROOT is the source tree (default: the one this script is in); the pages
# default to README.md and docs/*.md under it. Links are [text](target) and
# <img src="target">; web addresses and mail links are left alone, as are
# links inside `code`. Prints every broken link as PAGE:LINE: TARGET: why,
# and exits 1 if there is one.
set -euo pipefail
export LC_ALL=C.UTF-8
root=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/../..}" && pwd)
shift || true
cd "$root"
if [ $# -eq 0 ]; then
  set -- README.md docs/*.md
fi

# The anchor a heading gets: lower case, punctuation dropped, blanks as "-".
anchors_of() {  # anchors_of PAGE
  sed -n 's/^#\{1,6\}[[:space:]]\{1,\}\(.*\)$/\1/p' "$1" |
    sed -e 's/[[:space:]]*$//' -e 's/`//g' -e 's/\(.*\)/\L\1/' -e 's/[^[:alnum:] _-]//g' -e 's/ /-/g'
}

# Every link target of a page, as LINE<tab>TARGET.
targets_of() {  # targets_of PAGE
  awk '
    /^```/ { fenced = !fenced; next }
    fenced || /^    / { next }
    {
      line = $0
      gsub(/`[^`]*`/, "", line)
      while (match(line, /\]\([^) ]+\)/)) {
        print NR "\t" substr(line, RSTART + 2, RLENGTH - 3)
        line = substr(line, RSTART + RLENGTH)
      }
      while (match(line, /src="[^"]+"/)) {
        print NR "\t" substr(line, RSTART + 5, RLENGTH - 6)
        line = substr(line, RSTART + RLENGTH)
      }
    }' "$1"
}

bad=0
for page in "$@"; do
  [ -f "$page" ] || { echo "$page: no such page"; bad=1; continue; }
  dir=$(dirname "$page")
  while IFS=$'\t' read -r line target; do
    case "$target" in
      http://* | https://* | mailto:*) continue ;;
    esac
    file=${target%%#*}
    anchor=
    [[ "$target" == *#* ]] && anchor=${target#*#}
    if [ -z "$file" ]; then
      file=$page
    else
      file=$dir/$file
      if [ ! -e "$file" ]; then
        echo "$page:$line: $target: no such file"
        bad=1
        continue
      fi
    fi
    if [ -n "$anchor" ]; then
      if [ ! -f "$file" ] || [[ "$file" != *.md ]]; then
        echo "$page:$line: $target: an anchor into what is no page"
        bad=1
      elif ! anchors_of "$file" | grep -qxF -- "$anchor"; then
        echo "$page:$line: $target: no heading with that anchor"
        bad=1
      fi
    fi
  done < <(targets_of "$page")
done
exit $bad
