#!/usr/bin/env bash
# Each kind of message a teacher reads, through the real executables, under
# English and Italian locales: a bad value of an option, an unknown option,
# a missing value, the pointer to --help, a word type the word file lacks,
# --help itself, the configuration file (read by frvga, which refuses it
# before it opens any window), the word file, the class file and a pupil's
# name; the replay tool's script (a line it does not take, a line too long,
# a script path that is a folder or a device, standard input that cannot be
# read), a shot it cannot write, standard output that cannot be written;
# the title picture, named outright or looked for beside the program, in
# its data folder and in the current folder (by copies of the tools in a
# folder with no picture); the window's message when no display answers;
# the pupils' records (a file missing, empty, not a records file,
# foreign, of a newer schema, an export with a bad line, a folder without
# records files, a file the lesson cannot write); the review lesson (a bad
# number of words on the command line and in the configuration file, no
# pupil named or picked, no session yet, nothing due, records it cannot
# read); and tirlo-report (a bad
# option, a missing value, --help, its refusals of a command line and of an
# output, the family's page of no pupil and of no session, an unknown
# pupil, a bad name, a bad class file, the question before deleting and its
# answer, what it deleted, its lists). Under every English locale each
# message is the English one and holds none of the Italian, nor the
# records' Italian prefix "Registro:" anywhere, and the other way round
# (no "Records:" under an Italian one): Italian under
# LANG=it_IT.UTF-8 though this system may not have that locale installed,
# under LC_MESSAGES alone, and under LANGUAGE=it with another locale; and,
# where localedef can make it_IT.UTF-8 in a folder of the test's own
# (LOCPATH), with the locale installed too.
#
#   messages.sh REPLAY_TOOL REPORT_TOOL [FRVGA]
# FRVGA is empty when the window build is off: its cases are skipped.
set -u
# The tools by their full paths: the cases run in a folder of their own.
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
replay=$(absolute "$1")
report=$(absolute "$2")
frvga=${3:+$(absolute "$3")}
data=$(cd "$(dirname "$0")/../replay/data" && pwd)
# The folder's real path: the picture's places are named by theirs.
scratch=$(cd "$(mktemp -d)" && pwd -P)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
fail=0

mkdir -p "$scratch/config/tirlo"
printf 'lock = on\nphases = 6-7\n' >"$scratch/config/tirlo/tirlo.conf"
printf 'Anna\nR2-D2\n' >"$scratch/classe.txt"
printf 'state\n' >"$scratch/state.replay"
printf 'key Enter\nkey Enter\nkey Enter\nstate\n' >"$scratch/lesson.replay"

# The records the cases read, kept apart and put back before every run, so
# that a case that deletes finds them whole: an export of one session of
# Anna's, an export with a bad line, a records file of a newer schema, an
# empty file, a folder with no records file.
pristine=$scratch/pristine
mkdir -p "$pristine" "$scratch/aula"
printf 'tirlo-registro 2\nS\ta1\tAnna\t2026-11-02T09:00:00+01:00\tVGA 1.0.0\tincorporato\t\tfasi 3-4\nE\ta1\t2026-11-02T09:10:00+01:00\n' \
  >"$pristine/anna.txt"
printf 'tirlo-registro 2\nX\tid\n' >"$pristine/danneggiato.txt"
sqlite3 "$pristine/nuovo.sqlite" "PRAGMA application_id = 1416196716; PRAGMA user_version = 99; CREATE TABLE t (x);" ||
  { echo "sqlite3 could not make the records file of a newer schema"; exit 1; }
: >"$pristine/vuoto.sqlite"
printf 'appunti\n' >"$scratch/aula/note.txt"
# The review lesson's: a lesson that goes past the title screens and
# practises nothing, and one whose child practises without a name; Anna's
# records with one word right at once (in box 2, due two sessions on, so
# that nothing is due in the next); a computer room's folder whose other
# file is damaged; a configuration that asks for too long a review.
printf 'key Enter\nkey Enter\nstate\n' >"$scratch/start.replay"
printf 'key Enter\nkey Enter\nkey Esc\nstate\n' >"$scratch/no_name.replay"
printf 'key Enter\nkey Enter\ntype U\ntype V\ntype A\nwait 30\n' >"$scratch/uva.replay"
"$replay" --phases 1 --pupil Anna --records "$pristine/ripasso.sqlite" "$scratch/uva.replay" >/dev/null 2>&1 ||
  { echo "the replay tool could not make Anna's records for the review"; exit 1; }
