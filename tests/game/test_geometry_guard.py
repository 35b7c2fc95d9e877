"""A window destroyed by another program costs the drawing nothing.

Mesa's software GL asks for the window's size before it draws; once the window is gone the
query fails, and without the guard the driver reads an uninitialised size (seen: frames of
1.3 and 3 s and 1.2 GB of memory). The probe goes on drawing after the window is destroyed;
the driver's failed queries must reach the guard, and the frames stay short and small.

Run by CTest with PYTHONPATH pointing at the end-to-end harness and ZORP_GUARD_PROBE set to
the probe.
"""

import os
import re
import time
import unittest

from harness import App, ServersTestCase

PROBE = os.environ["ZORP_GUARD_PROBE"]


def reading(out, label):
    m = re.search(rf"^{label} (-?\d+)$", out, re.MULTILINE)
    if not m:
        raise AssertionError(f"no {label!r} line in:\n{out}")
    return int(m.group(1))


class GeometryGuard(ServersTestCase):
    def test_drawing_into_a_destroyed_window_stays_fast_and_small(self):
        app = App.start(self.srv, [PROBE, "2.5"], timeout=60)
        app.wait_window("Guard", timeout=20)
        app.wait_output("drawing")
        time.sleep(0.3)
        self.srv.run(["xdotool", "windowclose", str(app.window)])
        code, out, err = app.wait(timeout=20)
        self.assertEqual(code, 0, err[-2000:])

        # About two seconds of frames after the destruction, each asking for the size once.
        self.assertGreater(reading(out, "failed geometry queries"), 10, out)
        self.assertLess(reading(out, "longest frame"), 500, out)
        self.assertLess(reading(out, "peak rss"), 400, out)
        # Asked with garbage in its outputs, the guard answers a window of no size.
        self.assertIn("\nsize now 0 x 0\n", out)


if __name__ == "__main__":
    unittest.main()
