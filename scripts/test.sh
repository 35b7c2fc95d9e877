#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit tests, the same tests
# under AddressSanitizer + UndefinedBehaviorSanitizer, the end-to-end tests, which start
# their own private Xvfb and PulseAudio servers, and the web build's tests in headless Chromium.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
jobs=$(nproc)
# Each step says how long the run has taken so far, so a slow step shows in the log.
step() { echo "[test] $1 (${SECONDS}s in)"; }

bash scripts/setup.sh test

step "C++ formatting"
bash scripts/check-format.sh

# Our own builds treat warnings as errors (the presets set it; the web build reads this).
export ZORP_WERROR=ON

step "building (warnings as errors)"
cmake --preset default >/dev/null
cmake --build --preset default -j"$jobs"

step "building with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"

step "unit tests"
ctest --test-dir build/default -LE e2e -j"$jobs" --output-on-failure

step "unit tests under the sanitizers"
ctest --test-dir build/asan -LE e2e -j"$jobs" --output-on-failure

# Each file the game reads, through its checks and raylib's loaders, under libFuzzer: the
# seeds and regression files replayed, then 20 s of fuzzing each (scripts/fuzz.sh).
step "fuzzing the files the game reads"
bash scripts/fuzz.sh 20

step "building with Clang (warnings as errors) and its unit tests"
cmake --preset clang >/dev/null
cmake --build --preset clang -j"$jobs"
ctest --test-dir build/clang -LE e2e -j"$jobs" --output-on-failure

step "end-to-end tests (Xvfb, PulseAudio null sink)"
ctest --test-dir build/default -L e2e --output-on-failure

# The game's own end-to-end tests again, on the sanitizer build with leak detection on
# (tests/e2e/lsan.supp names the leaks that are not ours).
step "end-to-end game tests under the sanitizers"
ctest --test-dir build/asan -R '^e2e_game$' --output-on-failure

# The cheap half of scripts/check-reproducible.sh; the whole check runs by hand.
step "the Debian package built again in another folder, byte for byte the same"
bash scripts/check-reproducible.sh --quick

# Played as a host serves it: the web zip unpacked into an empty folder.
step "browser tests (the web zip, unpacked, in headless Chromium)"
bash scripts/web.sh
rm -rf build/web-unzipped
python3 -m zipfile -e "build/web-cmake/zorp-$(bash scripts/version.sh)-web.zip" build/web-unzipped
ZORP_WEB_DIR="$here/build/web-unzipped" python3 -B tests/web/test_page.py -v
ZORP_WEB_DIR="$here/build/web-unzipped" python3 -B tests/web/test_devices.py -v
# The game's drawing on its canvas, against the reference call order, on a test page of its own.
(. scripts/emscripten-env.sh && cmake --build --preset web --target web_draw_order)
python3 -B tests/web/test_drawing.py -v

step "Windows tests (zorp.exe and its zip under Wine)"
bash scripts/test-windows.sh
step "all passed"
