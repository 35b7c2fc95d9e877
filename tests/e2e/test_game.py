"""The real game in a real window under Xvfb, with its sound going into a null sink."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from game_expectations import (DESIGNED_LINES, EFFECTS, HUD, MUSIC, SOURCES, assert_walls,
                               first_frame, template_pixels)
from harness import App, ServersTestCase, SinkRecorder, wait_until

GAME = os.environ["ZORP_GAME"]
ROOT = os.environ["ZORP_ROOT"]  # assets are read relative to the working directory

class GameEndToEnd(ServersTestCase):
    def start(self, cwd=ROOT, **kwargs):
        app = App.start(self.srv, [GAME], cwd=cwd, timeout=90, **kwargs)
        app.wait_window("ZORP!", timeout=30)
        return app

    def close(self, app):
        app.close()
        code, out, err = app.wait(timeout=30)
        self.assertEqual(code, 0, err[-2000:])
        return out

    def test_window_shows_the_well_hud_and_preview_then_closes_cleanly(self):
        app = self.start()
        img = first_frame(app)
        self.assertEqual((img.width, img.height), (1280, 720))
        assert_walls(self, img)
        # The lower well is empty at the start; the left of the window is background.
        self.assertEqual(template_pixels(img, (460, 400, 380, 260)), 0)
        self.assertEqual(img.pixel(300, 300), (0, 0, 0))
        # "Score 0", "Level 0" and "NEXT" in dark grey; a preview piece in a template colour.
        self.assertGreater(img.count(HUD, (10, 10, 100, 20)), 20)
        self.assertGreater(img.count(HUD, (10, 30, 100, 20)), 20)
        self.assertGreater(img.count(HUD, (890, 60, 70, 20)), 20)
        self.assertGreater(template_pixels(img, (880, 80, 80, 80)), 4 * 300)

        out = self.close(app)
        self.assertEqual(out.splitlines(), DESIGNED_LINES)
        self.assertTrue(out.endswith("\n"))

    def test_soft_drop_stacks_pieces_at_the_floor_with_the_set_sound(self):
        rec = SinkRecorder(self.srv)
        rec.start()
        app = self.start()
        first_frame(app)
        app.hold_key("Down", seconds=1.5)
        time.sleep(0.8)
        img = app.screenshot()
        # Row 29, just above the floor, holds locked blocks in template colours.
        self.assertGreater(template_pixels(img, (460, 640, 380, 20)), 300)
        self.close(app)
        recording = rec.stop()
        self.assertGreater(recording.rms(), 0.01, "no sound reached the null sink")
        # Holding Down only ever locks pieces, so what sounded is the "Set" cue.
        self.assertLess(recording.frequency(), 400)

    def test_p_pauses_with_a_pulsing_label(self):
        app = self.start()
        first_frame(app)
        app.hold_key("p", seconds=0.1)

        def label():
            img = app.screenshot()
            for w in range(40, 256):
                if img.count((w, w, w), (550, 360, 210, 50)) > 50:
                    return img
            return None

        wait_until(label, 10, message='"PAUSED" drawn in grey')
        # Paused, the piece does not fall.
        before = app.screenshot()
        time.sleep(1.8)
        after = app.screenshot()
        box = (460, 60, 380, 300)
        self.assertEqual(template_pixels(before, box), template_pixels(after, box))
        self.assertEqual(before.rgb[:1280 * 3 * 360], after.rgb[:1280 * 3 * 360])
        self.close(app)

    def play_with_changed_assets(self, change):
        """Plays a little from a copy of res/ that change(root) has altered; returns stdout."""
        with tempfile.TemporaryDirectory() as tmp:
            shutil.copytree(os.path.join(ROOT, "res"), os.path.join(tmp, "res"))
            change(tmp)
            app = self.start(cwd=tmp)
            first_frame(app)
            app.hold_key("Down", seconds=1.0)
            time.sleep(0.3)
            self.assertTrue(app.running)
            return self.close(app)

    def test_missing_effect_files_leave_the_game_running_silently(self):
        def remove_effects(root):
            for f in EFFECTS:
                os.remove(os.path.join(root, f))

        out = self.play_with_changed_assets(remove_effects)
        self.assertEqual(out.splitlines(),
                         [s + " source added!" for s in SOURCES] + [MUSIC + " loaded successfully"])

    def test_damaged_assets_leave_the_game_running(self):
        noise = bytes((i * 7919) >> 3 & 0xFF for i in range(3000))

        def damage(root):
            for folder, _, files in os.walk(os.path.join(root, "res")):
                for name in files:
                    path = os.path.join(folder, name)
                    if name.endswith(".ttf"):
                        with open(path, "r+b") as f:  # a truncated font
                            f.truncate(os.path.getsize(path) // 2)
                    elif name.endswith((".wav", ".mp3", ".png")):
                        with open(path, "wb") as f:
                            f.write(noise)

        out = self.play_with_changed_assets(damage)
        self.assertEqual(out.splitlines(), [s + " source added!" for s in SOURCES])

    def test_escape_closes_the_window(self):
        app = self.start()
        first_frame(app)
        app.key_down("Escape")  # no release: the window is gone by then
        code, out, err = app.wait(timeout=30)
        self.assertEqual(code, 0, err[-2000:])
        self.assertEqual(out.splitlines(), DESIGNED_LINES)

    def test_started_without_res_it_runs_silently_and_says_why_once_on_stderr(self):
        with tempfile.TemporaryDirectory() as empty:
            app = self.start(cwd=empty)
            first_frame(app)
            app.close()
            code, out, err = app.wait(timeout=30)
        self.assertEqual(code, 0, err[-2000:])
        self.assertEqual(out.splitlines(), [s + " source added!" for s in SOURCES])
        notices = [line for line in err.splitlines() if "no res/ folder" in line]
        self.assertEqual(len(notices), 1, err[-2000:])
        self.assertIn(empty, notices[0])

    def test_without_a_display_the_game_says_so_and_exits(self):
        app = App.start(self.srv, [GAME], cwd=ROOT, timeout=30, display=False)
        code, out, err = app.wait(timeout=20)
        self.assertEqual(code, 1)
        self.assertEqual(out, "")
        self.assertIn("needs a graphical display", err)

    def test_play_command_without_a_display_says_so_and_exits(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        result = subprocess.run(["bash", os.path.join(ROOT, "scripts", "play.sh")], env=env,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertIn("needs a graphical display", result.stderr)


if __name__ == "__main__":
    unittest.main()
