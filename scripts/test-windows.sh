#!/usr/bin/env bash
# The Windows build's tests under Wine: builds zorp.exe and its zip (scripts/windows.sh),
# cross-builds googletest once into .deps/googletest-win and the unit tests with it, prepares a
# Wine prefix in build/wine, then runs the unit tests and the end-to-end tests (the game against
# zorp.exe, and the zip unzipped and played) under Wine, each with a private Xvfb and PulseAudio.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
jobs=$(nproc)
say() { printf '[windows-test] %s\n' "$*"; }

bash scripts/setup.sh test
bash scripts/windows.sh
toolchain="$here/cmake/mingw-w64-x86_64.cmake"

gtest="$here/.deps/googletest-win"
if [ -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
  say "googletest for Windows already built in .deps/googletest-win"
else
  say "building googletest for Windows from the distribution's source"
  work="$here/.deps/googletest-win-build"
  cmake -S /usr/src/googletest -B "$work" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
  cmake --build "$work" -j"$jobs" >/dev/null
  cmake --install "$work" >/dev/null
  rm -rf "$work"
fi

# Wine's first start makes its prefix (about 700 MB, 10 s); the tests then share it.
export WINEPREFIX="$here/build/wine"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  say "preparing the Wine prefix build/wine"
  env -u DISPLAY bash tests/windows/wine_run.sh wineboot --init >/dev/null 2>&1
fi
say "building the unit tests for Windows"
# Into the Windows build itself, so that the tests run the exe that ships (the zip was made
# from it by scripts/windows.sh, and it is not built again).
cmake --preset windows -DZORP_TESTS=ON -DGTest_DIR="$gtest/lib/cmake/GTest" \
      -DZORP_WINEPREFIX="$WINEPREFIX" -DZORP_WERROR="${ZORP_WERROR:-OFF}" >/dev/null
# The unit tests need no display. Wine's server stays up for them all: by default it quits 3 s
# after its last program, and a test starting in that moment loses its connection ("wine
# client error"). Its helpers start first, on /dev/null (see tests/windows/wine_run.sh).
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
"$wineserver" -w
"$wineserver" -p </dev/null >/dev/null 2>&1
# Whatever Wine still runs in the prefix at the end stops with the script.
trap '"$wineserver" -k 2>/dev/null || true' EXIT
env -u DISPLAY bash tests/windows/wine_run.sh cmd /c exit </dev/null >/dev/null 2>&1
env -u DISPLAY cmake --build build/windows-cmake -j"$jobs"

say "unit tests under Wine"
env -u DISPLAY ctest --test-dir build/windows-cmake -LE e2e -j"$jobs" --output-on-failure
# The end-to-end tests start one X display after another: Wine's desktop belongs to the display
# it started on, so its server comes and goes with them.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w

say "end-to-end tests under Wine (Xvfb, PulseAudio null sink)"
# Wine with Mesa's software GL once faulted inside its own teardown of the window's GL context
# (after raylib had unloaded everything and before the window was gone), and not again in over
# 200 starts: a suite that fails runs once more, and a second failure fails the run. The Linux
# end-to-end tests get no second try.
ctest --test-dir build/windows-cmake -L e2e --output-on-failure --repeat until-pass:2
