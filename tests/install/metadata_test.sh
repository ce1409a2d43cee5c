#!/usr/bin/env bash
# The installed metadata, as a desktop and a packager see it:
#   - appstreamcli validate-tree passes on an installed tree, the metainfo
#     named after its component, each launchable an installed entry;
#   - every menu entry names its window class (StartupWMClass, its own id),
#     an installed program and an installed icon;
#   - the man pages name the data folder of the prefix they are installed
#     under, with cmake --install --prefix and in the Debian package (/usr).
#
#   metadata_test.sh BUILD_DIR
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

root=$scratch/root
prefix=$root/usr
cmake --install "$build" --prefix "$prefix" >/dev/null || exit 1

if appstreamcli validate-tree --no-net "$root" >"$scratch/validate.txt" 2>&1; then
  pass "appstreamcli validate-tree"
else
  fail "appstreamcli validate-tree:"; cat "$scratch/validate.txt"
fi
for metainfo in "$prefix"/share/metainfo/*.xml; do
  id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
  [ "$(basename "$metainfo")" = "$id.metainfo.xml" ] && pass "metainfo named after its component $id" ||
    fail "$(basename "$metainfo") holds the component $id"
  [ "$id" = "$(tr 'A-Z' 'a-z' <<<"$id")" ] || fail "component id $id is not lower-case"
  for launchable in $(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo"); do
    [ -f "$prefix/share/applications/$launchable" ] || fail "$id launches $launchable, which is not installed"
  done
done

entries=("$prefix"/share/applications/*.desktop)
[ "${#entries[@]}" -eq 2 ] || fail "${#entries[@]} menu entries installed, not 2"
for entry in "${entries[@]}"; do
  id=$(basename "$entry" .desktop)
  class=$(sed -n 's/^StartupWMClass=//p' "$entry")
  [ "$class" = "$id" ] && pass "$id: StartupWMClass=$class" || fail "$id: StartupWMClass \"$class\""
  program=$(sed -n 's/^Exec=//p' "$entry")
  [ -x "$prefix/bin/$program" ] || [ ! -f "$build/$program" ] || fail "$id: Exec=$program is not installed"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$id: no icon $icon installed"
done

# man_pages FOLDER DATADIR WHAT: the VGA build's pages name DATADIR/tirlo/,
# no page names another data folder of ours.
man_pages() {
  local page text
  for page in "$1"/man/man1/frvga.1.gz "$1"/man/it/man1/frvga.1.gz; do
    text=$(zcat "$page")
    grep -qF -- "$2/tirlo/" <<<"$text" && pass "$3: $(basename "$(dirname "$(dirname "$page")")")/$(basename "$page") names $2/tirlo/" ||
      fail "$3: $page does not name $2/tirlo/"
  done
  # ~/.local/share/tirlo/, the pupils' records, is the user's, not ours.
  for page in "$1"/man/man1/*.gz "$1"/man/it/man1/*.gz; do
    zcat "$page" | grep -o '[~]*/[^ ]*share/tirlo' | grep -vxF -e "$2/tirlo" -e '~/.local/share/tirlo' | grep -q . &&
      fail "$3: $page names another folder: $(zcat "$page" | grep -o '[~]*/[^ ]*share/tirlo' | sort -u | tr '\n' ' ')"
    zcat "$page" | grep -q '@TIRLO_' && fail "$3: $page keeps a placeholder"
  done
}
man_pages "$prefix/share" "$prefix/share" "cmake --install --prefix"

# The Debian package, made by CPack from the same build.
if cpack -G DEB -B "$scratch/package" --config "$build/CPackConfig.cmake" >"$scratch/cpack.txt" 2>&1; then
  deb=$(ls "$scratch"/package/*.deb)
  dpkg-deb -x "$deb" "$scratch/unpacked"
  man_pages "$scratch/unpacked/usr/share" /usr/share "the package"
  [ -f "$scratch/unpacked/usr/share/tirlo/1.pic" ] || fail "the package has no /usr/share/tirlo/1.pic"
else
  fail "cpack:"; cat "$scratch/cpack.txt"
fi

echo "$failures failures"
[ "$failures" -eq 0 ]
