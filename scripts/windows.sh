#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows: build/windows/zorp.exe and
# build/windows/zorp-<version>-windows-x64.zip (a folder with zorp.exe, res/, the README and the
# licences). Installs what is missing (mingw-w64), builds raylib for Windows once into
# .deps/raylib-win, and skips whatever is already done.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
. scripts/source-date-epoch.sh
say() { printf '[windows] %s\n' "$*"; }

bash scripts/setup.sh windows
toolchain="$here/cmake/mingw-w64-x86_64.cmake"

prefix="$here/.deps/raylib-win"
if [ -f "$prefix/lib/cmake/raylib/raylib-config.cmake" ] && [ -f "$prefix/share/doc/raylib/LICENSE" ] \
   && diff -rq patches/raylib "$prefix/share/doc/raylib/patches" >/dev/null 2>&1; then
  say "raylib for Windows already built in .deps/raylib-win"
else
  say "building raylib for Windows (RGFW backend, static)"
  bash scripts/build-raylib.sh "$prefix" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPLATFORM=RGFW
  say "installed into .deps/raylib-win"
fi

say "building the game into build/windows"
# The windows preset; warnings stop the build only in our own runs (the test command sets
# ZORP_WERROR).
cmake --preset windows -DZORP_WERROR="${ZORP_WERROR:-OFF}" >/dev/null
cmake --build --preset windows -j"$(nproc)"
say "built build/windows/zorp.exe and $(cd build/windows && ls zorp-*-windows-x64.zip)"
say "to play on Windows: unzip it anywhere and double-click zorp.exe in its folder"