mkdir -p "$scratch/aula_guasta" "$scratch/config_ripasso/tirlo"
cp "$pristine/danneggiato.txt" "$scratch/aula_guasta/"
printf 'review = on\nreview-words = 99\n' >"$scratch/config_ripasso/tirlo/tirlo.conf"
# Scripts with one bad line each, and shots that cannot be written: into a
# folder that is not there, onto a folder, into a folder the user may not
# write in.
printf 'time\nbogus\n' >"$scratch/bogus.replay"
printf 'wait 0x10\n' >"$scratch/hex.replay"
printf 'key €\n' >"$scratch/euro.replay"
printf 'set bannerText "a\\q"\n' >"$scratch/escape.replay"
{ printf '#'; head -c 65536 /dev/zero | tr '\0' x; printf '\n'; } >"$scratch/long.replay"
printf 'shot %s\n' "$scratch/nessuna/foto.png" >"$scratch/shot_nowhere.replay"
printf 'shot %s\n' "$scratch" >"$scratch/shot_folder.replay"
mkdir "$scratch/chiusa"
chmod 555 "$scratch/chiusa"
printf 'shot %s\n' "$scratch/chiusa/foto.png" >"$scratch/shot_locked.replay"
# Title pictures: one that is none, in the folder the tools are started
# from; the copies of the tools in bin/, beside no picture, with the
# build's catalog.
printf 'not a picture\n' >"$scratch/brutta.pic"
mkdir -p "$scratch/here" "$scratch/bin" "$scratch/runtime"
cp "$scratch/brutta.pic" "$scratch/here/1.pic"
chmod 700 "$scratch/runtime"
cp "$replay" "$scratch/bin/"
[ -z "$frvga" ] || cp "$frvga" "$scratch/bin/"
ln -s "$(cd "$(dirname "$replay")/locale" && pwd)" "$scratch/bin/locale"
# A user the folder's permissions hold back: root writes into any folder,
# so as root the cases of a locked folder run as nobody.
as_user=()
if [ "$(id -u)" = 0 ]; then
  if command -v setpriv >/dev/null; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 755 "$scratch"
  else
    as_user=(none)
  fi
fi

# The locales, each as variables of the environment, the messages' language
# it must give first.
locales=(
  "en|LANG=C"
  "en|LANG=C.UTF-8"
  "en|LANG=en_US.UTF-8"
  "en|LC_ALL=C LANG=it_IT.UTF-8"
  "en|LANG=it_IT.UTF-8 LANGUAGE=en_US:en"
  "en|"
  "it|LANG=it_IT.UTF-8"
  "it|LANG=it_IT"
  "it|LANG=C.UTF-8 LC_MESSAGES=it_IT.UTF-8"
  "it|LANG=en_US.UTF-8 LANGUAGE=it"
)
# The locale itself, installed where only this test's programs look.
mkdir -p "$scratch/locales"
if localedef -i it_IT -f UTF-8 "$scratch/locales/it_IT.UTF-8" >/dev/null 2>&1; then
  locales+=("it|LOCPATH=$scratch/locales LANG=it_IT.UTF-8")
  installed=yes
else
  installed=no
  echo "localedef cannot make it_IT.UTF-8 here: the case of the installed locale is left out"
fi

