#!/usr/bin/env bash
# Builds and runs the real-window frame benchmark (build/default/bench/frame_bench) from the
# repository root. Without a display it starts a private Xvfb for the run and stops it after.
# Arguments go to the benchmark, e.g. --rounds 5 --seconds 3.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

bash scripts/setup.sh test
echo "[bench] building frame_bench"
cmake -S . -B build/default -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/default -j"$(nproc)" --target frame_bench >/dev/null

xvfb_pid=
stop_xvfb() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi; }
trap stop_xvfb EXIT
if [ -z "${DISPLAY:-}" ]; then
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  # -displayfd: the server picks a free display number and writes it to us.
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -ac +extension GLX 3>"$fifo" \
    >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 20 number <"$fifo" || { echo "[bench] Xvfb did not start" >&2; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$number"
  echo "[bench] started Xvfb on $DISPLAY"
fi
echo "[bench] running (about a minute)"
build/default/bench/frame_bench "$@"
