"""Tests of the end-to-end harness: its parsers on made-up data, then the whole chain
(private servers, a real raylib window, keys, screenshots, sound, closing) on e2e_probe.

Run by CTest with PYTHONPATH=tests/e2e and ZORP_E2E_PROBE set to the probe's path.
"""

import math
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
import zlib

import harness

from harness import (App, AppTimeout, HarnessError, Image, Recording, Servers,
                     SinkRecorder, wait_until)

PROBE = os.environ.get("ZORP_E2E_PROBE", "")

RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)
WHITE, BLACK, YELLOW = (255, 255, 255), (0, 0, 0), (255, 255, 0)


# --------------------------------------------------------------------------------------
# Screenshots


def make_xwd(pixels, bits_per_pixel, lsb_first, masks=(0xFF0000, 0xFF00, 0xFF),
             colormap=None, row_padding=3):
    """An xwd dump of `pixels` (rows of (r, g, b)), laid out as xwd writes one."""
    height, width = len(pixels), len(pixels[0])
    step = bits_per_pixel // 8
    bytes_per_line = width * step + row_padding  # real servers pad rows too
    order = "little" if lsb_first else "big"

    def encode(rgb):
        if colormap is not None:
            return colormap.index(rgb)
        value = 0
        for channel, mask in zip(rgb, masks):
            shift = (mask & -mask).bit_length() - 1
            value |= (channel * (mask >> shift) // 255) << shift
        return value

    image = b"".join(
        b"".join(encode(p).to_bytes(step, order) for p in row) + b"\xAA" * row_padding
        for row in pixels)
    name = b"shot\0"
    header_size = 100 + len(name)
    visual_class = 3 if colormap is not None else 4  # PseudoColor / TrueColor
    ncolors = len(colormap or [])
    header = struct.pack(">25I", header_size, 7, 2, 24, width, height, 0,
                         0 if lsb_first else 1, 32, 0 if lsb_first else 1, 32,
                         bits_per_pixel, bytes_per_line, visual_class, *masks, 8,
                         ncolors, ncolors, width, height, 0, 0, 0)
    colors = b"".join(struct.pack(">IHHHBx", i, r * 257, g * 257, b * 257, 7)
                      for i, (r, g, b) in enumerate(colormap or []))
    return header + name + colors + image


class XwdParsing(unittest.TestCase):
    PICTURE = [[RED, GREEN, BLUE], [WHITE, BLACK, YELLOW]]

    def test_pixel_layouts(self):
        cases = [
            ("32-bit LSB first", dict(bits_per_pixel=32, lsb_first=True)),
            ("32-bit MSB first", dict(bits_per_pixel=32, lsb_first=False)),
            ("32-bit BGR masks", dict(bits_per_pixel=32, lsb_first=True,
                                      masks=(0xFF, 0xFF00, 0xFF0000))),
            ("24-bit packed", dict(bits_per_pixel=24, lsb_first=True)),
            ("16-bit 565 LSB", dict(bits_per_pixel=16, lsb_first=True,
                                    masks=(0xF800, 0x07E0, 0x001F))),
            ("16-bit 565 MSB", dict(bits_per_pixel=16, lsb_first=False,
                                    masks=(0xF800, 0x07E0, 0x001F))),
            ("8-bit colour map", dict(bits_per_pixel=8, lsb_first=True, masks=(0, 0, 0),
                                      colormap=[BLACK, YELLOW, RED, GREEN, BLUE, WHITE])),
        ]
        for name, layout in cases:
            with self.subTest(name):
                img = Image.from_xwd(make_xwd(self.PICTURE, **layout))
                self.assertEqual((img.width, img.height), (3, 2))
                got = [[img.pixel(x, y) for x in range(3)] for y in range(2)]
                self.assertEqual(got, self.PICTURE)

    def test_off_full_scale_colour_survives_32_bit(self):
        odd = (12, 200, 77)
        for lsb_first in (True, False):
            img = Image.from_xwd(make_xwd([[odd, BLACK]], 32, lsb_first))
            self.assertEqual(img.pixel(0, 0), odd)

    def test_bad_dumps_are_refused(self):
        good = make_xwd(self.PICTURE, 32, True)
        xy_pixmap = good[:8] + struct.pack(">I", 1) + good[12:]
        for name, data in [("truncated", good[:-8]), ("too short", good[:40]),
                           ("not ZPixmap", xy_pixmap)]:
            with self.subTest(name), self.assertRaises(HarnessError):
                Image.from_xwd(data)

    def test_pixel_outside_raises(self):
        img = Image(2, 2, bytes(12))
        for x, y in [(2, 0), (0, 2), (-1, 0)]:
            with self.subTest(x=x, y=y), self.assertRaises(IndexError):
                img.pixel(x, y)

    def test_count_in_box(self):
        img = Image.from_xwd(make_xwd([[RED, RED, BLACK], [RED, (250, 3, 0), BLACK]], 32, True))
        self.assertEqual(img.count(RED), 3)
        self.assertEqual(img.count(RED, tolerance=5), 4)
        self.assertEqual(img.count(RED, box=(1, 0, 5, 5)), 1)
        self.assertEqual(img.count(BLACK, box=(2, 0, 1, 2)), 2)

    def test_png_decodes_back_to_the_pixels(self):
        img = Image(3, 2, bytes(range(18)))
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "x.png")
            img.save_png(path)
            with open(path, "rb") as f:
                data = f.read()
        self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
        chunks, pos = {}, 8
        while pos < len(data):
            length, kind = struct.unpack_from(">I4s", data, pos)
            body = data[pos + 8:pos + 8 + length]
            crc = struct.unpack_from(">I", data, pos + 8 + length)[0]
            self.assertEqual(crc, zlib.crc32(kind + body), kind)
            chunks[kind] = body
            pos += 12 + length
        self.assertEqual(struct.unpack(">IIBB", chunks[b"IHDR"][:10]), (3, 2, 8, 2))
        rows = zlib.decompress(chunks[b"IDAT"])
        self.assertEqual(rows, b"\0" + bytes(range(9)) + b"\0" + bytes(range(9, 18)))


