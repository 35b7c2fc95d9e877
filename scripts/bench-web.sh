#!/usr/bin/env bash
# The browser's frame benchmark: builds the web game (scripts/web.sh) and the benchmark's own
# pages into build/web-bench (the floor pages and the game with its states set from the page),
# then runs bench/web_frame_bench.py, which plays them in headless Chromium round after round.
# Arguments go to it, e.g. --rounds 5 --seconds 2.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

bash scripts/web.sh
. scripts/emscripten-env.sh
echo "[bench] building the benchmark's pages into build/web-bench"
cmake --preset web -B build/web-bench -DZORP_BENCH=ON -DZORP_WERROR="${ZORP_WERROR:-OFF}" \
  -DZORP_WEB_DIR="$here/build/web-bench/web" >/dev/null
cmake --build build/web-bench -j"$(nproc)" --target web_floor web_game_bench >/dev/null
echo "[bench] running (about three and a half minutes)"
python3 -B bench/web_frame_bench.py "$@"
