"""The browser build (build/web) played in headless Chromium: page, frames, keys and sound."""

import collections
import os
import sys
import time
import unittest

# The end-to-end harness's helpers (wait_until, Image) serve here too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from browser import Chromium, StaticServer  # noqa: E402
from harness import wait_until  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WEB = os.environ.get("ZORP_WEB_DIR", os.path.join(ROOT, "build", "web"))

WALL_FILL = (128, 128, 128)
WALL_LINE = (64, 64, 64)
TEMPLATE_FILLS = [(255, 161, 0), (253, 249, 0), (0, 121, 241), (230, 41, 55), (0, 228, 48),
                  (200, 122, 255), (127, 106, 79)]
WELL = (460, 60, 380, 600)  # inside the walls, above the floor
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


class PageInBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(os.path.join(WEB, "zorp.html")):
            raise FileNotFoundError(f"no web build in {WEB} (bash scripts/web.sh makes it)")
        cls.server = StaticServer(WEB)
        cls.addClassCleanup(cls.server.close)
        cls.browser = Chromium()
        cls.addClassCleanup(cls.browser.close)
        cls.page = cls.browser.page()
        cls.page.add_script(GESTURE_RULE)

    def setUp(self):
        self.first = self.load_game()

    def load_game(self):
        """Loads the page afresh (a new game); returns its first drawn frame."""
        self.page.navigate(self.server.url + "zorp.html")
        return wait_until(lambda: (lambda img: img if img.pixel(450, 70) == WALL_FILL else None)(
            self.page.screenshot()), 60, interval=0.2, message="the first drawn frame")

    def tearDown(self):
        self.page.pump_events()
        self.assertEqual(self.page.exceptions, [], "the page threw")

    def test_the_canvas_shows_the_well_in_exact_colours_and_the_game_lines_reach_the_console(self):
        img = self.first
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
        self.page.pump_events()
        self.assertEqual([text for kind, text in self.page.console if kind == "log"], GAME_LINES)

    def test_the_piece_falls_and_a_held_arrow_moves_it_without_scrolling_the_page(self):
        start = piece_box(self.first)
        self.assertIsNotNone(start)
        fallen = wait_until(lambda: (lambda box: box if box[1] > start[1] else None)(
            piece_box(self.page.screenshot())), 10, interval=0.2, message="a gravity step")
        # A viewport smaller than the page, so that an arrow key could scroll it.
        self.page.call("Emulation.setDeviceMetricsOverride",
                       {"width": 1000, "height": 500, "deviceScaleFactor": 1, "mobile": False})
        self.assertEqual(self.page.evaluate("document.activeElement.id"), "canvas")
        self.page.hold_key("ArrowRight", 0.4)
        self.page.hold_key("ArrowDown", 0.1)
        self.assertEqual(self.page.evaluate("[scrollX, scrollY]"), [0, 0])
        self.page.call("Emulation.clearDeviceMetricsOverride")
        moved = piece_box(self.page.screenshot())
        self.assertGreaterEqual(moved[0] - fallen[0], 2 * 20, (fallen, moved))

    def test_p_pauses_with_a_pulsing_label_and_a_still_piece(self):
        self.page.hold_key("p", 0.1)

        def label():
            img = self.page.screenshot()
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


if __name__ == "__main__":
    unittest.main()
