"""The real game under Xvfb with a gamepad plugged in while it runs: a pad without a device
(evdev_pad_shim.cpp, preloaded) whose input events the test writes."""

import errno
import os
import stat
import struct
import tempfile
import time
import unittest

from game_expectations import first_frame, piece_cells, shape, turns
from harness import App, ServersTestCase, wait_until

GAME = os.environ["ZORP_GAME"]
ROOT = os.environ["ZORP_ROOT"]
SHIM = os.environ["ZORP_PAD_SHIM"]

# linux/input-event-codes.h
EV_SYN, EV_KEY, EV_ABS = 0, 1, 3
BTN_A, BTN_START = 0x130, 0x13B
ABS_X, ABS_HAT0X = 0x00, 0x10


class Pad:
    """The FIFO the game reads as /dev/input/event0, once the game has opened it."""

    def __init__(self, folder):
        path = os.path.join(folder, "event0")
        os.mkfifo(path)
        self.fd = wait_until(lambda: self._open(path), 10, message="the game opening the pad")

    @staticmethod
    def _open(path):
        try:  # refused while nobody has the FIFO open for reading
            return os.open(path, os.O_WRONLY | os.O_NONBLOCK)
        except OSError as error:
            if error.errno != errno.ENXIO:
                raise
            return None

    def send(self, kind, code, value):
        """One event and the report that ends it, as the kernel sends them."""
        os.write(self.fd, struct.pack("llHHi", 0, 0, kind, code, value)
                 + struct.pack("llHHi", 0, 0, EV_SYN, 0, 0))

    def close(self):
        os.close(self.fd)


class GamepadEndToEnd(ServersTestCase):
    def cells(self, app):
        return piece_cells(app.screenshot())

    def wait_for_cells(self, app, test, message):
        return wait_until(lambda: (lambda c: c if c and test(c) else None)(self.cells(app)), 10,
                          interval=0.1, message=message)

    def test_a_pad_plugged_in_while_playing_turns_moves_and_pauses(self):
        with tempfile.TemporaryDirectory() as devices:
            app = App.start(self.srv, [GAME], cwd=ROOT, timeout=120,
                            extra={"LD_PRELOAD": SHIM, "ZORP_FAKE_DEV_INPUT": devices})
            app.wait_window("ZORP!", timeout=30)
            first_frame(app)
            self.assertTrue(stat.S_ISDIR(os.stat(devices).st_mode))
            pad = Pad(devices)
            self.addCleanup(pad.close)

            # A turns; several times, since one shape of four looks like another.
            for _ in range(3):
                before = self.wait_for_cells(app, lambda c: True, "a piece")
                if shape(before) in turns(before):
                    break  # the square: no turn to see
                pad.send(EV_KEY, BTN_A, 1)
                time.sleep(0.1)
                pad.send(EV_KEY, BTN_A, 0)
                self.wait_for_cells(app, lambda c: shape(c) in turns(before), "a turn (A)")

            left = min(c for c, _ in self.cells(app))
            pad.send(EV_ABS, ABS_HAT0X, 1)  # the d-pad, right
            try:
                self.wait_for_cells(app, lambda c: min(x for x, _ in c) >= left + 2,
                                    "the piece moved right")
            finally:
                pad.send(EV_ABS, ABS_HAT0X, 0)
            left = min(c for c, _ in self.cells(app))
            pad.send(EV_ABS, ABS_X, -32768)  # the stick, all the way left
            try:
                self.wait_for_cells(app, lambda c: min(x for x, _ in c) <= left - 2,
                                    "the piece moved left")
            finally:
                pad.send(EV_ABS, ABS_X, 0)

            pad.send(EV_KEY, BTN_START, 1)
            time.sleep(0.1)
            pad.send(EV_KEY, BTN_START, 0)

            def paused(img):
                return any(img.count((w, w, w), (550, 360, 210, 50)) > 50
                           for w in range(40, 256))

            wait_until(lambda: paused(app.screenshot()), 10, message='"PAUSED" drawn')
            app.close()
            code, _, err = app.wait(timeout=30)
            self.assertEqual(code, 0, err[-2000:])


if __name__ == "__main__":
    unittest.main()
