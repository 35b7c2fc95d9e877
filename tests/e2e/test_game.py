"""The real game in a real window under Xvfb, with its sound going into a null sink."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from game_expectations import (DESIGNED_LINES, EFFECTS, HUD, MUSIC, SOURCES, assert_walls,
                               first_frame, template_pixels)
from harness import App, ServersTestCase, SinkRecorder, wait_until

GAME = os.environ["ZORP_GAME"]
ROOT = os.environ["ZORP_ROOT"]  # assets are read relative to the working directory
# Set for the sanitizer build: a library the game alone is started with (see CMakeLists.txt).
GAME_PRELOAD = os.environ.get("ZORP_GAME_PRELOAD", "")
SANITIZED = os.environ.get("ZORP_SANITIZED") == "1"
SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")
# Set for the Windows build: the program that runs zorp.exe (Wine).
RUNNER = os.environ.get("ZORP_GAME_RUNNER", "")
UNDER_WINE = bool(RUNNER)


def game_path(path):
    """A folder as the game names it: under Wine, on the drive Z: that maps the root."""
    return "Z:" + path.replace("/", "\\") if UNDER_WINE else path


class GameEndToEnd(ServersTestCase):
    def launch(self, cwd=ROOT, timeout=90, extra=None, **kwargs):
        env = dict(extra or {})
        if GAME_PRELOAD:
            env["LD_PRELOAD"] = GAME_PRELOAD
        argv = [RUNNER, GAME] if RUNNER else [GAME]
        return App.start(self.srv, argv, cwd=cwd, timeout=timeout, extra=env, **kwargs)

    def start(self, cwd=ROOT, **kwargs):
        app = self.launch(cwd=cwd, **kwargs)
        app.wait_window("ZORP!", timeout=30)
        return app

    def assert_no_sanitizer_report(self, err):
        for report in SANITIZER_REPORTS:
            if report in err:
                self.fail("sanitizer report on stderr:\n" + err[err.index(report) - 200:][:6000])

    def wait_exit(self, app, code=0, timeout=30):
        """Waits for the exit; checks the code and that no sanitizer spoke. Returns (out, err)."""
        got, out, err = app.wait(timeout=timeout)
        self.assert_no_sanitizer_report(err)
        self.assertEqual(got, code, err[-2000:])
        return out, err

    def close(self, app):
        app.close()
        return self.wait_exit(app)[0]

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

    @unittest.skipIf(UNDER_WINE, "under Wine, an X window destroyed by another client leaves "
                     "its Windows window alive, which cannot happen on Windows")
    def test_a_window_destroyed_by_another_program_ends_the_game_within_a_second(self):
        app = self.start()
        first_frame(app)
        # Another client destroys the window: no close request ever reaches the game.
        self.srv.run(["xdotool", "windowclose", str(app.window)])
        destroyed = time.monotonic()
        # The game says so in the frame that ends its loop, then shuts down as usual.
        app.wait_output("the window was destroyed", timeout=1.0, stream="stderr")
        self.assertLess(time.monotonic() - destroyed, 1.0)
        # The process exits after the audio library's own teardown (about half a second).
        out, err = self.wait_exit(app, timeout=5)
        self.assertIn("Window closed successfully", err)  # raylib's line: CloseWindow ran
        self.assertEqual(out.splitlines(), DESIGNED_LINES)

    def test_a_minimized_window_is_not_gone_and_the_game_plays_on_when_restored(self):
        app = self.start()
        first_frame(app)
        # No window manager runs here, so the test does what one does to minimize a window
        # (ICCCM's iconic state): it unmaps it, and maps it again to restore it.
        self.srv.run(["xdotool", "windowunmap", "--sync", str(app.window)])
        time.sleep(1.0)
        self.assertTrue(app.running, app.stderr[-2000:])
        self.srv.run(["xdotool", "windowmap", "--sync", str(app.window)])
        first_frame(app)  # drawn again
        # It still plays: held Down drops pieces to the floor, drawn there.
        app.hold_key("Down", seconds=1.5)
        time.sleep(0.8)
        self.assertGreater(template_pixels(app.screenshot(), (460, 640, 380, 20)), 300)
        self.assertTrue(app.running)
        self.assertNotIn("the window was destroyed", app.stderr)
        # Only Escape ends it.
        app.key_down("Escape")
        out, _ = self.wait_exit(app)
        self.assertEqual(out.splitlines(), DESIGNED_LINES)

    def test_without_an_audio_device_the_game_plays_silently(self):
        app = self.start(audio=False, extra={"JACK_NO_START_SERVER": "1"})
        first_frame(app)
        app.hold_key("Down", seconds=1.0)
        self.assertTrue(app.running)
        # Files load without a device too, so the lines are the same.
        self.assertEqual(self.close(app).splitlines(), DESIGNED_LINES)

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
            app.close()
            out, self.changed_assets_stderr = self.wait_exit(app)
            return out

    def test_missing_effect_files_leave_the_game_running_silently(self):
        def remove_effects(root):
            for f in EFFECTS:
                os.remove(os.path.join(root, f))

        out = self.play_with_changed_assets(remove_effects)
        self.assertEqual(out.splitlines(),
                         [s + " source added!" for s in SOURCES] + [MUSIC + " loaded successfully"])

    def test_a_sound_cut_to_half_its_length_is_not_loaded_and_the_game_runs_on(self):
        cut = "res/sfx/snd/set.wav"  # the cue that holding Down plays

        def halve(root):
            path = os.path.join(root, cut)
            with open(path, "r+b") as f:
                f.truncate(os.path.getsize(path) // 2)

        out = self.play_with_changed_assets(halve)
        self.assertEqual(out.splitlines(),
                         [line for line in DESIGNED_LINES if not line.startswith(cut)])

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

    def test_hostile_files_in_place_of_the_assets_are_refused_and_the_game_plays_on(self):
        # Small files made to crash the loaders or exhaust memory (the fuzzers' regression files).
        corpus = os.path.join(ROOT, "tests", "fuzz", "corpus")
        wavs = ["msadpcm-data-under-headers.wav", "ima-data-under-headers.wav",
                "msadpcm-fact-huge.wav", "float-nan.wav"]
        swaps = {effect: "wav/" + wavs[i % len(wavs)] for i, effect in enumerate(EFFECTS)}
        swaps[MUSIC] = "mp3/id3-size-top-bits.mp3"
        swaps["res/gfx/prt/smoke1.png"] = "png/bmp-named-png-huge.png"
        swaps["res/fnt/moon_of_jupiter.ttf"] = "font/composite-past-end.ttf"

        def swap(root):
            for asset, hostile in swaps.items():
                shutil.copyfile(os.path.join(corpus, hostile), os.path.join(root, asset))

        out = self.play_with_changed_assets(swap)
        self.assertEqual(out.splitlines(), [s + " source added!" for s in SOURCES])
        err = self.changed_assets_stderr
        for effect in EFFECTS:
            self.assertIn(f"[{effect}] is not a plain PCM WAV file", err)
        self.assertIn(f"[{MUSIC}] does not decode as MP3", err)
        self.assertIn("[res/gfx/prt/smoke1.png] is not a PNG image the game can use", err)
        self.assertIn("[res/fnt/moon_of_jupiter.ttf] is damaged", err)

    def test_escape_closes_the_window(self):
        app = self.start()
        first_frame(app)
        app.key_down("Escape")  # no release: the window is gone by then
        out, _ = self.wait_exit(app)
        self.assertEqual(out.splitlines(), DESIGNED_LINES)

    def keep_a_sound_server_for_the_next_tests(self):
        def restart():
            if not self.srv.pulse_running:
                self.srv.restart_pulse()
        self.addCleanup(restart)
        return restart

    def escape_and_time_the_exit(self, app):
        """Presses Escape; returns the seconds until the process ended (and checks stdout)."""
        pressed = time.monotonic()
        app.key_down("Escape")  # no release: the window is gone by then
        out, err = self.wait_exit(app, timeout=10)
        elapsed = time.monotonic() - pressed
        self.assertEqual(out.splitlines(), DESIGNED_LINES)
        return elapsed, err

    @unittest.skipIf(UNDER_WINE, "the Windows build leaves its sound device to the system (under "
                     "Wine, to Wine's audio driver) and watches for no sound server")
    def test_escape_ends_the_game_within_a_second_whatever_became_of_the_sound_server(self):
        def server_gone(app):
            self.srv.kill_pulse()
            # Escape before and after the game has noticed: neither may wait for the server.
            time.sleep(0.3)

        def server_gone_and_noticed(app):
            self.srv.kill_pulse()
            app.wait_output("the sound server went away", timeout=5, stream="stderr")

        cases = [("a server all along", True, None),
                 ("no server from the start", False, None),
                 ("the server gone just now", True, server_gone),
                 ("the server gone and noticed", True, server_gone_and_noticed)]
        restart = self.keep_a_sound_server_for_the_next_tests()
        for name, audio, change in cases:
            with self.subTest(name):
                restart()
                # A running sink asks the game for samples at once (a fresh one only after
                # about two seconds), so the game has heard from its device before it goes.
                SinkRecorder(self.srv).start()
                app = self.start(audio=audio)
                first_frame(app)
                if change:
                    change(app)
                app.hold_key("Down", seconds=0.3)
                self.assertTrue(app.running)
                elapsed, _ = self.escape_and_time_the_exit(app)
                print(f"\n{name}: Escape to exit {elapsed:.3f} s", file=sys.stderr)
                self.assertLess(elapsed, 1.0)

    @unittest.skipIf(UNDER_WINE, "the Windows build leaves its sound device to the system (under "
                     "Wine, to Wine's audio driver) and watches for no sound server")
    def test_the_sound_server_goes_away_mid_game_and_a_new_one_brings_the_sound_back(self):
        self.keep_a_sound_server_for_the_next_tests()
        SinkRecorder(self.srv).start()  # a running sink: see the test above
        app = self.start()
        first_frame(app)
        time.sleep(0.5)
        self.srv.kill_pulse()
        app.wait_output("the sound server went away", timeout=5, stream="stderr")
        # Silent, the game plays on: held Down locks pieces at the floor.
        app.hold_key("Down", seconds=1.5)
        time.sleep(0.5)
        self.assertGreater(template_pixels(app.screenshot(), (460, 640, 380, 20)), 300)
        self.assertTrue(app.running)

        self.srv.restart_pulse()
        rec = SinkRecorder(self.srv)
        rec.start()
        app.wait_output("sound is back", timeout=10, stream="stderr")
        app.hold_key("Down", seconds=1.5)
        time.sleep(0.8)
        elapsed, err = self.escape_and_time_the_exit(app)
        print(f"\nthe server gone and back: Escape to exit {elapsed:.3f} s", file=sys.stderr)
        self.assertLess(elapsed, 1.0)
        recording = rec.stop()
        self.assertGreater(recording.rms(), 0.01, "no sound reached the new server's null sink")
        # Holding Down only ever locks pieces, so what sounded is the "Set" cue.
        self.assertLess(recording.frequency(), 400)
        # Each change is said once.
        self.assertEqual(err.count("the sound server went away"), 1, err[-2000:])
        self.assertEqual(err.count("sound is back"), 1, err[-2000:])

    def test_started_without_res_it_runs_silently_and_says_why_once_on_stderr(self):
        with tempfile.TemporaryDirectory() as empty:
            app = self.start(cwd=empty)
            first_frame(app)
            app.close()
            out, err = self.wait_exit(app)
        self.assertEqual(out.splitlines(), [s + " source added!" for s in SOURCES])
        notices = [line for line in err.splitlines() if "no res/ folder" in line]
        self.assertEqual(len(notices), 1, err[-2000:])
        self.assertIn(game_path(empty), notices[0])

    def test_without_a_display_the_game_says_so_and_exits(self):
        app = self.launch(timeout=30, display=False)
        out, err = self.wait_exit(app, code=1, timeout=20)
        self.assertEqual(out, "")
        self.assertIn("needs a graphical display", err)

    @unittest.skipIf(SANITIZED, "the play command builds and runs the normal build")
    @unittest.skipIf(UNDER_WINE, "the play command builds and runs the Linux game")
    def test_play_command_without_a_display_says_so_and_exits(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        result = subprocess.run(["bash", os.path.join(ROOT, "scripts", "play.sh")], env=env,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertIn("needs a graphical display", result.stderr)


if __name__ == "__main__":
    unittest.main()
