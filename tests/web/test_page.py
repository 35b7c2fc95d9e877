"""The browser build (build/web) played in headless Chromium: page, frames, keys and sound."""

import collections
import os
import re
import shutil
import sys
import tempfile
import time
import unittest
import urllib.parse
import urllib.request

# The end-to-end harness's helpers (wait_until, Image) serve here too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from browser import Chromium, StaticServer  # noqa: E402
from harness import HarnessError, wait_until  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# The build's folder, or another such as the web zip unpacked (ZORP_WEB_DIR=folder).
WEB = os.environ.get("ZORP_WEB_DIR", os.path.join(ROOT, "build", "web"))
# The build names its page zorp.html; the zip's is index.html, which a host serves at the folder.
PAGE = "" if os.path.isfile(os.path.join(WEB, "index.html")) else "zorp.html"

WALL_FILL = (128, 128, 128)
WALL_LINE = (64, 64, 64)
TEMPLATE_FILLS = [(255, 161, 0), (253, 249, 0), (0, 121, 241), (230, 41, 55), (0, 228, 48),
                  (200, 122, 255), (127, 106, 79)]
WELL = (460, 60, 380, 600)  # inside the walls, above the floor
GAME_SIZE = (1280, 720)
# A window where the canvas shows the game's pixels one for one, with room for the keys below.
NATURAL_VIEWPORT = (1280, 800)
GAME_FILES = ("zorp.js", "zorp.wasm", "zorp.data")
# Fetched by the game once its first frame is drawn, the sounds first.
LATE_FILES = ([f"res/sfx/snd/{n}.wav" for n in ("flip", "move", "set", "line", "full", "crash")]
              + ["res/sfx/mus/Glass Room.mp3", "res/fnt/moon_of_jupiter.ttf"])
GAME_LINES = ([f"res/sfx/snd/{n}.wav loaded successfully"
               for n in ("flip", "move", "set", "line", "full", "crash")]
              + [f"{s} source added!" for s in ("Flip", "Move", "Set", "Line", "Full", "Crash")]
              + ["res/sfx/mus/Glass Room.mp3 loaded successfully"])
# Headless Chromium lets audio start without a user gesture. The page is given the rule of the
# browsers players use instead: an audio context runs only once the page has had a gesture.
GESTURE_RULE = """
(() => {
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...args) { super(...args); super.suspend(); }
    resume() {
      return navigator.userActivation.hasBeenActive ? super.resume() : Promise.resolve();
    }
  };
  window.webkitAudioContext = window.AudioContext;
})();
"""
AUDIO_STATES = ("window.miniaudio ? miniaudio.devices.filter(d => d).map(d => d.webaudio.state)"
                " : []")


class GameView:
    """A screenshot of the page read in the game's own pixels, wherever and however large the
    canvas is shown: pixel(x, y) is the page pixel under the centre of game pixel (x, y)."""

    def __init__(self, img, box):
        self.img, (self.x, self.y, self.w, self.h) = img, box

    def pixel(self, x, y):
        return self.img.pixel(int(self.x + (x + 0.5) * self.w / GAME_SIZE[0]),
                              int(self.y + (y + 0.5) * self.h / GAME_SIZE[1]))


def canvas_box(page):
    return page.evaluate("(() => { const r = canvas.getBoundingClientRect();"
                         " return [r.x, r.y, r.width, r.height]; })()")


def game_view(page):
    """The whole page's screenshot, read in game pixels."""
    box = canvas_box(page)
    return GameView(page.screenshot("body"), box)


def wall_squares():
    """(left, top) of every square of the two walls and the floor, in game pixels."""
    return ([(x, 60 + 20 * r) for r in range(31) for x in (440, 840)]
            + [(440 + 20 * c, 660) for c in range(21)])


def piece_box(img):
    """(left, top) of the falling piece's squares in the well, or None when none is drawn."""
    x0, y0, w, h = WELL
    fills = set(TEMPLATE_FILLS)
    xs, ys = [], []
    for y in range(y0, y0 + h, 2):
        for x in range(x0, x0 + w, 2):
            if img.pixel(x, y) in fills:
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys)) if xs else None


def load_game(page, url):
    page.navigate(url + PAGE)
    return wait_until(lambda: (lambda view: view if view.pixel(450, 70) == WALL_FILL else None)(
        game_view(page)), 60, interval=0.2, message="the first drawn frame")


