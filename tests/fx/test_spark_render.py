"""One burst of sparks drawn by the real draw pass into a real window under Xvfb.

Run by CTest with PYTHONPATH pointing at the end-to-end harness and ZORP_SPARK_PROBE set to
the probe's path.
"""

import math
import os
import time
import unittest

from harness import App, ServersTestCase, wait_until

PROBE = os.environ["ZORP_SPARK_PROBE"]
CENTRE = (320, 240)


def streak_pixels(img):
    """(x, y, r) of every pixel that looks like a spark: red equal to green, no blue."""
    found = []
    for y in range(img.height):
        for x in range(img.width):
            r, g, b = img.pixel(x, y)
            if r >= 16 and abs(r - g) <= 6 and b <= 6:
                found.append((x, y, r))
    return found


def lit_pixels(img):
    return [(x, y) for y in range(img.height) for x in range(img.width)
            if max(img.pixel(x, y)) > 8]


class SparkRender(ServersTestCase):
    def start(self, *args):
        app = App.start(self.srv, [PROBE, *args], timeout=60)
        app.wait_window("Sparks", timeout=20)
        return app

    def finish(self, app):
        app.close()
        code, out, err = app.wait(timeout=20)
        self.assertEqual(code, 0, err[-2000:])

    def test_fresh_burst_shows_half_transparent_yellow_streaks_until_it_expires(self):
        # Held from the start: every spark keeps its first look, yellow at alpha 128.
        app = self.start("--hold-after", "0")
        app.wait_output("held")
        emitted = time.monotonic()  # no earlier than the burst
        img = app.screenshot()
        self.assertLess(time.monotonic() - emitted, 1.5, "screenshot too late to see the sparks")

        half_yellow = img.count((128, 128, 0), tolerance=8)
        near = img.count((128, 128, 0), box=(CENTRE[0] - 60, CENTRE[1] - 60, 121, 121),
                         tolerance=8)
        # 21 streaks of 6 to 54 pixels that start 3 pixels from the centre.
        self.assertGreaterEqual(near, 60)
        self.assertEqual(near, half_yellow, "every spark pixel lies within 60 px of the centre")
        self.assertEqual(len(lit_pixels(img)), len(streak_pixels(img)),
                         "nothing but the streaks on the black background")

        # Retired at the first update after the clock passes the expiry, 2 s after the burst.
        time.sleep(max(0.0, emitted + 2.5 - time.monotonic()))
        img = wait_until(lambda: (lambda i: i if not lit_pixels(i) else None)(app.screenshot()),
                         5, message="the sparks to expire")
        self.assertEqual(lit_pixels(img), [])
        self.finish(app)

    def test_sparks_fly_outward_and_fade(self):
        # A quarter of a second of motion: red and green fall 510 per second, to about 128,
        # which shows as about 64 at alpha 128; the sparks have left the centre.
        app = self.start("--hold-after", "0.25")
        app.wait_output("held")  # exactly 0.25 s of motion, however slow the frames
        img = app.screenshot()
        sparks = streak_pixels(img)
        self.assertGreaterEqual(len(sparks), 21)
        # Where two streaks cross, the pixel is blended twice: 0.75 x 128, about 96 (three
        # times: 112). Crossings are few; most pixels show one streak.
        single = [r for _, _, r in sparks if 40 <= r <= 90]
        self.assertGreaterEqual(len(single), 0.8 * len(sparks), sorted(r for _, _, r in sparks))
        for x, y, r in sparks:
            self.assertTrue(40 <= r <= 120, f"spark pixel ({x}, {y}) has red {r}")
        # Every streak started 3 px from the centre; even the slowest spark (150 px/s) has
        # travelled about 20 px since.
        distances = [math.hypot(x - CENTRE[0], y - CENTRE[1]) for x, y, _ in sparks]
        self.assertGreater(min(distances), 12)
        self.assertEqual(len(lit_pixels(img)), len(sparks))
        self.finish(app)


if __name__ == "__main__":
    unittest.main()
