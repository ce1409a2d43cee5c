#!/usr/bin/env bash
# The folder for schools as tools/dist.sh assembles it, from stub pages and
# a stub package (building the real ones takes minutes): what lies where,
# the texts a teacher opens in Windows' Notepad (UTF-8 with a byte-order
# mark, CR LF line ends), the example class file taken by the program's own
# class screen, the zip holding the same folder, and a run that fails or
# follows an older one leaving nothing that looks finished.
#
#   dist_test.sh SOURCE_DIR REPLAY_TOOL
set -u
tree=$1
tool=$2
dist=$tree/tools/dist.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/xdg HOME=$work/home
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The stub inputs: each page says which build it is.
pages=$work/pages
mkdir -p "$pages"
for build in vga cga; do printf '<!doctype html><title>%s</title>\n' "$build" >"$pages/tirlo-$build.html"; done
deb=$work/tirlo_9.8.7-1_amd64.deb
printf 'not really a package\n' >"$deb"

out=$work/out
bash "$dist" assemble "$pages" "$deb" "$out" || fail "assemble exited $?"
folder=$out/Tirlo

# --- what lies where -----------------------------------------------------------
# The pages under the names of assets/dist/pages.txt, each build's own.
names=()
while IFS=$'\t' read -r build name; do
  case "$build" in '' | '#'*) continue ;; esac
  names+=("$name")
  cmp -s "$pages/tirlo-$build.html" "$folder/$name" || fail "$name is not the $build page"
done <"$tree/assets/dist/pages.txt"
[ ${#names[@]} -eq 2 ] || fail "pages.txt names ${#names[@]} pages, not the two builds"
for list in "$tree"/examples/parole/*.txt; do
  cmp -s "$list" "$folder/esempi/parole/$(basename "$list")" ||
    fail "esempi/parole/$(basename "$list") is not examples/parole's, byte for byte"
done
cmp -s "$deb" "$folder/linux/$(basename "$deb")" || fail "the package is not in linux/"

expected=$( (
  printf '%s\n' LEGGIMI.txt esempi/classe.txt "linux/$(basename "$deb")" "${names[@]}"
  for list in "$tree"/examples/parole/*.txt; do echo "esempi/parole/$(basename "$list")"; done
) | LC_ALL=C sort)
listed=$(cd "$folder" 2>/dev/null && find . -type f -printf '%P\n' | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the folder holds:"$'\n'"$listed"$'\n'"expected:"$'\n'"$expected"
# Windows' own unzip reads the names in a zip as code page 437.
odd=$(cd "$folder" && find . -print | LC_ALL=C grep '[^ -~]')
[ -z "$odd" ] || fail "names that are not ASCII: $odd"

# --- the texts for Notepad ------------------------------------------------------
for text in LEGGIMI.txt esempi/classe.txt; do
  file=$folder/$text
  [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$text has no byte-order mark"
  iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || fail "$text is not UTF-8"
  # Every line end is CR LF, the last line's too, and no CR stands alone.
  lf=$(tr -cd '\n' <"$file" | wc -c)
  crlf=$(LC_ALL=C grep -c $'\r$' "$file")
  cr=$(tr -cd '\r' <"$file" | wc -c)
  [ "$lf" -gt 0 ] && [ "$crlf" = "$lf" ] && [ "$cr" = "$lf" ] ||
    fail "$text: $lf line ends, $crlf of them CR LF, $cr CRs"
  [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "$text's last line has no line end"
done
leggimi=$(sed 's/\r$//' "$folder/LEGGIMI.txt")
# It names each page as Windows shows it, and the package as it is.
for name in "${names[@]}"; do
  grep -qF "\"${name%.html}\"" <<<"$leggimi" || fail "LEGGIMI.txt does not name \"${name%.html}\""
done
grep -qF "sudo apt install ./$(basename "$deb")" <<<"$leggimi" || fail "LEGGIMI.txt does not name the package"
! grep -q '@[A-Z]*@' <<<"$leggimi" || fail "LEGGIMI.txt keeps a placeholder: $(grep -o '@[A-Z]*@' <<<"$leggimi")"
# The class file has the words of the source, and the program takes it:
# its names, all of them, on the class screen.
[ "$(sed '1s/^\xEF\xBB\xBF//; s/\r$//' "$folder/esempi/classe.txt")" = "$(cat "$tree/assets/dist/classe.txt")" ] ||
  fail "esempi/classe.txt is not assets/dist/classe.txt"
screen=$(printf 'key Enter\nkey Enter\nscreen\n' |
  "$tool" --class "$folder/esempi/classe.txt" --records "$work/registro.sqlite" - 2>&1)
grep -q 'CHI SEI?' <<<"$screen" || fail "no class screen with esempi/classe.txt: $screen"
keys=(1 2 3 4 5 6 7 8 9 A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0)
count=0
while IFS= read -r name; do
  key=${keys[count]:-none}
  count=$((count + 1))
  grep -qF ">$key.. $name " <<<"$screen" || fail "$name is not on the class screen with the key $key"
done < <(sed 's/#.*//; s/[[:space:]]*$//; /^$/d' "$tree/assets/dist/classe.txt")
[ "$count" -ge 2 ] || fail "the example class has $count names"

# --- the zip ----------------------------------------------------------------------
# The same files under Tirlo/, which unpacks as the one folder.
unpacked=$work/unpacked
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$out/Tirlo.zip") || fail "Tirlo.zip does not unpack"
[ "$(ls -A "$unpacked")" = Tirlo ] || fail "Tirlo.zip unpacks as: $(ls -A "$unpacked")"
diff -r "$folder" "$unpacked/Tirlo" >/dev/null || fail "Tirlo.zip does not hold the folder: $(diff -rq "$folder" "$unpacked/Tirlo")"

# --- runs after an older one, and runs that fail ---------------------------------
touch "$folder/linux/tirlo_0.1-1_amd64.deb"
bash "$dist" assemble "$pages" "$deb" "$out" >/dev/null || fail "a second assembly exited $?"
[ ! -e "$folder/linux/tirlo_0.1-1_amd64.deb" ] || fail "an older run's package is still in linux/"
failed_run() {  # failed_run WHAT PAGES DEB
  if bash "$dist" assemble "$2" "$3" "$out" >"$work/err" 2>&1; then fail "$1: assembled anyway"; fi
  [ -z "$(ls -A "$out")" ] || fail "$1: left behind in the output folder: $(ls -A "$out")"
}
failed_run "a page missing" "$work/nothing" "$deb"
failed_run "the package missing" "$pages" "$work/tirlo_missing.deb"
grep -q 'tirlo_missing.deb is missing' "$work/err" || fail "the message does not name the missing package: $(cat "$work/err")"

[ "$failures" -eq 0 ] && echo "ok: the folder for schools"
exit $((failures > 0))