def game_lines(page, count=len(GAME_LINES)):
    """The page's standard output once it holds count lines (or after 20 s)."""
    def lines():
        page.pump_events()
        return [text for kind, text in page.console if kind == "log"]
    try:
        wait_until(lambda: len(lines()) >= count, 20, message=f"{count} lines of the game")
    except HarnessError:
        pass  # the caller's comparison shows what came
    return lines()


def serve_and_open_browser(cls):
    """Gives a test class a server of the web build, a Chromium and a page at the natural size,
    all closed with the class."""
    if not os.path.isfile(os.path.join(WEB, PAGE or "index.html")):
        raise FileNotFoundError(f"no web build in {WEB} (bash scripts/web.sh makes it)")
    cls.server = StaticServer(WEB)
    cls.addClassCleanup(cls.server.close)
    cls.browser = Chromium()
    cls.addClassCleanup(cls.browser.close)
    cls.page = cls.browser.page()
    cls.page.set_viewport(*NATURAL_VIEWPORT)


class PageInBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        serve_and_open_browser(cls)
        cls.page.add_script(GESTURE_RULE)

    def setUp(self):
        self.first = self.load_game()

    def load_game(self):
        """Loads the page afresh (a new game); returns its first drawn frame as a GameView."""
        return load_game(self.page, self.server.url)

    def tearDown(self):
        self.page.pump_events()
        self.assertEqual(self.page.exceptions, [], "the page threw")

    def test_the_canvas_shows_the_well_in_exact_colours_and_the_game_lines_reach_the_console(self):
        img = self.page.screenshot()  # the canvas shown one for one: the game's own pixels
        self.assertEqual((img.width, img.height), (1280, 720))
        self.assertEqual(self.page.evaluate("[canvas.width, canvas.height]"), [1280, 720])
        wrong = [(x, y) for r in range(31) for x in (440, 840) for y in (60 + 20 * r,)
                 if (img.pixel(x + 10, y + 10), img.pixel(x, y + 10), img.pixel(x + 19, y + 10))
                 != (WALL_FILL, WALL_LINE, WALL_LINE)]
        wrong += [(450 + 20 * c, 670) for c in range(21)
                  if (img.pixel(450 + 20 * c, 670), img.pixel(450 + 20 * c, 679))
                  != (WALL_FILL, WALL_LINE)]
        self.assertEqual(wrong, [], "wall and floor squares off their colours")
        self.assertEqual(img.pixel(300, 300), (0, 0, 0))
        # Standard output carries only the game's own lines; raylib's log is not among them.
        # They come once the sound files, fetched after the first frame, are in.
        self.assertEqual(game_lines(self.page), GAME_LINES)

    def test_the_piece_falls_and_a_held_arrow_moves_it_without_scrolling_the_page(self):
        start = piece_box(self.first)
        self.assertIsNotNone(start)
        fallen = wait_until(lambda: (lambda box: box if box[1] > start[1] else None)(
            piece_box(game_view(self.page))), 10, interval=0.2, message="a gravity step")
        # The page itself never overflows, but a page or frame around it would scroll on the
        # arrows and the space bar unless their default is prevented: a listener added after
        # the page's sees whether it was.
        self.page.evaluate("window.notKept = []; addEventListener('keydown', (e) => {"
                           " if (!e.defaultPrevented) notKept.push(e.key); })")
        self.assertEqual(self.page.evaluate("document.activeElement.id"), "canvas")
        self.page.hold_key("ArrowRight", 0.4)
        self.page.hold_key("ArrowDown", 0.1)
        self.page.hold_key(" ", 0.1)
        self.assertEqual(self.page.evaluate("notKept"), [], "keys left to scroll the page")
        moved = piece_box(game_view(self.page))
        self.assertGreaterEqual(moved[0] - fallen[0], 2 * 20, (fallen, moved))

    def test_p_pauses_with_a_pulsing_label_and_a_still_piece(self):
        self.page.hold_key("p", 0.1)

        def label():
            img = game_view(self.page)
            greys = collections.Counter(
                p for p in (img.pixel(x, y) for y in range(360, 410) for x in range(550, 760))
                if p[0] == p[1] == p[2] and p[0] >= 40)
            levels = [p[0] for p, n in greys.items() if n > 50]
            return (img, min(levels)) if levels else None

        shots = [wait_until(label, 10, interval=0.2, message='"PAUSED" drawn in grey')]
        deadline = time.monotonic() + 1.8
        while time.monotonic() < deadline or len(shots) < 3:
            shots.append(wait_until(label, 10, interval=0.2, message='"PAUSED" still drawn'))
        # Paused, the piece stays where it was.
        self.assertEqual(piece_box(shots[0][0]), piece_box(shots[-1][0]))
        # But the frames go on: the label pulses, its grey changing from frame to frame.
        self.assertGreater(len({level for _, level in shots}), 1)

    def test_sound_waits_for_the_first_key_press_or_click(self):
        hint = "document.getElementById('hint').hidden"
        gestures = {"key": lambda page: page.hold_key("ArrowUp", 0.1),
                    "click": lambda page: page.click(640, 360)}
        for name, gesture in gestures.items():
            with self.subTest(gesture=name):
                page = self.page
                if name != "key":
                    self.load_game()
                self.assertEqual(page.evaluate(AUDIO_STATES), ["suspended"])
                self.assertFalse(page.evaluate(hint))
                gesture(page)
                wait_until(lambda: page.evaluate(AUDIO_STATES) == ["running"], 10,
                           message="the audio context running")
                wait_until(lambda: page.evaluate(hint), 5, message="the hint gone")

    def test_the_canvas_fills_the_window_at_16_by_9_and_the_keys_still_move_the_piece(self):
        # (viewport, where the keys line goes: beside the canvas, below it, or nowhere for want
        # of room)
        cases = [((1366, 657), "beside"),  # a common laptop's page
                 ((1920, 1080), None),
                 ((1000, 900), "below")]
        self.addCleanup(self.page.set_viewport, *NATURAL_VIEWPORT)
        for (width, height), keys in cases:
            with self.subTest(viewport=(width, height)):
                self.page.set_viewport(width, height)
                view = self.load_game()
                x, y, w, h = view.x, view.y, view.w, view.h
                self.assertAlmostEqual(h, w * 9 / 16, delta=1)
                self.assertTrue(abs(w - width) < 1 or abs(h - height) < 1, "not as large as fits")
                self.assertAlmostEqual(x, width - x - w, delta=1, msg="not centred across")
                self.assertAlmostEqual(y, height - y - h, delta=1, msg="not centred down")
                self.assertEqual(self.page.evaluate("[canvas.width, canvas.height]"), [1280, 720])

                # The whole well in the page's screenshot: every wall and floor square in its
                # exact grey, and the floor's squares still apart from one another.
                off = [(sx, sy) for sx, sy in wall_squares() if view.pixel(sx + 10, sy + 10)
                       != WALL_FILL]
                self.assertEqual(off, [], "wall and floor squares missing or off their grey")
                row = int(y + 670.5 * h / 720)
                centres = [int(x + (450.5 + 20 * c) * w / 1280) for c in range(21)]
                merged = [c for c, (a, b) in enumerate(zip(centres, centres[1:]))
                          if min(view.img.pixel(px, row)[0] for px in range(a, b)) > 96]
                self.assertEqual(merged, [], "floor squares run into each other")

                info = self.page.evaluate(
                    "(() => { const e = document.querySelector('#info > div');"
                    " const r = e.getBoundingClientRect(); return getComputedStyle(e).display"
                    " === 'none' ? null : [r.left, r.top, r.right, r.bottom]; })()")
                if keys is None:
                    self.assertIsNone(info)
                else:
                    self.assertIsNotNone(info, "no keys line")
                    left, top, right, bottom = info
                    self.assertTrue(0 <= left and right <= width and 0 <= top
                                    and bottom <= height, f"keys line outside the page: {info}")
                    if keys == "beside":
                        self.assertGreaterEqual(left, x + w, info)
                    else:
                        self.assertGreaterEqual(top, y + h, info)

                # A click anywhere on the shown canvas gives it the keys back: nothing of the
                # page lies over it.
                self.page.evaluate("canvas.blur()")
                self.page.click(x + w * 0.9, y + h * 0.9)
                self.assertEqual(self.page.evaluate("document.activeElement.id"), "canvas")
                start = piece_box(game_view(self.page))
                self.page.hold_key("ArrowRight", 0.4)
                moved = piece_box(game_view(self.page))
                self.assertGreaterEqual(moved[0] - start[0], 2 * 20, (start, moved))

    def test_the_page_loads_only_from_its_own_folder_and_carries_the_game_icon(self):
        self.page.pump_events()
        base = self.server.url
        game_lines(self.page)  # the files fetched after the first frame are in
        names = {urllib.parse.unquote(url[len(base):]) for url in self.page.requests
                 if url.startswith(base)}
        self.assertEqual([url for url in self.page.requests if not url.startswith(base)], [])
        needed = {PAGE, *GAME_FILES, *LATE_FILES} - {""}
        self.assertLessEqual(needed, names)
        self.assertLessEqual(names - {""}, needed | {"zorp-48.png", "zorp-256.png"})
        icons = self.page.evaluate("[...document.querySelectorAll('link[rel=icon]')]"
                                   ".map(l => [l.href, l.sizes.value])")
        self.assertEqual(sorted(size for _, size in icons), ["256x256", "48x48"])
        for href, size in icons:
            with self.subTest(icon=size):
                self.assertTrue(href.startswith(base) and "/" not in href[len(base):], href)
                with urllib.request.urlopen(href) as reply:
                    served = reply.read()
                with open(os.path.join(ROOT, "packaging", "icons",
                                       f"zorp-{size.split('x')[0]}.png"), "rb") as f:
                    self.assertEqual(served, f.read())
        self.assertIn("width=device-width", self.page.evaluate(
            "document.querySelector('meta[name=viewport]').content"))

    def test_the_game_carries_the_projects_version(self):
        with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
            version = re.search(r"^project\(zorp VERSION ([0-9.]+)", f.read(), re.M).group(1)
        self.assertEqual(self.page.evaluate("Module.version"), version)


