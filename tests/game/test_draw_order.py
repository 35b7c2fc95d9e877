"""The game's frame drawing gives, pixel for pixel, the window of the designed call order.

The probe draws fixed game states in a real 1280x720 window under Xvfb, each first in the
designed order (every square's fill then outline, every spark's streak then quad) and then
through the game's own drawFrame; every pixel of the two screenshots must match. The game's
frames on screen show the grid copied back from the render target, kept there in the second
frame after the grid changed (between states; a state may keep the grid of the one before).

Run by CTest with PYTHONPATH pointing at the end-to-end harness, ZORP_DRAW_ORDER_PROBE set to
the probe and ZORP_ROOT to the repository root (the assets).
"""

import os
import tempfile
import unittest

from draw_order_shows import SHOWS
from harness import App, ServersTestCase

PROBE = os.environ["ZORP_DRAW_ORDER_PROBE"]
ROOT = os.environ["ZORP_ROOT"]
ARTIFACTS = os.environ.get("ZORP_E2E_ARTIFACTS")


def differing(a, b):
    return [(i // 3 % a.width, i // 3 // a.width) for i in range(0, len(a.rgb), 3)
            if a.rgb[i:i + 3] != b.rgb[i:i + 3]]


class DrawOrder(ServersTestCase):
    def test_game_drawing_matches_designed_order_in_every_state(self):
        with tempfile.TemporaryDirectory() as acks:
            app = App.start(self.srv, [PROBE, acks], cwd=ROOT, timeout=240)
            app.wait_window("ZORP!", timeout=30)
            shots = {}
            step = 0
            while True:
                line = app.wait_output(f"show {step} ", timeout=60)
                state, order = self.step_line(app, step)
                shots[(state, order)] = app.screenshot()
                open(os.path.join(acks, str(step)), "w").close()
                step += 1
                if order == "game" and state == list(SHOWS)[-1]:
                    break
            app.wait_output("done", timeout=30)
            code, _, err = app.wait(timeout=30)
            self.assertEqual(code, 0, err[-2000:])

        self.assertEqual(sorted({s for s, _ in shots}), sorted(SHOWS))
        frames = set()
        for state, (test, least) in SHOWS.items():
            with self.subTest(state=state):
                designed, game = shots[(state, "designed")], shots[(state, "game")]
                self.assertEqual((game.width, game.height), (1280, 720))
                diff = [] if designed.rgb == game.rgb else differing(designed, game)
                if diff and ARTIFACTS:
                    designed.save_png(os.path.join(ARTIFACTS, f"draw-order-{state}-designed.png"))
                    game.save_png(os.path.join(ARTIFACTS, f"draw-order-{state}-game.png"))
                self.assertEqual(diff[:20], [], f"{len(diff)} pixels differ")
                shown = sum(1 for i in range(0, len(game.rgb), 3)
                            if test(tuple(game.rgb[i:i + 3])))
                self.assertGreaterEqual(shown, least)
                frames.add(game.rgb)
        self.assertEqual(len(frames), len(SHOWS), "every state shows a picture of its own")

    @staticmethod
    def step_line(app, step):
        for line in app.stdout.splitlines():
            words = line.split()
            if len(words) == 4 and words[0] == "show" and words[1] == str(step):
                return words[2], words[3]
        raise AssertionError(f"no line for step {step}")


if __name__ == "__main__":
    unittest.main()
