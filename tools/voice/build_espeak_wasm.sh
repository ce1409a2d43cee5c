#!/usr/bin/env bash
# The speech engine of the browser pages: eSpeak NG from Debian's source
# package at a pinned version, compiled to WebAssembly with the machine's
# emscripten, and its Italian voice data alone, compiled by the engine's
# own compilers built natively from the same source.
#
#   tools/voice/build_espeak_wasm.sh OUT
#
# Makes OUT/version (the version built, the pin's unless the archive
# has moved on), OUT/libespeak-ng.a (WebAssembly objects, no audio output: the
# samples go to a callback), OUT/include/ (the engine's public headers) and
# OUT/espeak-ng-data/ (phontab, phonindex, phondata, intonations, it_dict
# and lang/roa/it), the folder the page embeds. What it fetched and made
# stays in OUT: a second run with the same pin, the same script and the
# same compilers does nothing. services/browser/CMakeLists.txt runs it
# with TIRLO_WEB_VOICE=ON.
#
# Environment: EMCC (the WebAssembly compiler, default emcc), EMAR (its
# archiver, default emar), CC and CXX (the machine's compilers, default cc
# and c++), JOBS (compilers at once, default 6).
#
# Needs dpkg-source (Debian's dpkg-dev) and apt-get; fetches from the
# Debian archive the machine's apt already uses, through apt-get source
# with lists of its own in OUT, so the machine's sources are left as they
# are.
set -euo pipefail

# The source: Debian bookworm's espeak-ng, the version of the native
# libespeak-ng1 the window build speaks with. When the archive moves on to
# another revision, this one is no longer served: put the new version and
# its .dsc's SHA-256 (apt-cache showsrc espeak-ng, "Checksums-Sha256")
# here.
VERSION=1.51+dfsg-10+deb12u2
DSC=espeak-ng_${VERSION}.dsc
DSC_SHA256=fed64140ddff37b47e5709508884f1f51a1b721550d5785e91c2aad46c237e86
SUITES=(bookworm bookworm-security)

# The voice: the phoneme table it names and the tables it is built on are
# compiled, no other language's.
VOICE_FILE=lang/roa/it
PHONEME_TABLE=it

