#!/usr/bin/env bash
# Installs what the build needs (Debian packages), builds, and then either
# starts the VGA build in a window (run) or runs every test (test).
#
#   tools/build.sh run     build and start build/frvga
#   tools/build.sh test    build (also with the address and undefined-behaviour
#                          sanitizers) and run all tests
#   tools/build.sh package build the Debian package build-package/tirlo_*.deb
#   tools/build.sh web     build the browser pages build-web/tirlo-vga.html and
#                          tirlo-cga.html with emscripten
#   tools/build.sh bench   Release build in build-bench, run the benchmarks of
#                          both builds (further options go to the benchmarks)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
action=${1:-run}
jobs=$(nproc 2>/dev/null || echo 2)

packages=(cmake g++ make pkg-config libsdl2-dev libgtest-dev)
# The test command also checks the desktop entries and the metainfo; the
# package needs the Debian tools that work out its dependencies and check it.
case "$action" in
  test) packages+=(desktop-file-utils appstream xvfb xdotool) ;;
  package) packages+=(dpkg-dev file lintian) ;;
  bench) packages+=(libbenchmark-dev) ;;
esac

# The browser pages are built with emscripten; their tests need Chromium
# and Firefox ESR, a sound server with a silent output for Firefox's audio
# (Chromium has its own), and Node.js with npm where the machine has none.
case "$action" in
  web) packages+=(emscripten) ;;
  test)
    packages+=(emscripten chromium firefox-esr pulseaudio)
    command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
    ;;
esac

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
}

build() {  # build DIR [cmake options...]
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

web_pages() {  # the browser pages in build-web/
  # Debian's emscripten finds its JavaScript modules there.
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S services/browser -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-web -j "$jobs"
}

browser_tests() {  # the pages in headless Chromium and Firefox, against the replay tools of build/
  # A sound server of the tests' own, on a silent output: without one
  # Firefox's audio never starts on a machine with no sound card.
  local pulse
  pulse=$(mktemp -d)
  XDG_RUNTIME_DIR="$pulse" pulseaudio --daemonize=no --exit-idle-time=-1 -n \
    --load=module-null-sink --load=module-native-protocol-unix --log-target=stderr \
    --log-level=error 2>/dev/null &
  local pulse_pid=$!
  local status=0
  (cd tests/browser && npm ci --no-audit --no-fund --loglevel=error &&
    PULSE_SERVER="unix:$pulse/pulse/native" TIRLO_WEB_DIR="$here/build-web" \
    TIRLO_REPLAY_DIR="$here/build" npm test) || status=$?
  kill "$pulse_pid" 2>/dev/null || true
  wait "$pulse_pid" 2>/dev/null || true
  rm -rf "$pulse"
  return "$status"
}

case "$action" in
  run)
    install_missing
    build build -DCMAKE_BUILD_TYPE=Release
    exec ./build/frvga
    ;;
  test)
    install_missing
    build build -DCMAKE_BUILD_TYPE=Release
    build build-sanitize -DTIRLO_SANITIZE=ON -DTIRLO_WINDOW=OFF -DCMAKE_BUILD_TYPE=Debug
    (cd build && ctest --output-on-failure -j "$jobs")
    (cd build-sanitize && ctest --output-on-failure -j "$jobs")
    web_pages
    browser_tests
    ;;
  package)
    install_missing
    build build-package -DCMAKE_BUILD_TYPE=Release -DTIRLO_TESTS=OFF
    (cd build-package && cpack >/dev/null)
    deb=$(ls build-package/tirlo_*.deb)
    lintian --fail-on error "$deb"
    echo "Package: $deb"
    ;;
  bench)
    install_missing
    build build-bench -DCMAKE_BUILD_TYPE=Release -DTIRLO_BENCH=ON -DTIRLO_WINDOW=OFF -DTIRLO_TESTS=OFF
    # Five runs of each, reported as mean, median and spread: the machine
    # may be busy with other work.
    repeat=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_min_time=0.2)
    ./build-bench/bench/frvga-bench "${repeat[@]}" "${@:2}"
    ./build-bench/bench/frcga-bench "${repeat[@]}" "${@:2}"
    ;;
  web)
    install_missing
    web_pages
    ls -l build-web/*.html
    ;;
  *)
    echo "usage: $0 run|test|package|web|bench" >&2
    exit 2
    ;;
esac
