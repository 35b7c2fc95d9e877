#!/usr/bin/env python3
"""Regenerates every asset file under res/, and the game's menu icon under packaging/icons/.

Run from anywhere:

    python3 tools/make_assets.py

Needs Python 3 (standard library only), the `lame` encoder for the music and the
fonts-dejavu-core package for the font (scripts/setup.sh installs both).

Everything is synthesized here, with fixed seeds, so a re-run writes the same sounds,
texture and font. The one exception is the music: its PCM is identical on every run,
but the MP3 bytes depend on the installed lame version.

The font is DejaVu Sans from fonts-dejavu-core, copied unchanged under the game's name
for it, with its copyright and licence notice written next to it (Bitstream Vera licence,
DejaVu changes in the public domain).
"""

import array
import math
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RES = ROOT / "res"
ICONS = ROOT / "packaging" / "icons"
SR = 44100
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- helpers

def db(gain_db):
    return 10.0 ** (gain_db / 20.0)


def note_hz(name):
    """'A4' -> 440 Hz, 'C#5' -> ...; equal temperament."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semis += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semis -= 1
        rest = rest[1:]
    return 440.0 * 2.0 ** ((semis + 12 * (int(rest) - 4)) / 12.0)


def normalize(channels, peak_db):
    peak = max(max(abs(s) for s in ch) for ch in channels)
    g = db(peak_db) / peak
    return [[s * g for s in ch] for ch in channels]


def fade_edges(channels, fade_in, fade_out):
    """Raised-cosine fades so the first and last samples are exactly silent (no clicks)."""
    for ch in channels:
        n = len(ch)
        a = max(1, int(fade_in * SR))
        b = max(1, int(fade_out * SR))
        for i in range(a):
            ch[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
        for i in range(b):
            ch[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return channels


def to_pcm16(channels):
    frames = array.array("h")
    for frame in zip(*channels):
        for s in frame:
            frames.append(max(-32767, min(32767, int(round(s * 32767.0)))))
    if sys.byteorder != "little":
        frames.byteswap()
    return frames.tobytes()


def write_wav(path, channels):
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(to_pcm16(channels))


def finish(path, channels, peak_db=-3.0, fade_in=0.001, fade_out=0.01):
    write_wav(path, normalize(fade_edges(channels, fade_in, fade_out), peak_db))


class OnePole:
    """A gentle low-pass; the cutoff may change per sample."""

    def __init__(self):
        self.y = 0.0

    def __call__(self, x, cutoff_hz):
        k = 1.0 - math.exp(-TAU * cutoff_hz / SR)
        self.y += k * (x - self.y)
        return self.y


# ---------------------------------------------------------------- sound effects

def flip():
    """The piece turns: a short bright blip gliding upwards."""
    n = int(0.12 * SR)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = 740.0 * 2.0 ** min(t / 0.05, 1.0)  # one octave up within 50 ms
        phase += TAU * f / SR
        env = min(t / 0.002, 1.0) * math.exp(-t / 0.035)
        out[i] = env * (math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.12 * math.sin(3 * phase))
    return [out]


def move():
    """A sideways step: a tiny dry tick, it repeats quickly so it must stay short."""
    rng = random.Random(2)
    n = int(0.035 * SR)
    out = [0.0] * n
    hp_prev = 0.0
    for i in range(n):
        t = i / SR
        env = min(t / 0.0005, 1.0) * math.exp(-t / 0.006)
        tone = math.sin(TAU * 1850.0 * t) + 0.45 * math.sin(TAU * 3150.0 * t)
        x = rng.uniform(-1.0, 1.0)
        click = (x - hp_prev) * math.exp(-t / 0.002)  # first difference: only the highs
        hp_prev = x
        out[i] = env * tone + 0.35 * click
    return [out]


def set_thud():
    """The piece locks: a low thump with a short knock on top."""
    rng = random.Random(3)
    n = int(0.26 * SR)
    out = [0.0] * n
    lp = OnePole()
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = 48.0 + 120.0 * math.exp(-t / 0.035)  # pitch falls like a drum skin
        phase += TAU * f / SR
        body = math.sin(phase) * min(t / 0.002, 1.0) * math.exp(-t / 0.075)
        knock = lp(rng.uniform(-1.0, 1.0), 900.0) * math.exp(-t / 0.012)
        out[i] = math.tanh(1.6 * body) + 1.2 * knock
    return [out]


def bell_note(freq, length, decay, partials, detune_cents=0.0):
    """A struck glassy note; each partial is (frequency ratio, amplitude) and higher ones fade faster."""
    n = int(length * SR)
    f0 = freq * 2.0 ** (detune_cents / 1200.0)
    out = [0.0] * n
    for ratio, amp in partials:
        w = TAU * f0 * ratio / SR
        tau = decay / ratio ** 0.6
        k = math.exp(-1.0 / (tau * SR))
        e = amp
        for i in range(n):
            out[i] += e * math.sin(w * i)
            e *= k
    attack = int(0.003 * SR)
    for i in range(attack):
        out[i] *= i / attack
    return out


def mix_into(dst, src, start, gain=1.0):
    for i, s in enumerate(src):
        j = start + i
        if j >= len(dst):
            break
        dst[j] += gain * s


def chime(notes, step, length, decay, partials, spread):
    """An upward arpeggio of bell notes, fanned out across the stereo field."""
    n = int(length * SR)
    left, right = [0.0] * n, [0.0] * n
    for k, name in enumerate(notes):
        pan = -spread + 2.0 * spread * k / max(1, len(notes) - 1)  # -1 left .. +1 right
        start = int(k * step * SR)
        rest = length - k * step
        # A few cents apart on each side give the chord some width.
        mix_into(left, bell_note(note_hz(name), rest, decay, partials, -3.0), start, math.sqrt(0.5 * (1 - pan)))
        mix_into(right, bell_note(note_hz(name), rest, decay, partials, +3.0), start, math.sqrt(0.5 * (1 + pan)))
    return [left, right]


def line():
    """One to three rows done: a quick three-note chime."""
    return chime(["E5", "A5", "C#6"], 0.065, 0.6, 0.18,
                 [(1.0, 1.0), (2.0, 0.35), (3.0, 0.12), (4.16, 0.06)], 0.5)


def full():
    """Four rows at once: a longer, brighter six-note run that rings out."""
    return chime(["A4", "E5", "A5", "C#6", "E6", "A6"], 0.055, 1.0, 0.34,
                 [(1.0, 1.0), (2.0, 0.5), (3.0, 0.25), (4.16, 0.14), (5.43, 0.08)], 0.8)


def crash():
    """The rows burst: a noise blast whose brightness and level fall away, over a low boom."""
    rng = random.Random(6)
    n = int(0.9 * SR)
    left, right = [0.0] * n, [0.0] * n
    lpl, lpr = OnePole(), OnePole()
    phase = 0.0
    for i in range(n):
        t = i / SR
        common = rng.uniform(-1.0, 1.0)
        cutoff = 350.0 + 7000.0 * math.exp(-t / 0.12)
        env = min(t / 0.001, 1.0) * math.exp(-t / 0.17)
        # Partly independent noise per side makes the burst wide without losing its centre.
        nl = lpl(0.6 * common + 0.4 * rng.uniform(-1.0, 1.0), cutoff)
        nr = lpr(0.6 * common + 0.4 * rng.uniform(-1.0, 1.0), cutoff)
        phase += TAU * (38.0 + 45.0 * math.exp(-t / 0.06)) / SR
        boom = 0.5 * math.sin(phase) * min(t / 0.003, 1.0) * math.exp(-t / 0.13)
        left[i] = env * nl * 2.2 + boom
        right[i] = env * nr * 2.2 + boom
    return [left, right]


# ---------------------------------------------------------------- music

STEP = SR // 4           # an eighth note at 120 beats per minute, exactly 11025 samples
BAR = 8 * STEP           # 2 s
CHORDS = [               # two bars each; bass, then the chord tones the pad and the arpeggio use
    ("A2", ["A3", "C4", "E4", "G4", "B4"]),
    ("F2", ["F3", "A3", "C4", "E4", "G4"]),
    ("C3", ["G3", "C4", "E4", "G4", "B4"]),
    ("E2", ["G3", "B3", "D4", "E4", "G4"]),
]
ARP = [0, 2, 3, 4, 3, 2, 1, 2]          # which chord tone on each eighth of a bar
MELODY = [                               # (step from the start of the second pass, note, steps)
    (0, "E5", 6), (6, "D5", 2), (8, "C5", 8),
    (16, "C5", 6), (22, "A4", 2), (24, "G4", 8),
    (32, "G4", 4), (36, "A4", 4), (40, "B4", 4), (44, "C5", 4),
    (48, "B4", 12), (60, "G4", 4),
]


class Loop:
    """A stereo buffer that wraps: sound running past the end continues at the start, so the
    last bar flows into the first one when the track repeats."""

    def __init__(self, frames):
        self.n = frames
        self.left = [0.0] * frames
        self.right = [0.0] * frames

    def add(self, src, start, gain, pan):
        gl = gain * math.sqrt(0.5 * (1 - pan))
        gr = gain * math.sqrt(0.5 * (1 + pan))
        n, left, right = self.n, self.left, self.right
        j = start % n
        for s in src:
            left[j] += gl * s
            right[j] += gr * s
            j += 1
            if j == n:
                j = 0


def soft_note(freq, length, attack, release, partials, vibrato=0.0):
    """A slow-swelling tone for the pad and the melody."""
    n = int(length * SR)
    out = [0.0] * n
    a, r = int(attack * SR), int(release * SR)
    for ratio, amp in partials:
        w = TAU * freq * ratio / SR
        for i in range(n):
            out[i] += amp * math.sin(w * i + vibrato * math.sin(TAU * 5.0 * i / SR))
    for i in range(n):
        if i < a:
            out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
        elif i >= n - r:
            out[i] *= 0.5 - 0.5 * math.cos(math.pi * (n - i) / r)
    return out


def echo(loop, delay, feedback, mix):
    """Ping-pong echo computed around the loop, so the repeats also wrap seamlessly."""
    n = loop.n
    wl, wr = [0.0] * n, [0.0] * n
    for _ in range(3):  # a few laps settle the wrapped feedback to its steady state
        for i in range(n):
            k = i - delay
            wl[i] = loop.right[i] * 0.5 + loop.left[i] * 0.2 + feedback * wr[k]
            wr[i] = loop.left[i] * 0.5 + loop.right[i] * 0.2 + feedback * wl[k]
    for i in range(n):
        loop.left[i] += mix * wl[i]
        loop.right[i] += mix * wr[i]


def music():
    """'Glass Room': a calm 32-second loop of glassy arpeggios over a soft pad."""
    passes = 2
    loop = Loop(passes * len(CHORDS) * 2 * BAR)
    cache = {}

    def cached(key, make):
        if key not in cache:
            cache[key] = make()
        return cache[key]

    glass = [(1.0, 1.0), (2.0, 0.22), (3.01, 0.06), (5.4, 0.03)]
    pad_partials = [(1.0, 1.0), (2.0, 0.18), (3.0, 0.05)]
    for p in range(passes):
        for c, (bass, tones) in enumerate(CHORDS):
            chord_start = (p * len(CHORDS) + c) * 2 * BAR
            # Pad: each tone swells in and overlaps the next chord as it releases.
            for k, name in enumerate(tones[:4]):
                for cents, pan in ((-4.0, -0.5), (4.0, 0.5)):
                    f = note_hz(name) * 2.0 ** (cents / 1200.0)
                    loop.add(cached(("pad", name, cents),
                                    lambda f=f: soft_note(f, 5.0, 1.2, 1.6, pad_partials)),
                             chord_start, 0.05, pan)
            # Bass on the first beat of each bar.
            for b in range(2):
                loop.add(cached(("bass", bass), lambda: bell_note(note_hz(bass), 2.2, 0.9,
                                                                  [(1.0, 1.0), (2.0, 0.25)])),
                         chord_start + b * BAR, 0.22, 0.0)
            # Arpeggio an octave up, lighter in the second bar of each chord.
            for b in range(2):
                for s, idx in enumerate(ARP):
                    name = tones[idx]
                    hi = name[:-1] + str(int(name[-1]) + 1)
                    gain = 0.16 if b == 0 else 0.12
                    if s % 2:
                        gain *= 0.8
                    loop.add(cached(("arp", hi), lambda hi=hi: bell_note(note_hz(hi), 1.6, 0.45, glass)),
                             chord_start + b * BAR + s * STEP, gain, -0.35 if s % 2 else 0.35)
    # A slow tune on the second pass only, so the loop does not sound like a four-bar ostinato.
    second = len(CHORDS) * 2 * BAR
    for at, name, steps in MELODY:
        length = steps * STEP / SR + 0.4
        loop.add(cached(("mel", name, steps),
                        lambda name=name, length=length: soft_note(note_hz(name), length, 0.06, 0.5,
                                                                   [(1.0, 1.0), (2.0, 0.3), (3.0, 0.1)], 0.004)),
                 second + at * STEP, 0.12, 0.1)
    echo(loop, 3 * STEP, 0.35, 0.3)
    return normalize([loop.left, loop.right], -3.0)


def crc16_arc(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def widen_gapless_trim(mp3, extra):
    """Adds `extra` samples to the encoder delay and padding recorded in lame's Info tag, which
    decoders that play gaplessly (raylib's among them) cut from the start and the end."""
    if mp3[0] != 0xFF:
        sys.exit("lame wrote something before the first frame; cannot find its Info tag")
    info = max(mp3.find(b"Info", 0, 64), mp3.find(b"Xing", 0, 64))
    lame = info + 120  # frame, byte and quality counts plus the 100-byte seek table come first
    if info < 0 or mp3[lame:lame + 4] != b"LAME":
        sys.exit("no LAME tag in the first frame")
    crc_at = lame + 34
    if crc16_arc(mp3[:crc_at]) != int.from_bytes(mp3[crc_at:crc_at + 2], "big"):
        sys.exit("the LAME tag checksum does not match; its layout is not the one expected")
    b = mp3[lame + 21:lame + 24]
    delay = (b[0] << 4 | b[1] >> 4) + extra
    padding = ((b[1] & 0x0F) << 8 | b[2]) + extra
    if max(delay, padding) > 0xFFF:
        sys.exit("encoder delay or padding too long for the LAME tag")
    mp3[lame + 21:lame + 24] = bytes((delay >> 4, (delay & 0x0F) << 4 | padding >> 8, padding & 0xFF))
    mp3[crc_at:crc_at + 2] = crc16_arc(mp3[:crc_at]).to_bytes(2, "big")


def write_mp3(path, channels, context=1152):
    """Encodes the loop with one MP3 frame of its own end before it and of its start after it,
    then marks that context as delay and padding. The encoder thus never sees the silence a plain
    file starts and ends with, so the decoded loop point carries no edge ringing."""
    if shutil.which("lame") is None:
        sys.exit("lame is missing: run scripts/setup.sh")
    path.parent.mkdir(parents=True, exist_ok=True)
    wrapped = [ch[-context:] + ch + ch[:context] for ch in channels]
    with tempfile.TemporaryDirectory() as tmp:
        pcm, mp3 = Path(tmp) / "music.wav", Path(tmp) / "music.mp3"
        write_wav(pcm, wrapped)
        subprocess.run(["lame", "--quiet", "--cbr", "-b", "128", "-q", "2", "-m", "j",
                        str(pcm), str(mp3)], check=True)
        data = bytearray(mp3.read_bytes())
    widen_gapless_trim(data, context)
    path.write_bytes(bytes(data))


# ---------------------------------------------------------------- texture

def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def smoke_png(path, size=64):
    """A soft round puff: white everywhere, alpha falling smoothly from the centre to zero at the rim,
    so tinting gives the tint colour and the edge never shows."""
    c = (size - 1) / 2.0
    rows = bytearray()
    for y in range(size):
        rows.append(0)  # filter type None
        for x in range(size):
            r = math.hypot(x - c, y - c) / (size / 2.0)
            a = (1.0 - r * r) ** 2 if r < 1.0 else 0.0
            rows += bytes((255, 255, 255, int(round(255 * a))))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + png_chunk(b"IEND", b""))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


