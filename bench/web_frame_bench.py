"""The browser frame's cost in headless Chromium, against floor pages (scripts/bench-web.sh).

    python3 bench/web_frame_bench.py [--rounds N] [--seconds S] [--only STATE]
                                     [--viewport WxH] [--start-up-rounds N]
                                     [--no-start-up | --start-up-only]

Serves build/web (the shipped page) and build/web-bench/pages (the floor page, clear only or
with one square, and the game whose state the benchmark sets), and plays them in one headless
Chromium with its software GPU (SwiftShader), round after round so that a busy machine weighs
on all of them alike: per round the floor, the one-square floor, then the game in each state,
each for S seconds after a warm-up. Per page or state it prints the medians over the rounds of
the page's main thread busy time per frame (DevTools' TaskDuration), the GPU process's CPU
time per frame (all its threads, from /proc), frames per second, the frame intervals' median,
p95, p99 and maximum (of all rounds' frames together, from requestAnimationFrame), and the
ratios to the one-square floor within each round: their median and, as a measure of the noise,
their range over the rounds. Then it loads the floor, the one-square floor and the shipped game
afresh, in turn, with the browser's cache off, for the time from navigation to the first frame
drawn: 30 times each by default, as single loads scatter far more than frames do.
"""

import argparse
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path[:0] = [os.path.join(ROOT, "tests", "web"), os.path.join(ROOT, "tests", "e2e")]

from browser import Chromium, StaticServer  # noqa: E402

# The game's states as the page numbers them (bench/web/game_bench_main.cpp).
STATES = ["fresh game", "tall stack", "paused", "flashing rows", "2 s after a four-row clear"]
FLOORS = [("floor", "web-bench/pages/floor/zorp.html"),
          ("one-square floor", "web-bench/pages/floor/zorp.html?square")]
GAME = "web-bench/pages/game_bench/zorp.html"
SHIPPED = "web/zorp.html"

# Every animation frame's time, and the time the shell shows the first frame (it marks the
# page "playing" right after the game's first frame).
RECORDER = """
window.benchFrames = [];
requestAnimationFrame(function tick(t) { benchFrames.push(t); requestAnimationFrame(tick); });
new MutationObserver(() => {
  if (window.benchFirstFrame === undefined && document.body
      && document.body.classList.contains("playing")) {
    window.benchFirstFrame = performance.now();
  }
}).observe(document, {subtree: true, attributes: true, attributeFilter: ["class"]});
"""


def children(pid):
    """The process ids whose parent is pid."""
    found = []
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open(f"/proc/{name}/stat") as f:
                    stat = f.read()
            except OSError:
                continue
            if int(stat.rsplit(")", 1)[1].split()[1]) == pid:
                found.append(int(name))
    return found


def gpu_process(browser_pid):
    pending = [browser_pid]
    while pending:
        pid = pending.pop()
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if b"--type=gpu-process" in f.read():
                    return pid
        except OSError:
            pass
        pending += children(pid)
    raise RuntimeError("no GPU process under the browser")


TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system CPU time of all of the process's threads so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def task_seconds(page):
    metrics = page.call("Performance.getMetrics")["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def wait_for(predicate, timeout, message):
    deadline = time.monotonic() + timeout
    while not predicate():
        if time.monotonic() > deadline:
            raise RuntimeError(f"timed out waiting for {message}")
        time.sleep(0.05)


def open_page(page, url):
    page.navigate(url, timeout=60)
    wait_for(lambda: page.evaluate("window.benchFirstFrame !== undefined"), 60,
             f"the first frame of {url}")
    page.pump_events()
    if page.exceptions:
        raise RuntimeError(f"{url} threw: {page.exceptions[0]}")


def measure(page, gpu, seconds):
    """One sample: per-frame main thread and GPU process milliseconds, fps, intervals."""
    start = page.evaluate("benchFrames.length")
    main0, gpu0 = task_seconds(page), cpu_seconds(gpu)
    time.sleep(seconds)
    main1, gpu1 = task_seconds(page), cpu_seconds(gpu)
    times = page.evaluate(f"benchFrames.slice({start})")
    intervals = [b - a for a, b in zip(times, times[1:])]
    frames = max(1, len(intervals))
    return {"main": (main1 - main0) * 1000 / frames, "gpu": (gpu1 - gpu0) * 1000 / frames,
            "fps": 1000 * len(intervals) / (times[-1] - times[0]) if intervals else 0.0,
            "intervals": intervals}


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p / 100 * len(ordered)))] if ordered else 0.0


