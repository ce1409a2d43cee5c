#!/usr/bin/env bash
# The catalog's check (po/check_catalog.sh), which fails the build, against
# catalogs that each break it once: it.po as it is passes; with a message's
# translation taken out, marked fuzzy, left empty or without one of its
# values, or with a message the code no longer writes, it fails. And on a
# small tree of its own: each way the code marks a message (tr, trLater,
# trPlural) is found, so that a catalog lacking that message fails.
#
#   catalog_check.sh TREE
set -u
tree=$1
check=$tree/po/check_catalog.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail=0

# verdict pass|fail DESCRIPTION TREE PO
verdict() {
  local want=$1 what=$2 got=pass
  bash "$check" "$3" "$4" >"$scratch/report" 2>&1 || got=fail
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: the check said $got, expected $want"
    sed 's/^/    /' "$scratch/report" | head -20
    fail=1
  else
    echo "ok: $what: $got"
  fi
}

# The catalog with the entry of one message changed by an awk program run
# on that entry alone (the entries are paragraphs).
edited() {  # edited PO MSGID AWK-PROGRAM
  awk -v id="msgid \"$2\"" 'BEGIN { RS = ""; ORS = "\n\n" }
    index($0, id "\n") == 0 { print; next }
    { '"$3"' }' "$1"
}

po=$tree/po/it.po
help='show this help and exit'
verdict pass "it.po as it is" "$tree" "$po"
edited "$po" "$help" '' >"$scratch/removed.po"
verdict fail "a translation taken out" "$tree" "$scratch/removed.po"
edited "$po" "$help" 'sub(/#, c-format/, "#, fuzzy, c-format"); print' >"$scratch/fuzzy.po"
verdict fail "a translation marked fuzzy" "$tree" "$scratch/fuzzy.po"
edited "$po" "$help" 'sub(/msgstr ".*"/, "msgstr \"\""); print' >"$scratch/empty.po"
verdict fail "an empty translation" "$tree" "$scratch/empty.po"
edited "$po" "unknown option '%s'" 'sub(/ «%s»"/, "\""); print' >"$scratch/values.po"
verdict fail "a translation without the value its English has" "$tree" "$scratch/values.po"
{ cat "$po"; printf '\n#, c-format\nmsgid "a message no code writes"\nmsgstr "un messaggio che nessuno scrive"\n'; } \
  >"$scratch/stale.po"
verdict fail "a message the code no longer writes" "$tree" "$scratch/stale.po"

# A tree of one source that marks a message each way.
small=$scratch/tree
mkdir -p "$small/program" "$small/po"
cat >"$small/program/marks.cpp" <<'EOF'
#include "services/messages.h"
const char* const kLater = trLater("kept for later");
std::string now() { return tr("said at once: %s", {"x"}); }
std::string count(unsigned long n) { return trPlural("%s apple", "%s apples", n, {std::to_string(n)}); }
EOF
cat >"$small/po/it.po" <<'EOF'
msgid ""
msgstr ""
"Project-Id-Version: Tirlo\n"
"Language: it\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

#, c-format
msgid "kept for later"
msgstr "tenuto per dopo"

#, c-format
msgid "said at once: %s"
msgstr "detto subito: %s"

#, c-format
msgid "%s apple"
msgid_plural "%s apples"
msgstr[0] "%s mela"
msgstr[1] "%s mele"
EOF
verdict pass "a small tree with every message translated" "$small" "$small/po/it.po"
for message in "kept for later" "said at once: %s" "%s apple"; do
  edited "$small/po/it.po" "$message" '' >"$scratch/small.po"
  verdict fail "the small tree without '$message'" "$small" "$scratch/small.po"
done
exit $fail
