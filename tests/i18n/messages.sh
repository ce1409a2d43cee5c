#!/usr/bin/env bash
# Each kind of message a teacher reads, through the real executables, under
# English and Italian locales: a bad value of an option, an unknown option,
# a missing value, the pointer to --help, a word type the word file lacks,
# --help itself, the configuration file (read by frvga, which refuses it
# before it opens any window), the word file, the class file and a pupil's
# name. Under every English locale each message is the English one and
# holds none of the Italian, and the other way round: Italian under
# LANG=it_IT.UTF-8 though this system may not have that locale installed,
# under LC_MESSAGES alone, and under LANGUAGE=it with another locale; and,
# where localedef can make it_IT.UTF-8 in a folder of the test's own
# (LOCPATH), with the locale installed too.
#
#   messages.sh REPLAY_TOOL [FRVGA]
# FRVGA is empty when the window build is off: its cases are skipped.
set -u
replay=$1
frvga=${2:-}
data=$(cd "$(dirname "$0")/../replay/data" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail=0

mkdir -p "$scratch/config/tirlo"
printf 'lock = on\nphases = 6-7\n' >"$scratch/config/tirlo/tirlo.conf"
printf 'Anna\nR2-D2\n' >"$scratch/classe.txt"
printf 'state\n' >"$scratch/state.replay"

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

# A case, its fields between '^': the tool (replay or frvga), its
# arguments, the stream (err or out), the exit code, then the English text
# and the Italian text the stream must hold. @TOOL@ is the tool's name, @DATA@ the fixtures' data
# folder, @S@ the test's scratch folder.
cases=$(cat <<'CASES'
replay^--melody 9^err^2^frvga-replay: bad value '9' for option '--melody': a melody from 0 to 7^frvga-replay: valore «9» non valido per l'opzione «--melody»: una melodia da 0 a 7
replay^--phases 0-3^err^2^bad value '0-3' for option '--phases': two phases from 1 to 5, the first not after the last, as 1-3, or one phase, as 3^valore «0-3» non valido per l'opzione «--phases»: due fasi da 1 a 5, la prima non dopo l'ultima, come 1-3, o una fase sola, come 3
replay^--volume 3^err^2^frvga-replay: unknown option '--volume'^frvga-replay: opzione sconosciuta «--volume»
replay^--sound^err^2^option '--sound' needs a value (on|off)^l'opzione «--sound» vuole un valore (on|off)
replay^--pupil^err^2^option '--pupil' needs a value (NAME)^l'opzione «--pupil» vuole un valore (NOME)
replay^--lock=on^err^2^option '--lock' takes no value^l'opzione «--lock» non prende un valore
replay^-x^err^2^Try 'frvga-replay --help' for more information.^Usare «frvga-replay --help» per maggiori informazioni.
replay^@S@/state.replay extra^err^2^one SCRIPT only: 'extra' is one too many^un solo SCRIPT: «extra» è di troppo
replay^--words @DATA@/classe.txt --type 2^err^2^bad value '2' for option '--type': a word type from 0 to 1, as the F5 menu numbers them^valore «2» non valido per l'opzione «--type»: un tipo di parole da 0 a 1, con il numero che ha nel menu di F5
replay^--help^out^0^Usage: frvga-replay [OPTION]... [SCRIPT]^Uso: frvga-replay [OPZIONE]... [SCRIPT]
replay^--help^out^0^  --pupil NAME     record this lesson for the pupil NAME^  --pupil NOME        registra questa lezione per l'alunno NOME
replay^--help^out^0^  --phases A-B     run phases A to B (1 to 5) for each word; a single N is N-N^  --phases A-B        fa le fasi da A a B (da 1 a 5) per ogni parola; un numero solo N è N-N
replay^--help^out^0^  --help           show this help and exit^  --help              mostra questo aiuto ed esce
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
CASES
)

runs=0
while IFS='^' read -r which args stream code english italian; do
  [ -n "$which" ] || continue
  case $which in
    replay) tool=$replay ;;
    frvga) tool=$frvga ;;
  esac
  if [ -z "$tool" ]; then
    echo "skipped (no window build): $which $args"
    continue
  fi
  args=${args//@DATA@/$data}
  args=${args//@S@/$scratch}
  english=${english//@S@/$scratch}
  italian=${italian//@S@/$scratch}
  read -r -a words <<<"$args"
  for entry in "${locales[@]}"; do
    language=${entry%%|*}
    read -r -a variables <<<"${entry#*|}"
    if [ "$language" = it ]; then want=$italian other=$english; else want=$english other=$italian; fi
    timeout 20 env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE -u DISPLAY -u WAYLAND_DISPLAY \
      XDG_CONFIG_HOME="$scratch/config" "${variables[@]}" "$tool" "${words[@]}" \
      </dev/null >"$scratch/out" 2>"$scratch/err"
    got=$?
    runs=$((runs + 1))
    if [ "$got" != "$code" ] || ! grep -qF -- "$want" "$scratch/$stream" ||
      grep -qF -- "$other" "$scratch/$stream"; then
      echo "FAIL: ${entry#*|} $(basename "$tool") $args: exit $got (expected $code)"
      echo "  wanted on standard ${stream/err/error}: $want"
      echo "  and not: $other"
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
