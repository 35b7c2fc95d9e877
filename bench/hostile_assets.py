"""The real game with a hostile file in place of one asset at a time, against a normal start.

For each file (the regression files of the fuzzers, tests/fuzz/corpus) the game starts from a
copy of res/ with that file swapped in, under a private Xvfb and PulseAudio (the end-to-end
harness). It must show its window and walls, play (Down held for a second), and end with exit
code 0 on Escape. Measured: the seconds from the start to the first drawn frame, and the peak
resident memory (VmHWM) before Escape, each the median of --runs starts, beside the same for
the real assets.

    python3 -B bench/hostile_assets.py build/default/zorp [--runs 3]
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from game_expectations import EFFECTS, MUSIC, first_frame  # noqa: E402
from harness import App, Servers  # noqa: E402

TEXTURE = "res/gfx/prt/smoke1.png"
FONT = "res/fnt/moon_of_jupiter.ttf"
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")
# (asset, hostile file): every sound effect takes each hostile WAV in turn through "set.wav",
# the one that holding Down plays.
CASES = [("res/sfx/snd/set.wav", "wav/" + n) for n in
         ("msadpcm-data-under-headers.wav", "ima-data-under-headers.wav",
          "msadpcm-fact-huge.wav", "float-nan.wav")]
CASES += [(MUSIC, "mp3/id3-size-top-bits.mp3")]
CASES += [(TEXTURE, "png/" + n) for n in
          ("bmp-named-png-huge.png", "gif-named-png-huge.png", "idat-length-huge.png",
           "png-100000-square.png")]
CASES += [(FONT, "font/" + n) for n in
          ("composite-past-end.ttf", "last-contour-lone-off-curve.ttf", "no-game-codepoints.ttf")]


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def run_once(srv, game, asset, hostile):
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copytree(os.path.join(ROOT, "res"), os.path.join(tmp, "res"))
        if hostile:
            shutil.copyfile(os.path.join(CORPUS, hostile), os.path.join(tmp, asset))
        started = time.monotonic()
        app = App.start(srv, [game], cwd=tmp, timeout=90)
        app.wait_window("ZORP!", timeout=30)
        first_frame(app)
        startup = time.monotonic() - started
        app.hold_key("Down", seconds=1.0)
        if not app.running:
            raise RuntimeError(f"{hostile}: the game stopped while playing")
        peak = peak_kib(app.proc.pid) / 1024
        app.key_down("Escape")
        code, _, err = app.wait(timeout=30)
        if code != 0:
            raise RuntimeError(f"{hostile}: exit code {code}\n{err[-2000:]}")
        return startup, peak, err


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    with Servers() as srv:
        cases = [(None, None)] + CASES
        # Round after round through every case, so that a busy machine weighs on all alike.
        results = {case: [] for case in cases}
        for _ in range(args.runs):
            for asset, hostile in cases:
                results[(asset, hostile)].append(run_once(srv, game, asset, hostile))
        rows = []
        for (asset, hostile), runs in results.items():
            startup = statistics.median(r[0] for r in runs)
            peak = statistics.median(r[1] for r in runs)
            said = [line for line in runs[0][2].splitlines() if asset and asset in line]
            rows.append((hostile or "(the real assets)", startup, peak, said[0] if said else ""))
        base_startup, base_peak = rows[0][1], rows[0][2]
        print(f"{'file':36} {'start-up s':>10} {'+s':>6} {'peak MiB':>9} {'+MiB':>6}  stderr")
        for name, startup, peak, said in rows:
            print(f"{name:36} {startup:10.2f} {startup - base_startup:+6.2f} {peak:9.1f} "
                  f"{peak - base_peak:+6.1f}  {said[:70]}")


if __name__ == "__main__":
    main()
