#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

if [ -z "${DISPLAY:-}" ]; then
  echo "ZORP! needs a graphical display to run: no DISPLAY is set." >&2
  exit 1
fi

bash scripts/setup.sh play
echo "[play] building the game"
cmake -S . -B build/default -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORP_TESTS=OFF -DZORP_BENCH=OFF >/dev/null
cmake --build build/default --target zorp -j"$(nproc)"
echo "[play] starting ZORP!"
exec ./build/default/zorp
