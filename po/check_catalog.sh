#!/usr/bin/env bash
# The Italian catalog against the code: every message the code writes
# through tr(), trLater() or trPlural() (services/messages.h) has its Italian
# translation in po/it.po, none fuzzy or empty, each with the same values
# (%s, %1$s) as its English; and it.po holds no message that the code no
# longer writes, so that a message changed in the code is translated again.
# The build runs it, and fails when it does; so does the CTest test
# messages/catalog.
#
#   check_catalog.sh [--pot FILE] TREE [PO]
#
# TREE is the top of the source tree; PO is its po/it.po unless given. The
# template of every message, which msgmerge takes to bring it.po up to date
# (docs/development.md), is written to FILE with --pot. Prints what is
# wrong and exits 1 when anything is.
set -euo pipefail
pot=""
if [ "${1:-}" = --pot ]; then
  pot=$2
  shift 2
fi
tree=${1:?check_catalog.sh [--pot FILE] TREE [PO]}
po=${2:-$tree/po/it.po}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
[ -n "$pot" ] || pot=$scratch/tirlo.pot

# The program's folders and the tools beside it; the tests write no
# message of the program's.
mapfile -t sources < <(cd "$tree" && find core exercise words music screens records program apps services tools \
  \( -name '*.cpp' -o -name '*.h' \) -type f 2>/dev/null | LC_ALL=C sort)
xgettext --language=C++ --from-code=UTF-8 -k --keyword=tr:1 --keyword=trLater:1 --keyword=trPlural:1,2 \
  --flag=tr:1:c-format --flag=trLater:1:c-format --flag=trPlural:1:c-format --flag=trPlural:2:c-format \
  --add-comments=TRANSLATORS: --package-name=Tirlo --no-wrap --directory="$tree" --output="$pot" "${sources[@]}"

bad=0
# The catalog itself: its header, and each translation's values against
# those of its own English.
if ! msgfmt --check --output-file=/dev/null "$po"; then
  bad=1
fi
# Every message of the code translated (a fuzzy or an empty translation is
# none), and with the values the code's English has.
if ! msgcmp --no-fuzzy-matching "$po" "$pot"; then
  echo "$po: messages of the code with no Italian translation (above)"
  bad=1
fi
msgmerge --quiet --no-fuzzy-matching --no-wrap --output-file="$scratch/merged.po" "$po" "$pot"
if ! msgfmt --check-format --output-file=/dev/null "$scratch/merged.po"; then
  echo "$po: translations whose values (%s) differ from their English's (above)"
  bad=1
fi
# No translation of a message the code no longer writes.
if ! msgcmp --no-fuzzy-matching --use-untranslated "$pot" "$po"; then
  echo "$po: messages the code no longer writes (above): take them out, or translate the new English"
  bad=1
fi
exit $bad
