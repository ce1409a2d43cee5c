#!/usr/bin/env bash
# The Italian a teacher reads keeps one register (tu, never voi) and one set
# of words: the wordings below were corrected once, and none may come back
# in the program's messages (the catalog, the pages' scripts and markup, the
# report's texts and the report tool), the folder for schools, the man pages
# and the guides. A wording broken over two lines is found as well: the
# lines of a file are read as one text, blanks as one. Each hit is named by
# its file and line, with the wording to use instead.
#
# First the scan runs on a small file of its own, where it must find the
# wordings it holds (one broken over two lines) and pass over the
# corrected ones: a scan that finds nothing cannot pass the tree.
#
#   wording.sh TREE
set -u
tree=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The old wording, a tab, what to write instead. Case does not count; a
# blank stands for any run of blanks and line ends.
cat >"$scratch/table" <<'TABLE'
con 1 a 50 parole	con da 1 a 50 parole
tutte e due legate	entrambi legati, o dirlo in un altro modo
Tenete	tu: Tieni
su una cartella di rete	in una cartella di rete
nulla di lui	nulla dell'alunno, nessuna traccia dell'alunno
una impostazione	un'impostazione
vince sul	prevale sul
tutto o per niente	per intero, oppure non viene scritto affatto
+ ' voci	il singolare per una voce: 1 voce, 2 voci
{"Giuste",	"Tasti giusti"
{"Sbagliate",	"Tasti sbagliati"
{"Sbagl.",	"Tasti sbagl."
fasi;giuste;sbagliate	fasi;tasti giusti;tasti sbagliati
Volte sbagliata	Errori
Parole incorporate	Parole di Tirlo
elenco incorporato	le parole di Tirlo
Dimentica un alunno	Cancella i dati di un alunno
Dimentica…	Cancella i dati di un alunno…
'Dimenticare '	'Cancellare i dati di '
dimenticato:	Cancellati i dati di
alunno nominato	il nome di un alunno
non viene preso	non viene caricato
non sono state prese	non sono state caricate
tutto schermo	schermo intero
menù	menu
men\(`u	menu
Esportate	tu: Esporta
esportatelo	tu: esportalo
aprite	tu: apri
rispondete	tu: rispondi
la vostra	tu: la tua
chiede a voi	tu: chiede a te
leggete	senza voi: si leggono
TABLE

# scan FILE...: every old wording in the files, as FILE:LINE: «old» (new).
scan() {
  awk -v table="$scratch/table" '
    function squeeze(s) {
      s = tolower(s)
      gsub(/[ \t\r]+/, " ", s)
      sub(/^ /, "", s)
      sub(/ $/, "", s)
      return s
    }
    function flush(   k, from, at, pos, line) {
      if (name == "") return
      for (k = 1; k <= n; k++) {
        from = 1
        while ((at = index(substr(text, from), wording[k])) > 0) {
          pos = from + at - 1
          line = 1
          while (line < lines && start[line + 1] <= pos) line++
          printf "%s:%d: \302\253%s\302\273 (%s)\n", name, line, shown[k], instead[k]
          from = pos + length(wording[k])
        }
      }
    }
    BEGIN {
      while ((getline entry < table) > 0) {
        split(entry, field, "\t")
        n++
        shown[n] = field[1]
        wording[n] = squeeze(field[1])
        instead[n] = field[2]
      }
    }
    FNR == 1 { flush(); name = FILENAME; text = ""; lines = 0 }
    {
      lines++
      start[lines] = length(text) + (text == "" ? 1 : 2)
      piece = squeeze($0)
      if (piece != "") text = text == "" ? piece : text " " piece
    }
    END { flush() }
  ' "$@"
}

# The scan itself, on a file whose hits are known.
cd "$scratch" || exit 1
printf '%s\n' "Una riga giusta, ognuno con da 1 a 50 parole." "Dieci tipi, ognuno con" \
  "   1 a 50 parole." "" "A schermo intero, nel menu." "Tenete il registro; nel menù." \
  'nessun men\(`u si apre' >prova.md
expected='prova.md:2: «con 1 a 50 parole» (con da 1 a 50 parole)
prova.md:6: «Tenete» (tu: Tieni)
prova.md:6: «menù» (menu)
prova.md:7: «men\(`u» (menu)'
actual=$(scan prova.md)
if [ "$actual" != "$expected" ]; then
  echo "FAIL: the scan of a file of known wordings reported:"
  echo "$actual"
  echo "expected:"
  echo "$expected"
  exit 1
fi
echo "ok: the scan finds the old wordings of a known file, one of them over two lines, and nothing else"

# The tree: each set of files must name at least one, so that a file moved
# away cannot leave the scan with nothing to read.
cd "$tree" || exit 1
files=()
for set in po/it.po 'services/browser/*.js' 'services/browser/page/*.js' 'services/browser/*.html' 'records/*.cpp' 'tools/report/*.cpp' \
  'assets/dist/*' 'assets/man/*' web/index.html docs/insegnanti.md docs/lezione.md docs/parole.md docs/registro.md; do
  # shellcheck disable=SC2206
  found=($set)
  if [ ! -f "${found[0]}" ]; then
    echo "FAIL: no file $set in $tree"
    exit 1
  fi
  files+=("${found[@]}")
done
hits=$(scan "${files[@]}")
if [ -n "$hits" ]; then
  echo "FAIL: old wordings, each with the wording to use instead:"
  echo "$hits"
  exit 1
fi
echo "ok: none of the $(wc -l <"$scratch/table") old wordings in the ${#files[@]} files of the catalog, the pages, the report, the folder for schools, the man pages and the guides"