# A case, its fields between '^': the tool (replay, report or frvga; lone-replay and
# lone-frvga for their copies beside no picture; user-replay for the tool
# run by a user who is not root), its arguments, the stream (err or out),
# the exit code, then the English text and the Italian text the stream must
# hold. @DATA@ is the fixtures' data folder, @S@ the test's scratch folder,
# @TAB@ a tab.
# Among the arguments, NAME=VALUE before the first argument is a variable
# of the environment, <FILE standard input (else /dev/null) and >FILE
# standard output. Every case runs in @S@/here.
cases=$(cat <<'CASES'
replay^--melody 9^err^2^frvga-replay: bad value '9' for option '--melody': a melody from 0 to 7^frvga-replay: valore «9» non valido per l'opzione «--melody»: una melodia da 0 a 7
replay^--phases 0-3^err^2^bad value '0-3' for option '--phases': two phases from 1 to 5, the first not after the last, as 1-3, or one phase, as 3^valore «0-3» non valido per l'opzione «--phases»: due fasi da 1 a 5, la prima non dopo l'ultima, come 1-3, o una fase sola, come 3
replay^--volume 3^err^2^frvga-replay: unknown option '--volume'^frvga-replay: opzione sconosciuta «--volume»
replay^--sound^err^2^option '--sound' needs a value (on|off)^l'opzione «--sound» vuole un valore (on|off)
replay^--pupil^err^2^option '--pupil' needs a value (NAME)^l'opzione «--pupil» vuole un valore (NOME)
replay^--lock=on^err^2^option '--lock' takes no value^l'opzione «--lock» non prende un valore
replay^-x^err^2^Try 'frvga-replay --help' for more information.^Usa «frvga-replay --help» per saperne di più.
replay^@S@/state.replay extra^err^2^one SCRIPT only: 'extra' is one too many^un solo SCRIPT: «extra» è di troppo
replay^--words @DATA@/classe.txt --type 2^err^2^bad value '2' for option '--type': a word type from 0 to 1, as the F5 menu numbers them^valore «2» non valido per l'opzione «--type»: un tipo di parole da 0 a 1, con il numero che ha nel menu di F5
replay^--help^out^0^Usage: frvga-replay [OPTION]... [SCRIPT]^Uso: frvga-replay [OPZIONE]... [SCRIPT]
replay^--help^out^0^  --pupil NAME      record this lesson for the pupil NAME^  --pupil NOME        registra questa lezione per l'alunno NOME
replay^--help^out^0^  --phases A-B      run phases A to B (1 to 5) for each word; a single N is N-N^  --phases A-B        fa le fasi da A a B (da 1 a 5) per ogni parola; un numero solo N è N-N
replay^--help^out^0^  --help            show this help and exit^  --help              mostra questo aiuto ed esce
replay^--words @DATA@/sbagliato.txt^err^2^sbagliato.txt:6:25: word too long: 27 characters (at most 24)^sbagliato.txt:6:25: parola troppo lunga: 27 caratteri (al massimo 24)
replay^--words @DATA@/nessun_file.txt^err^2^nessun_file.txt: the file does not exist^nessun_file.txt: il file non esiste
replay^--class @S@/classe.txt^err^2^Line 2: A name may hold only letters, blanks, apostrophes, hyphens and full stops^Riga 2: Il nome può contenere solo lettere, spazi, apostrofi, trattini e punti
replay^--class @S@/nessuna.txt^err^2^Class: cannot read @S@/nessuna.txt: No such file or directory^Classe: impossibile leggere @S@/nessuna.txt: File o directory non esistente
replay^--class @S@^err^2^Class: cannot read @S@: is a folder^Classe: impossibile leggere @S@: è una cartella
replay^--pupil Anna<3^err^2^A name may hold only letters, blanks, apostrophes, hyphens and full stops^Il nome può contenere solo lettere, spazi, apostrofi, trattini e punti
replay^--pupil Anna<3^err^2^bad value 'Anna<3' for option '--pupil': 1 to 40 letters, blanks, apostrophes, hyphens or full stops^valore «Anna<3» non valido per l'opzione «--pupil»: da 1 a 40 lettere, spazi, apostrofi, trattini o punti
frvga^--help^out^0^Exit status: 0 at the end through F10 or when the window is closed, 1 when^Stato d'uscita: 0 alla fine con F10 o quando si chiude la finestra, 1 quando
frvga^--melody 8^err^2^frvga: bad value '8' for option '--melody': a melody from 0 to 7^frvga: valore «8» non valido per l'opzione «--melody»: una melodia da 0 a 7
frvga^^err^2^frvga: @S@/config/tirlo/tirlo.conf:2: bad value '6-7' for 'phases': two phases from 1 to 5^frvga: @S@/config/tirlo/tirlo.conf:2: valore «6-7» non valido per «phases»: due fasi da 1 a 5
replay^@S@/bogus.replay^err^2^replay: line 2: "bogus": not understood^replay: riga 2: "bogus": comando sconosciuto o scritto male
replay^@S@/hex.replay^err^2^replay: line 1: "wait 0x10": not a finite decimal number: '0x10'^replay: riga 1: "wait 0x10": non è un numero decimale finito: «0x10»
replay^@S@/euro.replay^err^2^replay: line 1: "key €": key name '€' has a character that code page 437 lacks^replay: riga 1: "key €": il nome di tasto «€» contiene un carattere che il programma non ha (non è nella code page 437)
replay^@S@/escape.replay^err^2^replay: line 1: "set bannerText "a\q"": unknown escape \q^replay: riga 1: "set bannerText "a\q"": barra rovesciata seguita da un carattere che non vale: \q
replay^@S@/long.replay^err^2^"...: a line longer than 65536 bytes^"...: una riga più lunga di 65536 byte
replay^@S@^err^2^replay: the script @S@ is a folder, not a regular file or FIFO^replay: lo script «@S@» è una cartella, non un file normale né una FIFO
replay^/dev/zero^err^2^replay: the script /dev/zero is a special file, not a regular file or FIFO^replay: lo script «/dev/zero» è un file speciale, non un file normale né una FIFO
replay^@S@/nessuno.replay^err^2^replay: cannot read the script @S@/nessuno.replay: No such file or directory^replay: impossibile leggere lo script «@S@/nessuno.replay»: File o directory non esistente
replay^<@S@^err^2^replay: cannot read standard input: Is a directory^replay: impossibile leggere lo script che arriva in ingresso: È una directory
replay^@S@/shot_nowhere.replay^err^1^replay: line 1: cannot write the shot @S@/nessuna/foto.png: No such file or directory^replay: riga 1: impossibile scrivere la foto dello schermo «@S@/nessuna/foto.png»: File o directory non esistente
replay^@S@/shot_folder.replay^err^1^replay: line 1: cannot write the shot @S@: it is a folder^replay: riga 1: impossibile scrivere la foto dello schermo «@S@»: è una cartella
user-replay^@S@/shot_locked.replay^err^1^replay: line 1: cannot write the shot @S@/chiusa/foto.png: Permission denied^replay: riga 1: impossibile scrivere la foto dello schermo «@S@/chiusa/foto.png»: Permesso negato
replay^>/dev/full @S@/state.replay^err^1^replay: cannot write standard output: No space left on device^replay: impossibile scrivere l'uscita: Spazio esaurito sul dispositivo
replay^--picture @S@/brutta.pic @S@/state.replay^err^1^frvga-replay: @S@/brutta.pic: not a picture file (first byte is not 0xFD)^frvga-replay: @S@/brutta.pic: non è un file di immagine (il primo byte non è 0xFD)
replay^--picture @S@/nessuna.pic @S@/state.replay^err^1^frvga-replay: @S@/nessuna.pic: file not found^frvga-replay: @S@/nessuna.pic: file non trovato
replay^--picture @S@ @S@/state.replay^err^1^frvga-replay: @S@: is a folder, not a picture file^frvga-replay: @S@: è una cartella, non un file di immagine
lone-replay^@S@/state.replay^err^1^frvga-replay: no good picture 1.pic in any place tried:^frvga-replay: nessuna immagine «1.pic» valida in nessuno dei posti provati:
lone-replay^@S@/state.replay^err^1^  @S@/bin/1.pic (beside the program): file not found^  @S@/bin/1.pic (accanto al programma): file non trovato
lone-replay^@S@/state.replay^err^1^  @S@/share/tirlo/1.pic (the program's data folder): file not found^  @S@/share/tirlo/1.pic (la cartella dei dati del programma): file non trovato
lone-replay^@S@/state.replay^err^1^  @S@/here/1.pic (the current folder): not a picture file (first byte is not 0xFD)^  @S@/here/1.pic (la cartella da cui è partito): non è un file di immagine (il primo byte non è 0xFD)
lone-frvga^XDG_CONFIG_HOME=@S@/none^err^1^frvga: no good picture 1.pic in any place tried:^frvga: nessuna immagine «1.pic» valida in nessuno dei posti provati:
lone-frvga^XDG_CONFIG_HOME=@S@/none^err^1^  @S@/here/1.pic (the current folder): not a picture file (first byte is not 0xFD)^  @S@/here/1.pic (la cartella da cui è partito): non è un file di immagine (il primo byte non è 0xFD)
frvga^XDG_CONFIG_HOME=@S@/none XDG_RUNTIME_DIR=@S@/runtime SDL_AUDIODRIVER=dummy^err^1^tirlo: cannot open a window: no display server answered (tried x11 with DISPLAY not set^tirlo: impossibile aprire una finestra: nessuno schermo grafico ha risposto (provati: x11 con DISPLAY non impostato
frvga^XDG_CONFIG_HOME=@S@/none XDG_RUNTIME_DIR=@S@/runtime SDL_AUDIODRIVER=dummy^err^1^tirlo: a graphical session (X11 or Wayland) is needed: start Tirlo from the desktop^tirlo: serve una sessione grafica (X11 o Wayland): avvia Tirlo dal desktop
replay^--pupil Anna --records @S@/classe.txt @S@/state.replay^err^1^Records: @S@/classe.txt is not a Tirlo records file^Registro: @S@/classe.txt non è un file di registro di Tirlo
replay^--pupil Anna --records @S@/nuovo.sqlite @S@/state.replay^err^1^Records: @S@/nuovo.sqlite comes from a newer Tirlo (schema 99)^Registro: @S@/nuovo.sqlite viene da una versione più recente di Tirlo (schema 99)
replay^--pupil Anna --records /dev/null/x.sqlite @S@/lesson.replay^err^0^Records: cannot write to /dev/null/x.sqlite: the folder /dev/null is not there; the exercise goes on, and the work is recorded if the file can be written before the end^Registro: impossibile scrivere in /dev/null/x.sqlite: la cartella /dev/null non c'è; l'esercizio continua, e il lavoro sarà registrato se il file torna scrivibile prima della fine
replay^--pupil Anna --records /dev/null/x.sqlite @S@/lesson.replay^err^0^Records: 2 entries not written to /dev/null/x.sqlite^Registro: 2 voci non scritte in /dev/null/x.sqlite
replay^--review-words 0^err^2^bad value '0' for option '--review-words': a number of words from 1 to 50^valore «0» non valido per l'opzione «--review-words»: un numero di parole da 1 a 50
replay^--help^out^0^  --review-words N  give at most N words in the review (1 to 50, default 20)^  --review-words N    dà al massimo N parole nel ripasso (da 1 a 50, se non dici niente 20)
frvga^XDG_CONFIG_HOME=@S@/config_ripasso^err^2^frvga: @S@/config_ripasso/tirlo/tirlo.conf:2: bad value '99' for 'review-words': a number of words from 1 to 50^frvga: @S@/config_ripasso/tirlo/tirlo.conf:2: valore «99» non valido per «review-words»: un numero di parole da 1 a 50
replay^--review @S@/start.replay^err^0^Review: no pupil is named (--pupil or --class): the lesson is the usual one, without a review^Ripasso: manca il nome di un alunno (--pupil o --class): la lezione è quella solita, senza ripasso
replay^--review --class @DATA@/classe_2b.txt --records /nonexistent/x.sqlite @S@/no_name.replay^err^0^Review: no name was picked on the class screen: the lesson is the usual one, without a review^Ripasso: sullo schermo della classe non è stato scelto nessun nome: la lezione è quella solita, senza ripasso
replay^--review --pupil Anna --records @S@/senza_sessioni.sqlite @S@/start.replay^err^0^Review: Anna has no session with this word list in the records yet: the lesson is the usual one, without a review^Ripasso: nel registro Anna non ha ancora nessuna sessione con queste parole: la lezione è quella solita, senza ripasso
replay^--review --pupil Anna --records @S@/ripasso.sqlite @S@/start.replay^err^0^Review: no word is due for Anna: the lesson is the usual one, without a review^Ripasso: per Anna non c'è nessuna parola da ripassare: la lezione è quella solita, senza ripasso
replay^--review --pupil Anna --records @S@/aula_guasta @S@/start.replay^err^0^Review: the records cannot be read, so the lesson is the usual one, without a review: Records: @S@/aula_guasta/danneggiato.txt, line 2: damaged file^Ripasso: il registro non si può leggere, quindi la lezione è quella solita, senza ripasso: Registro: @S@/aula_guasta/danneggiato.txt, riga 2: file danneggiato
report^--records @S@/nessuno.sqlite --pupils^err^2^tirlo-report: Records: the file @S@/nessuno.sqlite does not exist^tirlo-report: Registro: il file @S@/nessuno.sqlite non esiste
report^--records @S@/vuoto.sqlite --pupils^err^2^Records: @S@/vuoto.sqlite is empty^Registro: @S@/vuoto.sqlite è vuoto
report^--records /dev/null --pupils^err^2^Records: /dev/null is not a records file^Registro: /dev/null non è un file di registro
report^--records @S@/classe.txt --pupils^err^2^Records: @S@/classe.txt is not a Tirlo records file^Registro: @S@/classe.txt non è un file di registro di Tirlo
report^--records @S@/nuovo.sqlite --pupils^err^2^Records: @S@/nuovo.sqlite comes from a newer Tirlo (schema 99)^Registro: @S@/nuovo.sqlite viene da una versione più recente di Tirlo (schema 99)
report^--records @S@/danneggiato.txt --pupils^err^2^Records: @S@/danneggiato.txt, line 2: damaged file^Registro: @S@/danneggiato.txt, riga 2: file danneggiato
report^--records @S@/aula --pupils^err^2^Records: no records file in the folder @S@/aula^Registro: nessun file di registro nella cartella @S@/aula
report^--pdf out.pdf^err^2^tirlo-report: unknown option --pdf^tirlo-report: opzione sconosciuta --pdf
report^--pdf out.pdf^err^2^Usage:^Uso:
report^--records^err^2^tirlo-report: missing the value of --records^tirlo-report: manca il valore di --records
report^--help^out^0^  tirlo-report [--records FILE|FOLDER]... --forget-class CLASSFILE [--yes]^  tirlo-report [--records FILE|CARTELLA]... --forget-class FILE_DELLA_CLASSE [--yes]
report^--help^out^0^delete the data of a pupil, and compact the file^cancella i dati di un alunno, e compatta il file
report^--help^out^0^Exit status: 0 when all went well^Stato d'uscita: 0 se tutto va bene
report^--records @S@/anna.txt --pupils --yes^err^2^--yes goes only with --forget-class or --forget-all^--yes vale solo con --forget-class o --forget-all
report^--records @S@/anna.txt --from 2026-13-01 --pupils^err^2^bad date 2026-13-01 (YYYY-MM-DD)^data non valida 2026-13-01 (AAAA-MM-GG)
report^--records @S@/anna.txt --html @S@/anna.txt^err^2^will not write over @S@/anna.txt: it is the records read (@S@/anna.txt)^non scrivo su @S@/anna.txt: è il registro letto (@S@/anna.txt)
report^--records @S@/anna.txt --csv @S@/nuovo.sqlite^err^2^will not write over @S@/nuovo.sqlite: it is an SQLite file^non scrivo su @S@/nuovo.sqlite: è un file SQLite
report^--records @S@/anna.txt --html @S@/r.html --csv @S@/r.html^err^2^will not write over @S@/r.html: it is both the page and the table (@S@/r.html)^non scrivo su @S@/r.html: è sia la pagina sia la tabella (@S@/r.html)
report^--records @S@/anna.txt --family --html @S@/f.html^err^2^--family needs --pupil NAME and --html, without --csv^--family vuole --pupil NOME e --html, senza --csv
report^--records @S@/anna.txt --pupil anna --family --from 2027-01-01 --html @S@/f.html^err^2^Records: no session for the family page^Registro: nessuna sessione per la pagina della famiglia
report^--records @S@/anna.txt --pupil Carla --sessions^err^2^tirlo-report: unknown pupil Carla^tirlo-report: alunno sconosciuto Carla
report^--records @S@/anna.txt --rename Anna R2-D2^err^2^bad name R2-D2: A name may hold only letters, blanks, apostrophes, hyphens and full stops^nome non valido R2-D2: Il nome può contenere solo lettere, spazi, apostrofi, trattini e punti
report^--records @S@/anna.txt --forget-class @S@/classe.txt^err^2^  Line 2: A name may hold only letters^  Riga 2: Il nome può contenere solo lettere
report^--records @S@/anna.txt --forget-all^err^1^Delete the data of 1 pupil (Anna)? Type SI to confirm^Cancellare i dati di 1 alunno (Anna)? Scrivi SI per confermare
report^--records @S@/anna.txt --forget-all^err^1^Nothing deleted.^Nessun dato cancellato.
report^--records @S@/anna.txt --forget anna^out^0^@S@/anna.txt: 1 session of Anna deleted^@S@/anna.txt: 1 sessione di Anna cancellata
report^--records @S@/anna.txt --forget-all --yes^out^0^Deleted the data of 1 pupil: Anna.^Cancellati i dati di 1 alunno: Anna.
report^--records @S@/anna.txt --pupils^out^0^pupil@TAB@sessions@TAB@last session^alunno@TAB@sessioni@TAB@ultima sessione
report^--records @S@/anna.txt --sessions^out^0^session@TAB@pupil@TAB@start@TAB@end@TAB@words^sessione@TAB@alunno@TAB@inizio@TAB@fine@TAB@parole
CASES
)

runs=0
cd "$scratch/here" || exit 1
while IFS='^' read -r which args stream code english italian; do
  [ -n "$which" ] || continue
  runner=()
  case $which in
    replay) tool=$replay ;;
    report) tool=$report ;;
    frvga) tool=$frvga ;;
    lone-replay) tool=$scratch/bin/$(basename "$replay") ;;
    lone-frvga) tool=${frvga:+$scratch/bin/$(basename "$frvga")} ;;
    user-replay)
      tool=$replay
      runner=("${as_user[@]}")
      ;;
  esac
  if [ -z "$tool" ]; then
    echo "skipped (no window build): $which $args"
    continue
  fi
  if [ "${runner[*]}" = none ]; then
    echo "skipped (root, and no setpriv to run as another user): $which $args"
    continue
  fi
  args=${args//@DATA@/$data}
  args=${args//@S@/$scratch}
  english=${english//@S@/$scratch}
  italian=${italian//@S@/$scratch}
  english=${english//@TAB@/$'\t'}
  italian=${italian//@TAB@/$'\t'}
  read -r -a given <<<"$args"
  environment=() words=() input=/dev/null output=$scratch/out
  for word in ${given[@]+"${given[@]}"}; do
    if [ ${#words[@]} = 0 ] && [[ $word =~ ^[A-Z_]+= ]]; then
      environment+=("$word")
    elif [[ $word == '<'* ]]; then
      input=${word#<}
    elif [[ $word == '>'* ]]; then
      output=${word#>}
    else
      words+=("$word")
    fi
  done
  for entry in "${locales[@]}"; do
    language=${entry%%|*}
    read -r -a variables <<<"${entry#*|}"
    if [ "$language" = it ]; then
      want=$italian other=$english prefix="Records:"
    else
      want=$english other=$italian prefix="Registro:"
    fi
    cp "$pristine"/* "$scratch/"
    : >"$scratch/out"
    timeout 20 env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
      XDG_CONFIG_HOME="$scratch/config" "${variables[@]}" ${environment[@]+"${environment[@]}"} \
      ${runner[@]+"${runner[@]}"} "$tool" ${words[@]+"${words[@]}"} \
      <"$input" >"$output" 2>"$scratch/err"
    got=$?
    runs=$((runs + 1))
    if [ "$got" != "$code" ] || ! grep -qF -- "$want" "$scratch/$stream" ||
      grep -qF -- "$other" "$scratch/$stream" || grep -qF -- "$prefix" "$scratch/out" "$scratch/err"; then
      echo "FAIL: ${entry#*|} $(basename "$tool") $args: exit $got (expected $code)"
      echo "  wanted on standard ${stream/err/error}: $want"
      echo "  and not: $other, nor $prefix"
      echo "  standard error: $(head -c 600 "$scratch/err")"
      echo "  output: $(head -c 300 "$scratch/out")"
      fail=1
    fi
  done
done <<<"$cases"

# Only the messages follow the locale: under the installed Italian locale,
# whose decimal point is a comma, the replay tool still reads and writes
# numbers with a point.
if [ "$installed" = yes ]; then
  got=$(printf 'time\n' | env LOCPATH="$scratch/locales" LANG=it_IT.UTF-8 "$replay" --clock 36000.5 2>&1)
  if [ "$got" != "time 36000.5" ]; then
    echo "FAIL: the replay tool's numbers under the Italian locale: $got"
    fail=1
  fi
fi
echo "$runs runs"
exit $fail