# --------------------------------------------------------------------------------------
# Sound


def tone(hz, seconds, amplitude, rate=44100, noise=0):
    """Mono sine samples with an optional deterministic wobble of +-noise."""
    return [int(amplitude * 32767 * math.sin(2 * math.pi * hz * i / rate))
            + (noise if i % 3 == 0 else -noise if i % 3 == 1 else 0)
            for i in range(int(seconds * rate))]


class RecordingLevels(unittest.TestCase):
    def test_levels_per_channel_and_window(self):
        # Left: 0.5 s of silence, then 0.5 s of a half-scale 440 Hz tone. Right: silent.
        left = [0] * 22050 + tone(440, 0.5, 0.5)
        rec = Recording(44100, [(s, 0) for s in left])
        self.assertAlmostEqual(rec.duration, 1.0)
        self.assertAlmostEqual(rec.rms(0, start_s=0.5), 0.5 / math.sqrt(2), places=3)
        self.assertAlmostEqual(rec.rms(None, start_s=0.5), 0.25, places=3)
        self.assertEqual(rec.rms(0, end_s=0.5), 0.0)
        self.assertEqual(rec.rms(1), 0.0)
        self.assertAlmostEqual(rec.peak(), 0.5, places=3)
        self.assertEqual(rec.peak(1), 0.0)
        self.assertEqual(Recording(44100, []).rms(), 0.0)

    def test_frequency(self):
        cases = [(440, 0), (440, 400), (1000, 0), (110, 400)]
        for hz, noise in cases:
            with self.subTest(hz=hz, noise=noise):
                rec = Recording(44100, [(s, -s) for s in tone(hz, 0.5, 0.3, noise=noise)])
                self.assertAlmostEqual(rec.frequency(0), hz, delta=hz * 0.005)
                self.assertAlmostEqual(rec.frequency(1), hz, delta=hz * 0.005)
        self.assertEqual(Recording(44100, [(0, 0)] * 1000).frequency(), 0.0)

    def test_frequency_ignores_gaps(self):
        # A looped sample restarted a frame late, and an underrun: silence inside the tone.
        samples = tone(440, 0.5, 0.3) + [0] * 735 + tone(440, 0.3, 0.3) + [0] * 260 \
            + tone(440, 0.5, 0.3)
        rec = Recording(44100, [(s, s) for s in samples])
        self.assertAlmostEqual(rec.frequency(), 440, delta=2)

    def test_raw_bytes_are_signed_little_endian_pairs(self):
        raw = struct.pack("<4h", -32768, 32767, 1, -2) + b"\x01"  # a torn last frame
        self.assertEqual(Recording.from_s16le(raw, 44100).frames, [(-32768, 32767), (1, -2)])


# --------------------------------------------------------------------------------------
# The servers


# Running, as opposed to gone or a zombie nobody has reaped yet.
alive = harness._running


