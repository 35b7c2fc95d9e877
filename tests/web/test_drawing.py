"""The game's drawing on its canvas in headless Chromium gives, pixel for pixel, the frame of
the designed call order: the desktop's draw-order comparison, in the browser.

The page (tests/web/draw_order_page.cpp, built by scripts/test.sh into
build/web-cmake/pages/draw_order) draws the desktop comparison's fixed states both ways on the
game's canvas, with the game's canvas set-up, reads each back and reports the differences.
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path[:0] = [os.path.join(ROOT, "tests", "e2e"), os.path.join(ROOT, "tests", "game")]

from browser import Chromium, StaticServer  # noqa: E402
from draw_order_shows import SHOWS  # noqa: E402
from harness import wait_until  # noqa: E402

PAGE = os.environ.get("ZORP_WEB_DRAW_ORDER_DIR",
                      os.path.join(ROOT, "build", "web-cmake", "pages", "draw_order"))


class DrawingInBrowser(unittest.TestCase):
    def test_game_drawing_matches_designed_order_in_every_state(self):
        if not os.path.isfile(os.path.join(PAGE, "zorp.html")):
            raise FileNotFoundError(f"no draw-order page in {PAGE} (scripts/test.sh builds it: "
                                    "cmake --build --preset web --target web_draw_order)")
        server = StaticServer(PAGE)
        self.addCleanup(server.close)
        browser = Chromium()
        self.addCleanup(browser.close)
        page = browser.page()
        page.navigate(server.url + "zorp.html")
        report = wait_until(lambda: page.evaluate("window.drawOrder"), 180, interval=0.5,
                            message="the draw-order page's report")
        page.pump_events()
        self.assertEqual(page.exceptions, [], "the page threw")

        self.assertEqual([r["state"] for r in report], list(SHOWS))
        pictures = set()
        for r in report:
            with self.subTest(state=r["state"]):
                self.assertEqual(r["size"], [1280, 720])
                self.assertEqual(r["differing"], 0,
                                 f"{r['differing']} pixels differ, the first at {r['first']}")
                test, least = SHOWS[r["state"]]
                self.assertGreaterEqual(sum(n for *rgb, n in r["colours"] if test(tuple(rgb))),
                                        least)
                pictures.add(r["hash"])
        self.assertEqual(len(pictures), len(SHOWS), "every state shows a picture of its own")


if __name__ == "__main__":
    unittest.main()