# Records the loading line and bar at every change, from before the page's own script runs.
LOADING_RECORDER = """
window.loadingRecord = [];
new MutationObserver(() => {
  const bar = document.getElementById("progress");
  const line = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  if (!bar || !line || !canvas || !document.body) return;
  loadingRecord.push({value: bar.value, max: bar.max, line: line.textContent,
                      shown: !bar.parentElement.hidden,
                      canvas: getComputedStyle(canvas).visibility});
}).observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
"""
NO_WEBGL = """
(() => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
  };
})();
"""


class PageWhileLoadingOrFailing(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        serve_and_open_browser(cls)

    def tearDown(self):
        self.page.pump_events()
        self.assertEqual(self.page.exceptions, [], "the page threw")

    def with_script(self, source):
        self.addCleanup(self.page.remove_script, self.page.add_script(source))

    def test_a_progress_bar_counts_the_bytes_received_until_the_first_frame(self):
        total = sum(os.path.getsize(os.path.join(WEB, name)) for name in GAME_FILES)
        self.with_script(LOADING_RECORDER)
        self.page.throttle(total // 3)  # about three seconds of download
        self.addCleanup(self.page.throttle, None)
        view = load_game(self.page, self.server.url)

        record = self.page.evaluate("loadingRecord")
        shown = [r for r in record if r["shown"]]
        self.assertTrue(shown, "no progress shown")
        self.assertEqual({r["canvas"] for r in shown}, {"hidden"}, "the canvas shown while loading")
        counted = [r for r in shown if r["line"].startswith("Loading") and r["max"] == total]
        counts = [r["value"] for r in counted]
        self.assertEqual(counts, sorted(counts), "the count went backwards")
        self.assertGreaterEqual(len({n for n in counts if 0 < n < total}), 3, counts)
        self.assertEqual(counts[-1], total)
        self.assertIn(f"of {total / 1e6:.1f} MB", counted[-1]["line"])
        # Then the game's first frame replaced the progress.
        self.assertFalse(record[-1]["shown"])
        self.assertEqual(record[-1]["canvas"], "visible")
        self.assertEqual(view.pixel(450, 70), WALL_FILL)
        self.assertEqual(self.page.evaluate("document.activeElement.id"), "canvas")

    def test_the_game_plays_before_its_sounds_and_font_arrive_and_without_those_that_fail(self):
        page = self.page
        page.hold_requests("*/res/*")
        self.addCleanup(page.hold_requests, None)
        first = load_game(page, self.server.url)
        # Every late file was asked for after the first frame, and none has come.
        held = wait_until(lambda: (page.pump_events(), len(page.held) == len(LATE_FILES))[1]
                          and list(page.held), 20, message="the late files' requests")
        base = urllib.parse.urljoin(self.server.url, PAGE)
        self.assertEqual([urllib.parse.unquote(r["request"]["url"]) for r in held],
                         [urllib.parse.urljoin(base, name) for name in LATE_FILES])
        # The game plays meanwhile, and loads no sound before its files are in.
        start = piece_box(first)
        page.hold_key("ArrowRight", 0.4)
        self.assertGreaterEqual(piece_box(game_view(page))[0] - start[0], 2 * 20)
        page.pump_events()
        self.assertEqual([text for kind, text in page.console if kind == "log"], [])

        # The sounds come; the music is not found and the font's download breaks off.
        for request in held:
            name = urllib.parse.unquote(request["request"]["url"]).rsplit("/", 1)[1]
            if name.endswith(".mp3"):
                page.call("Fetch.fulfillRequest", {"requestId": request["requestId"],
                                                   "responseCode": 404, "body": ""})
            elif name.endswith(".ttf"):
                page.call("Fetch.failRequest", {"requestId": request["requestId"],
                                                "errorReason": "ConnectionReset"})
            else:
                page.call("Fetch.continueRequest", {"requestId": request["requestId"]})
        self.assertEqual(game_lines(page, count=12), GAME_LINES[:12])
        wait_until(lambda: (page.pump_events(), sum("did not download: playing without it" in t
                                                    for _, t in page.console) == 2)[1], 20,
                   message="the two failures reported")
        self.assertEqual(sorted(t for _, t in page.console if "did not download" in t),
                         ["res/fnt/moon_of_jupiter.ttf did not download: playing without it",
                          "res/sfx/mus/Glass Room.mp3 did not download: playing without it"])
        # And the game plays on, its effects now with sound.
        before = piece_box(game_view(page))
        page.hold_key("ArrowLeft", 0.4)
        self.assertLessEqual(piece_box(game_view(page))[0] - before[0], -2 * 20)
        wait_until(lambda: page.evaluate(AUDIO_STATES) == ["running"], 10,
                   message="the audio context running")

    def test_a_browser_that_cannot_run_the_game_is_told_why_instead_of_a_black_page(self):
        no_data = tempfile.mkdtemp(prefix="zorp-web-no-data-")
        self.addCleanup(shutil.rmtree, no_data)
        for name in os.listdir(WEB):
            if name != "zorp.data":
                os.symlink(os.path.join(os.path.abspath(WEB), name), os.path.join(no_data, name))
        server = StaticServer(no_data)
        self.addCleanup(server.close)
        cases = {  # what is wrong: (script run before the page's, server, sentence)
            "no WebAssembly": ("delete window.WebAssembly;", self.server,
                               "ZORP! cannot run in this browser: WebAssembly is missing or "
                               "turned off."),
            "no WebGL": (NO_WEBGL, self.server,
                         "ZORP! cannot run in this browser: WebGL is missing or turned off."),
            "a failed download": (None, server,
                                  "ZORP! could not be loaded: zorp.data did not download (404 "
                                  "File not found). Reload the page to try again."),
        }
        for case, (script, served, sentence) in cases.items():
            with self.subTest(case=case):
                if script:
                    identifier = self.page.add_script(script)
                try:
                    self.page.navigate(served.url + PAGE)
                    box = wait_until(lambda: self.page.evaluate(
                        "(() => { const e = document.getElementById('problem'); if (e.hidden)"
                        " return null; const r = e.getBoundingClientRect();"
                        " return [r.x, r.y, r.width, r.height]; })()"), 30,
                        message="the sentence")
                finally:
                    if script:
                        self.page.remove_script(identifier)
                self.assertEqual(self.page.evaluate(
                    "document.getElementById('problem').textContent"), sentence)
                self.assertEqual(self.page.evaluate(
                    "[document.getElementById('loading').hidden,"
                    " getComputedStyle(canvas).visibility]"), [True, "hidden"])
                img = self.page.screenshot("body")
                x, y, w, h = (int(v) for v in box)
                self.assertGreater(sum(1 for py in range(y, y + h) for px in range(x, x + w)
                                       if min(img.pixel(px, py)) > 150), 0, "no light text")
                self.page.pump_events()
                self.assertEqual(self.page.exceptions, [], "the page threw")
                if case != "a failed download":  # nothing of the game fetched in vain
                    self.assertEqual([u for u in self.page.requests
                                      if u.rsplit("/", 1)[-1] in GAME_FILES], [])


if __name__ == "__main__":
    unittest.main()
