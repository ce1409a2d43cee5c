#!/usr/bin/env bash
# The folder a teacher copies to a USB stick or a shared drive, for the
# school's Windows PCs and Chromebooks that cannot build anything: both
# browser pages under names a teacher understands, the example word lists
# and class file, a LEGGIMI.txt, and the Debian package for a Linux PC;
# and the same folder as a zip file.
#
#   tools/dist.sh             build the pages (tools/build.sh web) and the
#                             package (tools/build.sh package), then make
#                             build-dist/Tirlo/ and build-dist/Tirlo.zip
#   tools/dist.sh assemble PAGES DEB OUT
#                             only make OUT/Tirlo/ and OUT/Tirlo.zip from the
#                             pages in the folder PAGES (tirlo-vga.html,
#                             tirlo-cga.html) and the package file DEB
#
# tools/build.sh dist runs the first.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
assets=$here/assets/dist
# The folder being made, removed if the script stops before it is whole.
partial=
trap '[ -z "$partial" ] || rm -rf "$partial"' EXIT

# A text file for Windows' Notepad: UTF-8 with a byte-order mark, which
# tells the older Notepad it is not in the ANSI code page, and CR LF line
# ends. Placeholders in @...@ are replaced with the sed expressions given.
windows_text() {  # windows_text SOURCE DEST [sed expressions...]
  local src=$1 dest=$2
  shift 2
  local edits=()
  for e in "$@"; do edits+=(-e "$e"); done
  {
    printf '\xEF\xBB\xBF'
    sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' "${edits[@]}" -e 's/$/\r/' "$src"
  } >"$dest"
}

assemble() {  # assemble PAGES DEB OUT
  local pages=$1 deb=$2 out=$3
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  # What an earlier run left goes first: a folder of an older build (a
  # package of an older version beside the new one) would be copied on.
  # The folder and the zip are made beside their place and moved in only
  # when whole, so that a run that fails leaves nothing that looks finished.
  rm -rf "$out/Tirlo" "$out/Tirlo.zip" "$out/Tirlo.partial"
  partial=$out/Tirlo.partial
  local dir=$partial/Tirlo
  mkdir -p "$dir/esempi/parole" "$dir/linux"

  local build name
  while IFS=$'\t' read -r build name; do
    case "$build" in '' | '#'*) continue ;; esac
    [ -f "$pages/tirlo-$build.html" ] || {
      echo "dist: $pages/tirlo-$build.html is missing (tools/build.sh web makes it)" >&2
      return 1
    }
    cp "$pages/tirlo-$build.html" "$dir/$name"
  done <"$assets/pages.txt"
  [ -f "$deb" ] || {
    echo "dist: the package $deb is missing (tools/build.sh package makes it)" >&2
    return 1
  }
  cp "$deb" "$dir/linux/"
  # The word lists as they are, byte for byte: the records keep a list's
  # fingerprint, so the same list used here and on a Linux PC is one list
  # in the report. The program reads both line ends.
  cp "$here"/examples/parole/*.txt "$dir/esempi/parole/"
  windows_text "$assets/classe.txt" "$dir/esempi/classe.txt"
  local deb_name
  deb_name=$(basename "$deb")
  windows_text "$assets/LEGGIMI.txt" "$dir/LEGGIMI.txt" "s/@PACCHETTO@/$deb_name/g"

  # cmake's own zip writer, so that nothing else need be installed; its
  # paths begin with Tirlo/, which unpacks as the one folder.
  (cd "$partial" && cmake -E tar cf Tirlo.zip --format=zip Tirlo)
  mv "$dir" "$out/Tirlo"
  mv "$partial/Tirlo.zip" "$out/Tirlo.zip"
  rmdir "$partial"
  partial=
}

case "${1:-all}" in
  all)
    cd "$here"
    bash tools/build.sh web
    bash tools/build.sh package
    # The newest, if an older version's package is still in the folder.
    deb=$(ls -t build-package/tirlo_*.deb | head -n 1)
    assemble build-web "$deb" build-dist
    echo
    echo "The folder for schools, build-dist/Tirlo/:"
    (cd build-dist/Tirlo && find . -type f -printf '%10s  %P\n' | sort -k2)
    echo "and as one file: build-dist/Tirlo.zip ($(stat -c %s build-dist/Tirlo.zip) bytes)"
    ;;
  assemble)
    [ $# -eq 4 ] || {
      echo "usage: $0 assemble PAGES DEB OUT" >&2
      exit 2
    }
    assemble "$2" "$3" "$4"
    ;;
  *)
    echo "usage: $0 [assemble PAGES DEB OUT]" >&2
    exit 2
    ;;
esac
