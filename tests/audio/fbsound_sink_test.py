"""The real audio layer heard through a PulseAudio null sink.

    python3 fbsound_sink_test.py PATH/TO/fbsound_probe

Each test runs one probe scenario while recording the sink, then compares the probe's own
observations (stdout) with what reached the sink.
"""

import os
import sys
import unittest

from harness import App, ServersTestCase, SinkRecorder

PROBE = None
TRACK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "sfx", "mus",
                     "Glass Room.mp3")

TONE_PEAK = 8192 / 32768  # the probe's tone, as a fraction of full scale


def sounding(rec, channel=None, threshold=0.02, window_s=0.01, merge_gap_s=0.25):
    """(start, end) seconds of the stretches where the channel (or either) is above threshold.

    Stretches closer than merge_gap_s are one: a repeat restarts within a few milliseconds,
    and a busy machine may starve the player for a while. The probe leaves 0.6 s or more
    between the sounds it wants told apart.
    """
    size = max(1, int(rec.rate * window_s))
    level = threshold * rec.FULL_SCALE
    channels = (0, 1) if channel is None else (channel,)
    spans = []
    for i in range(0, len(rec.frames), size):
        loud = any(abs(frame[c]) > level for frame in rec.frames[i:i + size] for c in channels)
        if not loud:
            continue
        start, end = i / rec.rate, (i + size) / rec.rate
        if spans and start - spans[-1][1] < merge_gap_s:
            spans[-1] = (spans[-1][0], end)
        else:
            spans.append((start, end))
    return spans


def seconds_sounding(rec, channel=None, start_s=0.0, end_s=None):
    """How long the sound lasts in all, without the gaps a busy machine may leave in it.

    Measured in 5 ms steps: each stretch may count up to 10 ms more than it lasts.
    """
    end_s = rec.duration if end_s is None else end_s
    spans = sounding(rec, channel, window_s=0.005, merge_gap_s=0.0)
    return sum(min(b, end_s) - max(a, start_s) for a, b in spans if b > start_s and a < end_s)