[ $# -eq 1 ] || { echo "usage: $0 OUT" >&2; exit 2; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
EMCC=${EMCC:-emcc}
EMAR=${EMAR:-emar}
CC=${CC:-cc}
CXX=${CXX:-c++}
JOBS=${JOBS:-6}

say() { echo "voice: $*"; }
fail() { echo "voice: $*" >&2; exit 1; }
for tool in dpkg-source apt-get sha256sum "$EMCC" "$EMAR" "$CC" "$CXX"; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (Debian: dpkg-dev, apt, coreutils, emscripten, gcc, g++)"
done

# The engine's compile options, for WebAssembly and natively alike, as its
# Makefile.am gives them. HAVE_ENDIAN_H: the engine's stand-in for
# endian.h takes the C library's only when told there is one (its
# configure script would say so). -w: the engine's warnings are its
# authors' to mend; the tree's own code (the driver, voice.cpp) is
# compiled with warnings on.
ENGINE_FLAGS=(-D_BSD_SOURCE -D_DEFAULT_SOURCE -D_POSIX_C_SOURCE=200112L -DLIBESPEAK_NG_EXPORT
  -DHAVE_ENDIAN_H=1 -fno-exceptions -w)
WASM_FLAGS=(-Os -DPATH_ESPEAK_DATA=\"/espeak-ng-data\")

# Whatever changes the result: the pin, this script and the driver, the
# compilers' versions.
key=$( {
  echo "$VERSION $DSC_SHA256"
  cat "${BASH_SOURCE[0]}" "$here/compile_voice_data.cpp"
  "$EMCC" --version | head -1
  "$CC" --version | head -1
} | sha256sum | cut -d' ' -f1)
if [ -f "$out/done" ] && [ "$(cat "$out/done")" = "$key" ]; then
  say "eSpeak NG $VERSION already built in $out"
  exit 0
fi
rm -f "$out/done"

# --- the source ---------------------------------------------------------------
download=$out/download
mkdir -p "$download"
dsc_good() { [ -f "$download/$DSC" ] && echo "$DSC_SHA256  $download/$DSC" | sha256sum -c --status; }
# The files the .dsc names, with their SHA-256, one "SUM NAME" a line.
dsc_files() {
  awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $1, $3 }' "$download/$DSC"
}
files_good() {
  local sum name
  while read -r sum name; do
    echo "$sum  $download/$name" | sha256sum -c --status 2>/dev/null || return 1
  done < <(dsc_files)
}
if ! dsc_good || ! files_good; then
  say "fetching Debian's source package espeak-ng $VERSION"
  apt_dir=$out/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  # The archive the machine's apt uses for its own packages.
  mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 2>/dev/null |
    grep -v security | head -1)
  security=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 2>/dev/null |
    grep security | head -1)
  mirror=${mirror:-http://deb.debian.org/debian/}
  security=${security:-http://deb.debian.org/debian-security/}
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  for suite in "${SUITES[@]}"; do
    uri=$mirror
    case "$suite" in *-security) uri=$security ;; esac
    echo "deb-src [signed-by=$keyring] $uri $suite main" >>"$apt_dir/sources.list"
  done
  apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1
    -o APT::Sandbox::User="$(id -un)" -qq)
  apt-get "${apt_options[@]}" update
  if (cd "$download" && apt-get "${apt_options[@]}" source --download-only "espeak-ng=$VERSION"); then
    dsc_good || fail "$DSC is not the pinned one (SHA-256 $DSC_SHA256)"
  else
    # The archive has moved on to another revision (a security or point
    # release), and the native engine the voice is compared with has moved
    # with it. Take the archive's revision rather than fail every build
    # until the pin is mended: apt has checked its .dsc against the
    # archive's signed index. Say so loudly, so that the pin is mended.
    served=$(apt-cache "${apt_options[@]}" showsrc espeak-ng 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
    [ -n "$served" ] || fail "Debian's archive serves no espeak-ng source package"
    echo "voice: WARNING: the archive no longer serves espeak-ng $VERSION; building $served," \
      "checked by the archive's signature only: pin it at the top of $0" >&2
    VERSION=$served
    DSC=espeak-ng_${VERSION}.dsc
    DSC_SHA256=$(cd "$download" && apt-get "${apt_options[@]}" source --download-only "espeak-ng=$VERSION" >/dev/null &&
      sha256sum "$DSC" | cut -d' ' -f1) || fail "cannot fetch espeak-ng $VERSION"
  fi
  files_good || fail "a file of $DSC does not have the SHA-256 the .dsc gives"
  rm -rf "$apt_dir"
fi
say "source: $DSC, SHA-256 $DSC_SHA256"

source=$out/espeak-ng-$VERSION
rm -rf "$source"
# The checksums were checked above against the pinned .dsc; the .dsc's own
# signature is the maintainer's, whose key this machine need not have.
dpkg-source --no-check -x "$download/$DSC" "$source" >/dev/null
# (It leaves a copy of the upstream tarball beside the folder.)
rm -f "$out"/espeak-ng_*.orig.tar.*
# The engine includes a config.h that its configure script would write:
# nothing of it is wanted but the version, and mkstemp for the
# compilers' scratch files.
mkdir -p "$out/config"
printf '#define PACKAGE_VERSION "%s"\n#define HAVE_MKSTEMP 1\n' "${VERSION%%+*}" >"$out/config/config.h"

# The engine without the optional parts: no audio library (the samples go
# to a callback), no asynchronous mode (no threads), no Klatt, MBROLA,
# speechPlayer or sonic.
sources=(
  src/ucd-tools/src/case.c src/ucd-tools/src/categories.c src/ucd-tools/src/ctype.c
  src/ucd-tools/src/proplist.c src/ucd-tools/src/scripts.c src/ucd-tools/src/tostring.c
  src/libespeak-ng/compiledata.c src/libespeak-ng/compiledict.c src/libespeak-ng/compilembrola.c
  src/libespeak-ng/dictionary.c src/libespeak-ng/encoding.c src/libespeak-ng/error.c
  src/libespeak-ng/espeak_api.c src/libespeak-ng/ieee80.c src/libespeak-ng/intonation.c
  src/libespeak-ng/mnemonics.c src/libespeak-ng/numbers.c src/libespeak-ng/readclause.c
  src/libespeak-ng/phoneme.c src/libespeak-ng/phonemelist.c src/libespeak-ng/setlengths.c
  src/libespeak-ng/soundicon.c src/libespeak-ng/spect.c src/libespeak-ng/speech.c
  src/libespeak-ng/ssml.c src/libespeak-ng/synthdata.c src/libespeak-ng/synthesize.c
  src/libespeak-ng/synth_mbrola.c src/libespeak-ng/translate.c src/libespeak-ng/tr_languages.c
  src/libespeak-ng/voices.c src/libespeak-ng/wavegen.c
)
includes=(-I"$out/config" -I"$source/src/include" -I"$source/src/include/compat"
  -I"$source/src/ucd-tools/src/include")

# Compiles every source with COMPILER FLAGS... into DIR, JOBS at once.
compile_all() {  # compile_all DIR COMPILER FLAGS...
  local dir=$1
  shift
  rm -rf "$dir"
  mkdir -p "$dir"
  printf '%s\n' "${sources[@]}" | xargs -P "$JOBS" -I{} sh -c \
    'src=$1; dir=$2; shift 2; "$@" -c "$src" -o "$dir/$(echo "$src" | tr / _).o"' \
    sh "$source/{}" "$dir" "$@"
}

# --- the voice data -----------------------------------------------------------
say "compiling the Italian voice data"
native=$out/native
compile_all "$native/objects" "$CC" -O1 "${ENGINE_FLAGS[@]}" "${includes[@]}"
"$CXX" -O1 -Wall -Wextra -I"$source/src/include" "$here/compile_voice_data.cpp" "$native/objects"/*.o \
  -o "$native/compile_voice_data" -lm

work=$out/work
rm -rf "$work"
mkdir -p "$work/espeak-ng-data/$(dirname "$VOICE_FILE")"
cp -r "$source/phsource" "$work/phsource"
cp "$source/espeak-ng-data/$VOICE_FILE" "$work/espeak-ng-data/$VOICE_FILE"
# The master phoneme file with the voice's table and those it needs alone:
# the text before the first table, then each "phonemetable NAME BASE"
# block of the tables needed. A table needs the one it is built on and
# those it takes phonemes from (import_phoneme TABLE/NAME, CALL
# TABLE/NAME), in its block of the master file or the files it includes.
phonemes=$source/phsource/phonemes
table_names=$(awk '$1 == "phonemetable" { print $2 }' "$phonemes")
# The text of a table: its block and its included files.
table_text() {  # table_text NAME
  awk -v t="$1" '$1 == "phonemetable" { on = ($2 == t) } on' "$phonemes"
  local f
  for f in $(awk -v t="$1" '$1 == "phonemetable" { on = ($2 == t) } on && $1 == "include" { print $2 }' "$phonemes"); do
    cat "$source/phsource/$f"
  done
}
needed=" $PHONEME_TABLE "
grown=1
while [ "$grown" = 1 ]; do
  grown=0
  for t in $needed; do
    for n in $(awk -v t="$t" '$1 == "phonemetable" && $2 == t { print $3 }' "$phonemes") \
      $(table_text "$t" | sed 's,//.*,,' | grep -oE '[A-Za-z0-9_-]+/' | tr -d / | sort -u); do
      case "$needed" in *" $n "*) continue ;; esac
      grep -qxF -- "$n" <<<"$table_names" || continue
      needed="$needed$n "
      grown=1
    done
  done
done
say "phoneme tables:$needed"
awk -v keep="$needed" '
  $1 == "phonemetable" { on = index(keep, " " $2 " ") > 0 }
  on || !seen { print }
  $1 == "phonemetable" { seen = 1 }' "$phonemes" >"$work/phsource/phonemes"
# (Choosing the voice before its dictionary is made says it cannot read
# the dictionary: that goes to the log too.)
if ! "$native/compile_voice_data" "$work/espeak-ng-data" "$source/dictsource" >"$work/compile.log" 2>&1; then
  grep -i 'error\|failed\|cannot\|unknown' "$work/compile.log" >&2 || true
  fail "the voice data did not compile (its log: $work/compile.log)"
fi

data=$out/espeak-ng-data
rm -rf "$data"
mkdir -p "$data/$(dirname "$VOICE_FILE")"
for f in phontab phonindex phondata intonations it_dict "$VOICE_FILE"; do
  cp "$work/espeak-ng-data/$f" "$data/$f"
done

# --- the engine in WebAssembly ------------------------------------------------
say "compiling eSpeak NG to WebAssembly"
compile_all "$out/objects" "$EMCC" "${WASM_FLAGS[@]}" "${ENGINE_FLAGS[@]}" "${includes[@]}"
rm -f "$out/libespeak-ng.a"
"$EMAR" rcs "$out/libespeak-ng.a" "$out/objects"/*.o
rm -rf "$out/include"
mkdir -p "$out/include"
cp -r "$source/src/include/espeak-ng" "$out/include/espeak-ng"

echo "$VERSION" >"$out/version"
echo "$key" >"$out/done"
say "built in $out: libespeak-ng.a, espeak-ng-data/ ($(find "$data" -type f -printf '%s\n' | awk '{ n += $1 } END { print n }') bytes)"
