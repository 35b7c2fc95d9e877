"""The browser build played without a keyboard in headless Chromium: a scripted standard
gamepad, and fingers on phone-sized pages."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from test_page import (AUDIO_STATES, GESTURE_RULE, NATURAL_VIEWPORT,  # noqa: E402
                       game_view, load_game, serve_and_open_browser, wait_until)
from game_expectations import piece_cells, shape, turns  # noqa: E402

# A pad with the standard mapping, in slot 0 of navigator.getGamepads() once plugged. The real
# GamepadEvent refuses a scripted pad; the game reads only the event's gamepad.
SCRIPTED_PAD = """
(() => {
  const pad = {id: "Scripted pad (STANDARD GAMEPAD)", index: 0, connected: true,
               mapping: "standard", timestamp: 1, axes: [0, 0, 0, 0],
               buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
  let plugged = false;
  Navigator.prototype.getGamepads = function () { return [plugged ? pad : null, null, null, null]; };
  window.plugPad = () => {
    plugged = true;
    const event = new Event("gamepadconnected");
    event.gamepad = pad;
    dispatchEvent(event);
  };
  window.setPadButton = (i, down) => {
    pad.buttons[i] = {pressed: down, touched: down, value: down ? 1 : 0};
    pad.timestamp += 1;
  };
  window.setPadAxis = (i, value) => { pad.axes[i] = value; pad.timestamp += 1; };
})();
"""
# Plugged and announced at once, before the page's own script and long before the game listens.
PAD_PLUGGED_WHILE_LOADING = "plugPad();"
# Standard-mapping buttons.
A, START, DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT = 0, 9, 12, 13, 14, 15

# Counts fullscreen requests and promise rejections nobody handled, from before the page's own
# script runs.
PAGE_WATCH = """
(() => {
  window.fullscreenRequests = 0;
  window.unhandled = [];
  for (const name of ["requestFullscreen", "webkitRequestFullscreen"]) {
    const original = Element.prototype[name];
    if (!original) continue;
    Element.prototype[name] = function (...args) {
      window.fullscreenRequests += 1;
      return original.apply(this, args);
    };
  }
  addEventListener("unhandledrejection", (e) => unhandled.push(String(e.reason)));
})();
"""
PAGE_STILL = "[scrollX, scrollY, visualViewport.scale, visualViewport.offsetLeft," \
             " visualViewport.offsetTop]"


def paused_label(view):
    """Whether "PAUSED" is drawn: its greys over the middle of the well."""
    greys = sum(1 for y in range(360, 410) for x in range(550, 760)
                if (lambda p: p[0] == p[1] == p[2] and p[0] >= 40)(view.pixel(x, y)))
    return greys > 50


class DevicePage(unittest.TestCase):
    """A page and its checks common to every device: no exception, no fullscreen request."""

    SCRIPTS = ()  # run before the page's own script, in this order

    @classmethod
    def setUpClass(cls):
        serve_and_open_browser(cls)
        for source in (PAGE_WATCH, *cls.SCRIPTS):
            cls.page.add_script(source)

    def tearDown(self):
        self.page.pump_events()
        self.assertEqual(self.page.exceptions, [], "the page threw")
        self.assertEqual(self.page.evaluate("[fullscreenRequests, unhandled]"), [0, []])

    def new_game(self):
        """A fresh game whose falling piece looks different when turned (the square does not);
        returns the piece's squares."""
        for _ in range(8):
            cells = piece_cells(load_game(self.page, self.server.url))
            if cells and shape(cells) not in turns(cells):
                return cells
        self.fail("no turnable piece in eight games")

    def cells(self):
        return piece_cells(game_view(self.page))

    def wait_for_cells(self, test, message):
        return wait_until(lambda: (lambda c: c if c and test(c) else None)(self.cells()), 5,
                          interval=0.1, message=message)


class GamepadInBrowser(DevicePage):
    SCRIPTS = (SCRIPTED_PAD,)

    def press(self, button):
        """Down for two of the page's frames, then up again."""
        self.page.evaluate(f"setPadButton({button}, true)")
        self.page.frames()
        self.page.evaluate(f"setPadButton({button}, false)")

    def hold_until(self, button, test, message):
        """Holds button until test(the piece's squares) holds."""
        self.page.evaluate(f"setPadButton({button}, true)")
        try:
            return self.wait_for_cells(test, message)
        finally:
            self.page.evaluate(f"setPadButton({button}, false)")

    def test_a_pad_plugged_in_while_playing_moves_turns_drops_pauses_and_resumes(self):
        start = self.new_game()
        self.page.evaluate("plugPad()")
        # Turned in the middle of the well, where no wall is in the way.
        for button in (A, DPAD_UP):
            before = self.cells()
            self.press(button)
            self.wait_for_cells(lambda c: shape(c) in turns(before), f"a turn ({button})")

        left = min(c for c, _ in self.cells())
        self.hold_until(DPAD_RIGHT, lambda c: min(x for x, _ in c) >= left + 2,
                        "the piece moved right")
        self.page.evaluate("setPadAxis(0, -1)")  # the stick, all the way left
        try:
            self.wait_for_cells(lambda c: min(x for x, _ in c) <= left - 2,
                                "the piece moved left")
        finally:
            self.page.evaluate("setPadAxis(0, 0)")

        self.press(START)
        wait_until(lambda: paused_label(game_view(self.page)), 5, interval=0.1,
                   message='"PAUSED"')
        still = self.cells()
        self.page.evaluate(f"setPadButton({DPAD_DOWN}, true)")
        time.sleep(0.5)  # dropping does nothing while paused
        self.page.evaluate(f"setPadButton({DPAD_DOWN}, false)")
        self.assertEqual(self.cells(), still)
        self.press(START)
        wait_until(lambda: not paused_label(game_view(self.page)), 5, interval=0.1,
                   message='"PAUSED" gone')
        bottom = max(r for _, r in self.cells())
        # Gravity alone takes 1.5 s a row.
        self.hold_until(DPAD_DOWN, lambda c: max(r for _, r in c) >= bottom + 5, "a faster drop")

    def test_a_pad_announced_while_the_page_was_loading_plays_once_the_game_runs(self):
        identifier = self.page.add_script(PAD_PLUGGED_WHILE_LOADING)
        self.addCleanup(self.page.remove_script, identifier)
        start = self.new_game()
        left = min(c for c, _ in start)
        self.hold_until(DPAD_RIGHT, lambda c: min(x for x, _ in c) >= left + 2,
                        "the piece moved right")


class TouchOnPhone(DevicePage):
    SCRIPTS = (GESTURE_RULE,)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.addClassCleanup(cls.page.set_viewport, *NATURAL_VIEWPORT)
        cls.addClassCleanup(cls.page.emulate_phone, None, None)

    def shown(self, selector):
        return self.page.evaluate(f"[...document.querySelectorAll('{selector}')].map(e =>"
                                  " getComputedStyle(e).display !== 'none'"
                                  " && e.getBoundingClientRect().width > 0)")

    def test_fingers_play_the_game_on_a_phone_held_either_way(self):
        for width, height in ((844, 390), (390, 844)):
            with self.subTest(page=(width, height)):
                self.page.emulate_phone(width, height)
                start = self.new_game()
                view = game_view(self.page)
                square = 20 * view.w / 1280  # a square of the well, in page pixels

                def at(gx, gy):  # game pixel (gx, gy) on the page
                    return (view.x + gx * view.w / 1280, view.y + gy * view.h / 720)

                # The hints are the gestures; upright, a request to turn the phone instead.
                self.assertTrue(self.page.evaluate(
                    "document.documentElement.classList.contains('touch')"))
                self.assertFalse(any(self.shown("#info .keys")))
                if width > height:
                    self.assertTrue(all(self.shown("#info .touch")), "no gestures shown")
                    self.assertFalse(any(self.shown("#info .upright")))
                else:
                    self.assertEqual(self.shown("#info .upright"), [True])
                    self.assertFalse(any(self.shown("#info .touch")))

                # A tap turns the piece, starts the sound and takes the sound hint away.
                self.assertEqual(self.page.evaluate(AUDIO_STATES), ["suspended"])
                self.assertFalse(self.page.evaluate("document.getElementById('hint').hidden"))
                self.page.tap(*at(640, 300))
                self.wait_for_cells(lambda c: shape(c) in turns(start), "a tap's turn")
                wait_until(lambda: self.page.evaluate(AUDIO_STATES) == ["running"], 10,
                           message="the audio context running")
                wait_until(lambda: self.page.evaluate("document.getElementById('hint').hidden"),
                           5, message="the sound hint gone")

                # Sideways slides move the piece a column per square's travel, both ways.
                left = min(c for c, _ in self.cells())
                px, py = at(640, 400)
                self.page.drag([(px, py)] + [(px + square * k / 2, py) for k in range(1, 8)])
                self.wait_for_cells(lambda c: min(x for x, _ in c) == left + 3,
                                    "three columns right")
                self.page.drag([(px, py)] + [(px - square * k / 2, py) for k in range(1, 12)])
                self.wait_for_cells(lambda c: min(x for x, _ in c) == left - 2,
                                    "five columns left")
                self.assertEqual(self.page.evaluate(PAGE_STILL), [0, 0, 1, 0, 0])

                # A slide down drops the piece fast while the finger stays down.
                bottom = max(r for _, r in self.cells())
                self.page.touch("touchStart", [(px, py)])
                self.page.frames()
                self.page.touch("touchMove", [(px, py + 3 * square)])
                try:  # gravity alone takes 1.5 s a row
                    self.wait_for_cells(lambda c: max(r for _, r in c) >= bottom + 5,
                                        "a faster drop")
                finally:
                    self.page.touch("touchEnd", [])

                # A pinch and a long slide on the page beside the game neither zoom nor scroll.
                self.page.touch("touchStart", [(width / 2 - 20, height / 2),
                                               (width / 2 + 20, height / 2)])
                for k in range(1, 6):
                    self.page.frames(1)
                    self.page.touch("touchMove", [(width / 2 - 20 - 25 * k, height / 2 - 10 * k),
                                                  (width / 2 + 20 + 25 * k, height / 2 + 10 * k)])
                self.page.touch("touchEnd", [])
                self.page.call("Input.synthesizePinchGesture",
                               {"x": width / 2, "y": height / 2, "scaleFactor": 2.5,
                                "gestureSourceType": "touch"})
                self.page.drag([(width - 4, height - 4), (width - 4, 4), (4, 4)])
                time.sleep(0.3)
                self.assertEqual(self.page.evaluate(PAGE_STILL), [0, 0, 1, 0, 0])


if __name__ == "__main__":
    unittest.main()
