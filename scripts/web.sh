#!/usr/bin/env bash
# Builds the game for the browser: build/web/zorp.html with its .js, .wasm and .data (res/).
# Installs what is missing (emscripten; chromium for the browser tests), builds raylib for the
# web once into .deps/raylib-web, and skips whatever is already done.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
. scripts/source-date-epoch.sh
say() { printf '[web] %s\n' "$*"; }

bash scripts/setup.sh web

. scripts/emscripten-env.sh

prefix="$here/.deps/raylib-web"
if [ -f "$prefix/lib/cmake/raylib/raylib-config.cmake" ] \
   && diff -rq patches/raylib "$prefix/share/doc/raylib/patches" >/dev/null 2>&1; then
  say "raylib for the web already built in .deps/raylib-web"
else
  say "building raylib for the web"
  RAYLIB_CONFIGURE="emcmake cmake" bash scripts/build-raylib.sh "$prefix" -DPLATFORM=Web \
    -DCMAKE_C_FLAGS="-include $here/src/platform/web/glfw_missing.h"
  say "installed into .deps/raylib-web"
fi

say "building the game into build/web"
# The web preset; warnings stop the build only in our own runs (the test command sets ZORP_WERROR).
cmake --preset web -DZORP_WERROR="${ZORP_WERROR:-OFF}" >/dev/null
cmake --build --preset web -j"$(nproc)"
say "built build/web/zorp.html and its zip for a static host,"
say "  build/web-cmake/zorp-$(bash scripts/version.sh)-web.zip"
say "to play, serve build/web and open http://localhost:8000/zorp.html:"
say "  python3 -m http.server -d build/web"
