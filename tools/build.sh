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
#   tools/build.sh dist    the folder for schools, build-dist/Tirlo/ and
#                          Tirlo.zip: both pages, the example lists, a guide
#                          in Italian and the Debian package
#   tools/build.sh bench   Release build in build-bench, run the benchmarks of
#                          both builds (further options go to the benchmarks)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
action=${1:-run}
jobs=$(nproc 2>/dev/null || echo 2)

packages=(cmake g++ make pkg-config libsdl2-dev libespeak-ng-dev libgtest-dev libsqlite3-dev gettext)
# The test command also checks the code format, the desktop entries, the metainfo and a
# package made from its build, prints the teacher's report to PDF pages and
# opens its table in a spreadsheet; the package needs the Debian tools that
# work out its dependencies and check it.
case "$action" in
  test) packages+=(clang-format desktop-file-utils appstream xvfb xdotool dpkg-dev file poppler-utils sqlite3 locales
    libreoffice-calc-nogui sshfs openssh-server) ;;
  package) packages+=(dpkg-dev file lintian) ;;
  bench) packages+=(libbenchmark-dev) ;;
esac

# The browser pages are built with emscripten; their tests need Chromium
# and Firefox ESR, a sound server with a silent output for Firefox's audio
# (Chromium has its own), and Node.js with npm where the machine has none.
case "$action" in
  web) packages+=(emscripten) ;;
  test)
    # The page with the voice is built from Debian's source package of
    # espeak-ng (dpkg-source unpacks it) and checked against the native
    # espeak-ng of the same version.
    packages+=(emscripten chromium firefox-esr pulseaudio espeak-ng)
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

# The steps inside each function are joined with && rather than left to
# set -e, which does not act inside a function called from a condition
# (as the test command calls them, to go on with the later stages).
build() {  # build DIR [cmake options...]
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null && cmake --build "$dir" -j "$jobs"
}

# The pages are built from the top of the tree with emscripten's toolchain,
# by the presets of CMakePresets.json. A folder configured from
# services/browser alone, as the pages once were, is made again.
web_folder() {  # web_folder PRESET DIR
  if grep -q '^CMAKE_HOME_DIRECTORY:INTERNAL=.*/services/browser$' "$2/CMakeCache.txt" 2>/dev/null; then
    rm -rf "$2"
  fi
  # Debian's emscripten finds its JavaScript modules there.
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake --preset "$1" >/dev/null
}

web_pages() {  # the browser pages in build-web/
  web_folder web build-web && cmake --build --preset web -j "$jobs"
}

web_voice_page() {  # the VGA page with the Italian voice in build-web-voice/, for its test
  web_folder web-voice build-web-voice && cmake --build --preset web-voice -j "$jobs" --target tirlo-vga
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
    TIRLO_REPLAY_DIR="$here/build" TIRLO_WEB_VOICE_DIR="$here/build-web-voice" npm test) || status=$?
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
    # Every stage runs even when another fails: a failed build is named and
    # counted, and the stages that do not need it still run. The four
    # builds (the native Release and sanitizer builds, the pages, the page
    # with the voice) go side by side, then the three test stages: CTest in
    # build/ and in build-sanitize/ and the browser tests (which use build/'s
    # replay tools); each stage's output is kept and shown whole when all are
    # over.
    results=$(mktemp -d)
    trap 'rm -rf "$results"' EXIT
    stage_failed=0
    # Runs a stage in the background, its output into $results/NAME.log.
    stage() {  # stage NAME command...
      local name=$1
      shift
      ("$@") >"$results/$name.log" 2>&1 &
      stage_pids+=("$!") stage_names+=("$name")
    }
    # Waits for the stages started, shows their output in the order they
    # were started, and notes a failed one.
    stages_done() {  # stages_done WHAT-EACH-IS...
      local i
      for i in "${!stage_pids[@]}"; do
        local status=0
        wait "${stage_pids[$i]}" || status=$?
        echo "==== ${stage_names[$i]} ===="
        cat "$results/${stage_names[$i]}.log"
        if [ "$status" != 0 ]; then
          echo "stage failed: ${stage_names[$i]} (exit status $status)"
          stage_failed=1
        fi
      done
      stage_pids=() stage_names=()
    }
    stage_pids=() stage_names=()
    ctest_stage() {  # ctest_stage DIR: the CTest tests of a build, its JUnit report kept
      cd "$1" && ctest --output-on-failure -j "$ctest_jobs" --output-junit "$results/$1.xml"
    }
    stage build build build -DCMAKE_BUILD_TYPE=Release
    stage build-sanitize build build-sanitize -DTIRLO_SANITIZE=ON -DTIRLO_WINDOW=ON -DCMAKE_BUILD_TYPE=Debug
    stage build-web web_pages
    stage build-web-voice web_voice_page
    stages_done
    # The two CTest runs share the machine's cores with each other and with
    # the browsers.
    ctest_jobs=$(((jobs + 1) / 2))
    stage tests-build ctest_stage build
    stage tests-build-sanitize ctest_stage build-sanitize
    stage tests-browser browser_tests
    stages_done
    cp "$results/tests-browser.log" "$results/browser.txt"
    # The last line counts the tests of all of them: both CTest runs from
    # their JUnit reports, the browser runs from each summary of node's
    # TAP output.
    passed=0 failed=0 skipped=0
    for counts in "junit $results/build.xml" "junit $results/build-sanitize.xml" "tap $results/browser.txt"; do
      # shellcheck disable=SC2086
      if read -r p f s < <(bash tools/test_counts.sh $counts); then
        passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
      else
        failed=$((failed + 1))
      fi
    done
    # A stage that failed with no failed test counted (a crash of the
    # runner, a missing report) counts as one failure.
    [ "$stage_failed" = 0 ] || [ "$failed" -gt 0 ] || failed=1
    [ "$failed" = 0 ] ||
      echo "How to run one stage or one test alone: docs/development.md, \"Testing\"."
    echo "$passed passed, $failed failed, $skipped skipped"
    [ "$failed" = 0 ]
    ;;
  package)
    install_missing
    # Built with the distribution's hardening flags, as Debian builds its
    # packages: the stack protector, _FORTIFY_SOURCE, full RELRO and
    # immediate binding.
    flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
    build build-package -DCMAKE_BUILD_TYPE=Release -DTIRLO_TESTS=OFF \
      -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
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
    ./build-bench/bench/tirlo-records-bench "${repeat[@]}" "${@:2}"
    ;;
  web)
    install_missing
    web_pages
    ls -l build-web/*.html
    ;;
  dist)
    exec bash tools/dist.sh
    ;;
  *)
    echo "usage: $0 run|test|package|web|dist|bench (docs/development.md, \"Building\")" >&2
    exit 2
    ;;
esac
