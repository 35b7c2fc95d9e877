#!/usr/bin/env python3
"""Times zorp.exe under Wine from start to its first drawn frame, on a private 1600 x 900 Xvfb.

Usage (from the repository root, after scripts/test-windows.sh has made build/wine):
    python3 tests/windows/time_first_frame.py [--runs N] [--cold] [--exe build/windows/zorp.exe]

Each run starts the exe in the repository root (where res/ is), polls the window until the
wall is drawn, then presses Escape. Wine's helpers (services, its desktop) are started once
before the first run, as Windows has them running already; --cold stops Wine before every run
instead, so that each time includes Wine's own start.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from game_expectations import first_frame  # noqa: E402
from harness import App, Servers  # noqa: E402

RUNNER = os.path.join(ROOT, "tests", "windows", "wine_run.sh")
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cold", action="store_true")
    parser.add_argument("--exe", default=os.path.join(ROOT, "build", "windows", "zorp.exe"))
    args = parser.parse_args()
    os.environ.setdefault("WINEPREFIX", os.path.join(ROOT, "build", "wine"))
    times = []
    with Servers(1600, 900) as srv:
        quiet = dict(env=srv.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL, check=False)
        if not args.cold:
            subprocess.run([RUNNER, "cmd", "/c", "exit"], **quiet)
        for run in range(args.runs):
            if args.cold:
                subprocess.run([WINESERVER, "-k"], **quiet)
                subprocess.run([WINESERVER, "-w"], **quiet)
            started = time.monotonic()
            app = App.start(srv, [RUNNER, os.path.abspath(args.exe)], cwd=ROOT, timeout=60)
            app.wait_window("ZORP!", timeout=30)
            first_frame(app)
            times.append(time.monotonic() - started)
            app.key_down("Escape")
            app.wait(timeout=30)
            print(f"run {run + 1}: first frame {times[-1]:.2f} s after start", flush=True)
        subprocess.run([WINESERVER, "-k"], **quiet)
    print(f"median {statistics.median(times):.2f} s, longest {max(times):.2f} s "
          f"over {len(times)} runs")


if __name__ == "__main__":
    main()