class NullSinkTest(ServersTestCase):
    def run_probe(self, scenario, record=True, args=(), **start):
        rec = SinkRecorder(self.srv).start() if record else None
        app = App.start(self.srv, [PROBE, scenario, *args], timeout=60, display=False, **start)
        code, out, err = app.wait(timeout=30)
        recording = rec.stop() if rec else None
        self.assertEqual(code, 0, err[-2000:])
        lines = out.splitlines()
        self.assertEqual(lines[-1:], ["done"], out)
        return lines[:-1], recording

    def run_heard(self, scenario, args=()):
        lines, rec = self.run_probe(scenario, args=args)
        self.assertEqual(lines[0], "init 1", "the layer found no device on the null sink")
        return lines[1:], rec

    @staticmethod
    def peaks(rec, span):
        """Peak of each channel: unlike a mean level, not lowered by a gap in the sound."""
        return rec.peak(0, *span), rec.peak(1, *span)

    def assert_about(self, value, low, high, what):
        self.assertTrue(low <= value <= high, f"{what} = {value:.3f}, expected {low}..{high}")

    def test_a_played_sound_reaches_the_sink_once(self):
        lines, rec = self.run_heard("play")
        self.assertEqual(lines[:5], ["load 1", "create 1", "play 1", "loops 1", "loops 0"])
        spans = sounding(rec)
        self.assertEqual(len(spans), 1, spans)
        self.assert_about(seconds_sounding(rec), 0.25, 0.35, "seconds sounding")
        # Volume 1 leaves the samples as they are, but for the centre pan's share.
        self.assert_about(rec.peak() / TONE_PEAK, 0.6, 0.75, "peak at pan 0 / the tone's")
        left, right = self.peaks(rec, spans[0])
        self.assert_about(left / right, 0.9, 1.1, "left / right at pan 0")
        self.assert_about(rec.frequency(0, *spans[0]), 435, 445, "Hz")

    def test_loops_count_down_while_the_sound_repeats_and_end_at_zero(self):
        lines, rec = self.run_heard("loops")
        counts = [line for line in lines if line.startswith("loops ")]
        self.assertEqual(counts, ["loops 3", "loops 2", "loops 1", "loops 0"])
        spans = sounding(rec)
        self.assertEqual(len(spans), 1, spans)  # three plays of 0.3 s, back to back
        self.assert_about(seconds_sounding(rec), 0.85, 0.95, "seconds sounding")

    def test_volume_scales_the_sound_and_zero_is_silent(self):
        lines, rec = self.run_heard("volume")
        # Five plays, each reported started and finished, volume 0 and -1 among them ...
        self.assertEqual(sum(line == "loops 1" for line in lines), 5, lines)
        self.assertEqual(sum(line == "loops 0" for line in lines), 5, lines)
        # ... but only volume 1, volume 2 and master 0.5 are heard.
        spans = sounding(rec)
        self.assertEqual(len(spans), 3, spans)
        at_1, at_2, master_half = (rec.peak(None, *s) for s in spans)
        self.assert_about(at_2 / at_1, 1.85, 2.15, "volume 2 / volume 1")
        self.assert_about(master_half / at_1, 0.45, 0.55, "master 0.5 / master 1")

    def test_pan_moves_the_sound_between_the_channels(self):
        lines, rec = self.run_heard("pan")
        spans = sounding(rec)
        self.assertEqual(len(spans), 4, spans)
        (l0, r0), (l1, r1), (l2, r2), (l3, r3) = (self.peaks(rec, s) for s in spans)
        self.assertLess(r0, 0.02 * l0, "pan -1: left only")
        self.assert_about(l1 / r1, 0.9, 1.1, "pan 0: left / right")
        self.assertLess(l2, 0.02 * r2, "pan 1: right only")
        self.assertLess(l3, 0.02 * r3, "pan 5 is held at 1: right only")
        self.assert_about(r2 / r3, 0.95, 1.05, "pan 5 / pan 1")

    def test_pause_holds_the_sound_and_resume_finishes_it(self):
        lines, rec = self.run_heard("pause")
        self.assertEqual(lines[2:10], ["pause-idle 0", "paused 0", "pause 1", "paused 1",
                                       "held loops 1", "resume 1", "paused 0", "loops 1"])
        self.assertEqual(lines[10], "loops 0")
        spans = sounding(rec)
        self.assertEqual(len(spans), 2, spans)
        (a0, a1), (b0, b1) = spans
        self.assert_about(seconds_sounding(rec, None, a0, a1), 0.1, 0.35,
                          "seconds before the pause")
        self.assert_about(b0 - a1, 0.6, 1.1, "seconds held")
        self.assert_about(seconds_sounding(rec), 0.75, 0.85, "seconds sounding in all")

    def test_play_wave_plays_by_itself_and_releases_its_sound(self):
        lines, rec = self.run_heard("playwave")
        self.assertEqual(lines[:5], ["load 1", "playwave 1", "playwave 1", "handle 0", "loops 1"])
        self.assertEqual(lines[5], "loops 0")
        self.assertEqual(lines[-1], "destroy 0")  # already given back by the layer
        spans = sounding(rec)
        self.assertEqual(len(spans), 2, spans)
        (l0, r0), (l1, r1) = (self.peaks(rec, s) for s in spans)
        self.assertLess(l0, 0.02 * r0, "pan 1: right only")
        self.assertLess(r1, 0.02 * l1, "pan -1: left only")
        self.assert_about(seconds_sounding(rec, 1), 0.55, 0.65, "seconds on the right: two loops")
        self.assert_about(seconds_sounding(rec, 0), 0.25, 0.35, "seconds on the left: one loop")

    def test_a_missing_or_cut_file_keeps_the_handle_numbering(self):
        lines, rec = self.run_heard("missing")
        self.assertEqual(lines[:19], [
            "load 0", "handle 0", "load 1", "handle 1", "load 0", "handle 2", "load 0", "handle 3",
            "create 0", "create 1", "create 0", "create 0", "sounds 0 1 2 3",
            "play 0", "loops 0", "play 0", "play 1", "loops 1", "loops 0"])
        self.assertEqual(len(sounding(rec)), 1)

    def test_a_track_is_checked_at_load_and_decoded_when_first_played(self):
        lines, rec = self.run_heard("music", args=(TRACK,))
        self.assertEqual(lines, [
            "load 1", "load 0", "load 1", "handles 0 1 2",
            "destroywave 1", "destroywave 0", "create 0",
            "playwave 1", "destroy 1", "create 1"])
        self.assertGreater(seconds_sounding(rec), 0.5, "the track reached the sink")

    def test_without_a_device_every_call_answers_idle(self):
        lines, _ = self.run_probe("nodevice", record=False, audio=False,
                                  extra={"JACK_NO_START_SERVER": "1"})
        if lines[0] != "init 0":
            self.skipTest("this machine has an audio device besides PulseAudio")
        # Files still load and handles still count; nothing plays, nothing is paused.
        self.assertEqual(lines[1:], [
            "load 1", "load 0", "handles 0 1", "create 0", "sound 0", "play 0", "loops 0",
            "volume 0", "pan 0", "pause 0", "paused 0", "playwave 0", "loops 0", "master 0",
            "destroy 0", "destroywave 1"])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: fbsound_sink_test.py PATH/TO/fbsound_probe [unittest args]")
    PROBE = sys.argv.pop(1)
    unittest.main(verbosity=2)