# ---------------------------------------------------------------- menu icon

ICON_CELLS = [  # (column, row, fill) in a well six cells wide; row 0 at the top
    (0, 6, (255, 161, 0)), (1, 6, (255, 161, 0)), (2, 6, (0, 121, 241)), (4, 6, (230, 41, 55)),
    (5, 6, (0, 228, 48)), (0, 5, (0, 121, 241)), (1, 5, (253, 249, 0)), (2, 5, (253, 249, 0)),
    (4, 5, (0, 228, 48)), (5, 5, (0, 228, 48)), (0, 4, (0, 121, 241)), (5, 4, (127, 106, 79)),
    # the falling piece, a T on its way into the gap
    (2, 1, (200, 122, 255)), (3, 1, (200, 122, 255)), (4, 1, (200, 122, 255)), (3, 2, (200, 122, 255)),
]


def icon_color(u, v):
    """The icon at (u, v) in [0, 1)^2: RGBA. A dark tile with a rounded rim, the grey well
    of the game with its outlined squares, a stack with a gap, and a piece falling into it."""
    radius = 0.16
    dx = max(radius - u, 0.0, u - (1.0 - radius))
    dy = max(radius - v, 0.0, v - (1.0 - radius))
    if dx * dx + dy * dy > radius * radius:
        return (0, 0, 0, 0)

    def square(x0, y0, size, fill, line):
        # An outlined square like the game's cells: the outline is 1/8 of the side.
        if not (x0 <= u < x0 + size and y0 <= v < y0 + size):
            return None
        edge = size / 8.0
        inside = x0 + edge <= u < x0 + size - edge and y0 + edge <= v < y0 + size - edge
        return fill if inside else line

    cell, left, top = 0.1, 0.2, 0.1
    grey, dark_grey = (128, 128, 128), (64, 64, 64)
    for row in range(8):  # the walls, and the floor below the well
        for x in (left - cell, left + 6 * cell):
            hit = square(x, top + row * cell, cell, grey, dark_grey)
            if hit:
                return hit + (255,)
    for col in range(-1, 7):
        hit = square(left + col * cell, top + 7 * cell, cell, grey, dark_grey)
        if hit:
            return hit + (255,)
    for col, row, fill in ICON_CELLS:
        hit = square(left + col * cell, top + row * cell, cell, fill, tuple(c // 2 for c in fill))
        if hit:
            return hit + (255,)
    return (22, 22, 30, 255)


def icon_png(path, size, samples=4):
    """The icon at size x size pixels, each pixel the mean of samples^2 points (smooth edges)."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)  # filter type None
        for x in range(size):
            total = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = icon_color((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size)
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            alpha = total[3] / (samples * samples)
            colour = [round(c / total[3]) if total[3] else 0 for c in total[:3]]
            rows += bytes(colour + [int(round(alpha))])
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + png_chunk(b"IEND", b""))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


# ---------------------------------------------------------------- font

def package_file(package, suffix):
    """Finds a file of an installed distribution package by the end of its path."""
    try:
        listing = subprocess.run(["dpkg", "-L", package], check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        sys.exit(f"{package} is not installed: run scripts/setup.sh")
    for line in listing.splitlines():
        if line.endswith(suffix):
            return Path(line)
    sys.exit(f"{package} has no file ending in {suffix}")


def copy_font(dst):
    dst.parent.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(package_file("fonts-dejavu-core", "/DejaVuSans.ttf"), dst)
    notice = font_notice(package_file("fonts-dejavu-core", "/copyright").read_text(encoding="utf-8"))
    dst.with_name("DejaVu-LICENSE.txt").write_text(notice, encoding="utf-8")


def font_notice(copyright_file):
    """The copyright and licence of the font files themselves, out of the package's machine-readable
    copyright file (whose other stanzas cover only the packaging)."""
    for stanza in copyright_file.split("\n\n"):
        if stanza.startswith("Files: *\n"):
            break
    else:
        sys.exit("fonts-dejavu-core's copyright file has no stanza for its fonts")
    lines = ["DejaVu Sans, shipped as moon_of_jupiter.ttf, from the Debian package fonts-dejavu-core.", ""]
    for line in stanza.splitlines()[1:]:
        if line.startswith(" "):
            line = "" if line.strip() == "." else line.strip()
        elif line.startswith("License:"):
            lines.append("")
        else:
            line = line.split(":", 1)[1].strip()
        lines.append(line)
    return "\n".join(lines).rstrip() + "\n"


# ---------------------------------------------------------------- main

def main():
    snd = RES / "sfx" / "snd"
    for name, make, fade_out in (("flip", flip, 0.01), ("move", move, 0.005), ("set", set_thud, 0.03),
                                 ("line", line, 0.1), ("full", full, 0.12), ("crash", crash, 0.08)):
        finish(snd / f"{name}.wav", make(), fade_out=fade_out)
        print(f"res/sfx/snd/{name}.wav")
    smoke_png(RES / "gfx" / "prt" / "smoke1.png")
    print("res/gfx/prt/smoke1.png")
    copy_font(RES / "fnt" / "moon_of_jupiter.ttf")
    print("res/fnt/moon_of_jupiter.ttf")
    write_mp3(RES / "sfx" / "mus" / "Glass Room.mp3", music())
    print("res/sfx/mus/Glass Room.mp3")
    for size in (48, 256):
        icon_png(ICONS / f"zorp-{size}.png", size)
        print(f"packaging/icons/zorp-{size}.png")


if __name__ == "__main__":
    main()