def print_table(rounds, seconds, names, samples):
    floor = samples["one-square floor"]
    print(f"Browser frame cost, 1280x720 canvas in headless Chromium (SwiftShader), median of "
          f"{rounds} rounds of {seconds:g} s; intervals in ms of all rounds' frames; "
          f"x = ratio to the one-square floor in the same round, median [range]")
    head = (f"{'page / state':28} {'main ms':>8} {'x':>17} {'GPU ms':>7} {'x':>17} {'fps':>6} "
            f"{'x':>17} {'median':>7} {'p95':>6} {'p99':>6} {'max':>6}")
    print(head)

    def ratio(key, values):
        r = [v[key] / f[key] for v, f in zip(values, floor) if f[key]]
        return f"{statistics.median(r):5.2f} [{min(r):4.2f}-{max(r):4.2f}]"

    for name in names:
        v = samples[name]
        if not v:
            continue
        intervals = [i for s in v for i in s["intervals"]]
        med = lambda key: statistics.median(s[key] for s in v)  # noqa: E731
        print(f"{name:28} {med('main'):8.2f} {ratio('main', v):>17} {med('gpu'):7.1f} "
              f"{ratio('gpu', v):>17} {med('fps'):6.1f} {ratio('fps', v):>17} "
              f"{percentile(intervals, 50):7.1f} {percentile(intervals, 95):6.1f} "
              f"{percentile(intervals, 99):6.1f} {max(intervals, default=0):6.1f}")
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=2.0)
    parser.add_argument("--only", default="", help="measure the floors and the state whose name "
                        "begins with this")
    parser.add_argument("--viewport", default="1280x800",
                        help="the page's size in CSS pixels (1280x800 shows the canvas 1:1)")
    parser.add_argument("--no-start-up", action="store_true")
    parser.add_argument("--start-up-rounds", type=int, default=30,
                        help="fresh loads of each page for the start-up (about 1 s a round)")
    parser.add_argument("--start-up-only", action="store_true",
                        help="only the start-up loads")
    args = parser.parse_args()
    width, height = (int(n) for n in args.viewport.split("x"))
    build = os.path.join(ROOT, "build")
    for page_path in (SHIPPED, FLOORS[0][1], GAME):
        if not os.path.isfile(os.path.join(build, page_path.split("?")[0])):
            sys.exit(f"no {page_path} in build/ (bash scripts/bench-web.sh builds it)")

    server = StaticServer(build)
    browser = Chromium(width=width, height=height + 100)
    try:
        page = browser.page()
        page.call("Performance.enable")
        page.set_viewport(width, height)
        page.add_script(RECORDER)
        gpu = gpu_process(browser.proc.pid)
        states = [k for k, name in enumerate(STATES) if name.startswith(args.only)]
        names = [name for name, _ in FLOORS] + [STATES[k] for k in states]
        samples = {name: [] for name in names}
        warm_up = 0.5
        for _ in range(0 if args.start_up_only else args.rounds):
            for name, path in FLOORS:
                open_page(page, server.url + path)
                time.sleep(warm_up)
                samples[name].append(measure(page, gpu, args.seconds))
            open_page(page, server.url + GAME)
            for k in states:
                page.evaluate(f"Module._benchState({k})")
                time.sleep(warm_up)
                page.evaluate("Module._benchStart()")
                samples[STATES[k]].append(measure(page, gpu, args.seconds))
        if not args.start_up_only:
            print_table(args.rounds, args.seconds, names, samples)
        if args.no_start_up:
            return

        page.call("Network.setCacheDisabled", {"cacheDisabled": True})
        kinds = FLOORS + [("game (shipped page)", SHIPPED)]
        first = {name: [] for name, _ in kinds}
        for r in range(args.start_up_rounds):
            # Each round begins with another page: the first load after the rounds' pages
            # costs more.
            for name, path in kinds[r % 3:] + kinds[:r % 3]:
                # From a blank page: the time from navigation then leaves out the last page's
                # unloading.
                page.navigate("about:blank")
                open_page(page, server.url + path)
                first[name].append(page.evaluate("benchFirstFrame"))
        print(f"\nStart-up, median of {args.start_up_rounds} fresh loads each (cache off): ms from "
              f"navigation to the first frame drawn; the game's ratio to each floor in the same "
              f"round, median [range]")
        for name, _ in kinds:
            print(f"{name:28} {statistics.median(first[name]):8.1f}")
        for name, _ in FLOORS:
            ratios = [g / f for g, f in zip(first["game (shipped page)"], first[name])]
            print(f"{'game x ' + name:28} {statistics.median(ratios):8.2f} "
                  f"[{min(ratios):.2f}-{max(ratios):.2f}]")
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    main()