class ServersLifecycle(unittest.TestCase):
    def test_env_reaches_private_servers(self):
        with Servers() as srv:
            env = srv.env
            self.assertEqual(env["DISPLAY"], srv.display)
            for name in ("HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"):
                self.assertTrue(env[name].startswith(srv.tmpdir + os.sep), name)
            self.assertTrue(env["PULSE_SERVER"].startswith("unix:" + srv.tmpdir))
            screen = srv.run(["xdpyinfo"]).stdout
            self.assertRegex(screen, r"dimensions:\s+1280x720 pixels")
            self.assertRegex(screen, r"depth of root window:\s+24 planes")
            info = srv.pactl("info").stdout
            self.assertIn("Default Sink: zorp_sink", info)

    def test_the_sound_server_dies_and_a_new_one_takes_its_socket(self):
        with Servers() as srv:
            srv.kill_pulse()
            self.assertFalse(srv.pulse_running)
            self.assertNotEqual(srv.pactl("info", check=False).returncode, 0)
            with self.assertRaises(HarnessError):
                SinkRecorder(srv).start(timeout=2)
            srv.restart_pulse()
            self.assertTrue(srv.pulse_running)
            self.assertIn("Default Sink: zorp_sink", srv.pactl("info").stdout)
            SinkRecorder(srv).start()  # its null sink records again
            with self.assertRaises(HarnessError):
                srv.restart_pulse()  # one server at a time

    def test_everything_stops_even_when_the_block_fails(self):
        seen = {}
        with self.assertRaises(KeyError):
            with Servers() as srv:
                seen["tmpdir"] = srv.tmpdir
                seen["display"] = srv.display
                seen["servers"] = [srv._xvfb.pid, srv._pulse.pid]
                rec = SinkRecorder(srv).start()
                seen["recorder"] = rec._proc.pid
                # A child of the program too: the whole process group must go.
                app = App.start(srv, ["sh", "-c", "sleep 60 & echo $!; wait"])
                seen["app"] = app.proc.pid
                seen["grandchild"] = int(app.wait_output("\n").strip())
                raise KeyError("test failed here")
        for name in ("servers", "recorder", "app", "grandchild"):
            pids = seen[name] if isinstance(seen[name], list) else [seen[name]]
            for pid in pids:
                # A signal to someone else's child lands a moment later.
                try:
                    wait_until(lambda: not alive(pid), 2)
                except HarnessError:
                    self.fail(f"{name} {pid} still running")
        self.assertFalse(os.path.exists(seen["tmpdir"]))
        number = seen["display"][1:]
        self.assertFalse(os.path.exists(f"/tmp/.X{number}-lock"))
        self.assertFalse(os.path.exists(f"/tmp/.X11-unix/X{number}"))


    def test_directories_of_killed_runs_are_swept(self):
        finished = subprocess.Popen(["true"])
        finished.wait()  # its pid now belongs to nobody
        dead = tempfile.mkdtemp(prefix="zorp-e2e-")
        live = tempfile.mkdtemp(prefix="zorp-e2e-")
        self.addCleanup(shutil.rmtree, live, True)
        self.addCleanup(shutil.rmtree, dead, True)
        for path, pid in [(dead, finished.pid), (live, os.getpid())]:
            with open(os.path.join(path, "owner"), "w") as f:
                f.write(str(pid))
        with Servers():
            pass
        self.assertFalse(os.path.exists(dead))
        self.assertTrue(os.path.exists(live))


class RecorderTiming(unittest.TestCase):
    def test_recording_covers_until_stop_and_is_silent(self):
        with Servers() as srv:
            rec = SinkRecorder(srv).start()
            began = time.monotonic()
            time.sleep(0.5)
            sound = rec.stop()
            elapsed = time.monotonic() - began
        # Samples still on their way when stop() is called are waited for, not dropped.
        self.assertAlmostEqual(sound.duration, elapsed, delta=0.15)
        self.assertEqual(sound.peak(), 0.0)


class AppBasics(unittest.TestCase):
    def setUp(self):
        self.srv = Servers().__enter__()
        self.addCleanup(self.srv.__exit__, None, None, None)

    def test_environment_overrides(self):
        script = 'echo "foo=${FOO-unset} display=${DISPLAY-unset} home=${HOME-unset}"'
        cases = [
            (dict(extra={"FOO": 1}), "foo=1 display=:"),
            (dict(display=False), "foo=unset display=unset"),
            (dict(extra={"HOME": None}), "home=unset"),
        ]
        for kwargs, expected in cases:
            with self.subTest(**kwargs):
                code, out, _ = App.start(self.srv, ["sh", "-c", script], **kwargs).wait()
                self.assertEqual(code, 0)
                self.assertIn(expected, out)

    def test_stdout_and_stderr_stay_apart(self):
        app = App.start(self.srv, ["sh", "-c", "echo out; echo err >&2; exit 7"])
        self.assertEqual(app.wait(), (7, "out\n", "err\n"))

    def test_deadlines_kill_the_program(self):
        for name, start_timeout, wait_timeout in [("wait", 60, 0.3), ("start", 0.3, 20)]:
            with self.subTest(name):
                app = App.start(self.srv, ["sleep", "30"], timeout=start_timeout)
                began = time.monotonic()
                with self.assertRaises(AppTimeout):
                    app.wait(timeout=wait_timeout)
                self.assertLess(time.monotonic() - began, 10)
                self.assertFalse(app.running)

    def test_early_exit_is_reported_while_waiting(self):
        app = App.start(self.srv, ["sh", "-c", "echo boom >&2; exit 4"])
        with self.assertRaisesRegex(HarnessError, "(?s)exited \\(4\\).*boom"):
            app.wait_window("Never", timeout=10)
        with self.assertRaisesRegex(HarnessError, "never printed"):
            app.wait_output("never printed", timeout=10)


# --------------------------------------------------------------------------------------
# The probe: a real raylib window, keys, picture, sound and closing


@unittest.skipUnless(PROBE, "ZORP_E2E_PROBE is not set (CTest sets it)")
class ProbeEndToEnd(unittest.TestCase):
    RECT = (100, 100, 200, 100)   # red, always drawn
    HELD = (350, 250, 150, 100)   # green, while Space is down

    def setUp(self):
        self.srv = Servers().__enter__()
        self.addCleanup(self.srv.__exit__, None, None, None)

    def screenshot_when(self, app, predicate, what):
        """Screenshots until predicate(image) holds: a frame may still be on its way."""
        last = {}

        def attempt():
            last["img"] = app.screenshot()
            return predicate(last["img"])

        try:
            wait_until(attempt, 10, interval=0.05, message=what)
        except HarnessError:
            artefacts = os.environ.get("ZORP_E2E_ARTIFACTS")
            if artefacts and "img" in last:
                last["img"].save_png(os.path.join(artefacts, f"{self.id()}.png"))
            raise
        return last["img"]

    def test_picture_keys_tone_and_close(self):
        rec = SinkRecorder(self.srv).start()
        app = App.start(self.srv, [PROBE, "--tone"])
        app.wait_window("Probe")
        app.wait_output("ready")

        x, y, w, h = self.RECT
        img = self.screenshot_when(app, lambda i: i.pixel(x + 1, y + 1) == RED, "the red box")
        self.assertEqual((img.width, img.height), (640, 480))
        self.assertEqual(img.count(RED, box=self.RECT), w * h)
        # Just outside each edge, the corners and where the held box goes: background.
        for px, py in [(x - 1, y + 50), (x + w, y + 50), (x + 100, y - 1), (x + 100, y + h),
                       (0, 0), (639, 479), (425, 300)]:
            self.assertEqual(img.pixel(px, py), BLACK, (px, py))

        app.key_down("space")
        app.wait_output("key space down")
        hx, hy, hw, hh = self.HELD
        img = self.screenshot_when(app, lambda i: i.pixel(hx + 75, hy + 50) == GREEN,
                                   "the green box")
        self.assertEqual(img.count(GREEN, box=self.HELD), hw * hh)
        app.key_up("space")
        app.wait_output("key space up")
        self.screenshot_when(app, lambda i: i.pixel(hx + 75, hy + 50) == BLACK,
                             "the green box to go")

        # The shortest hold the harness allows is still seen as one press.
        with self.assertRaises(ValueError):
            app.hold_key("space", seconds=0.01)
        app.hold_key("space", seconds=0.05)
        wait_until(lambda: app.stdout.count("key space up") == 2, 5,
                   message="a second press and release")

        time.sleep(0.5)  # let the tone play a while
        app.close()
        code, out, err = app.wait()
        self.assertEqual(code, 0, err[-2000:])
        # The close request reached a window that no longer exists: an error, not silence.
        with self.assertRaises(HarnessError):
            app.close()

        # Vsync was requested: the frame limiter must still give about 60 frames a second.
        frames, seconds = map(float, re.search(r"frames (\d+) seconds ([\d.]+)", out).groups())
        self.assertGreater(seconds, 0.5)
        self.assertTrue(20 <= frames / seconds <= 90, f"{frames / seconds:.1f} fps")

        sound = rec.stop()
        self.assertGreater(sound.duration, 0.5)
        for channel in (0, 1):
            self.assertGreater(sound.rms(channel), 0.05, "the tone did not reach the sink")
            self.assertAlmostEqual(sound.frequency(channel), 440, delta=10)
        self.assertIn("AUDIO: Device initialized", err)  # raylib's log went to stderr

    def test_failures_to_start(self):
        cases = [("no display", dict(display=False), [], 2, "no X display"),
                 ("no sound server", dict(audio=False), ["--tone"], 3, "no audio device")]
        for name, kwargs, args, want_code, message in cases:
            with self.subTest(name):
                code, out, err = App.start(self.srv, [PROBE, *args], **kwargs).wait()
                self.assertEqual(code, want_code, err[-2000:])
                self.assertIn(message, err)
                self.assertNotIn("ready", out)


if __name__ == "__main__":
    unittest.main()
