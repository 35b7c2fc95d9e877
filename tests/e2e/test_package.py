"""The Debian package, installed on this machine with apt: started from an empty directory the
game plays with all its assets, and removing the package leaves none of its files behind.

It installs and removes a system package, so it runs only as root or with password-less sudo,
and not where a zorp package is installed already. It removes the package, and whatever apt
pulled in for it, even when it fails.
"""

import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

from game_expectations import DESIGNED_LINES, assert_walls, first_frame, template_pixels
from harness import App, Servers, SinkRecorder
from package_build import build_package

ROOT = os.environ["ZORP_ROOT"]
PREFIX = "/usr"  # scripts/package.sh builds for Debian's own prefix
LAUNCHER = PREFIX + "/games/zorp"
# The directories only this package has anything in.
OWN_DIRS = [PREFIX + "/lib/games/zorp", PREFIX + "/share/games/zorp", PREFIX + "/share/doc/zorp"]
EXPECTED = [LAUNCHER, PREFIX + "/lib/games/zorp/zorp",
            PREFIX + "/share/applications/zorp.desktop",
            PREFIX + "/share/icons/hicolor/48x48/apps/zorp.png",
            PREFIX + "/share/icons/hicolor/256x256/apps/zorp.png",
            PREFIX + "/share/metainfo/org.zorpgame.Zorp.metainfo.xml",
            PREFIX + "/share/doc/zorp/DejaVu-LICENSE.txt",
            PREFIX + "/share/doc/zorp/copyright", PREFIX + "/share/doc/zorp/changelog.gz",
            PREFIX + "/share/man/man6/zorp.6.gz"] + [
    PREFIX + "/share/games/zorp/" + f for f in (
        "res/sfx/snd/flip.wav", "res/sfx/snd/move.wav", "res/sfx/snd/set.wav",
        "res/sfx/snd/line.wav", "res/sfx/snd/full.wav", "res/sfx/snd/crash.wav",
        "res/sfx/mus/Glass Room.mp3", "res/gfx/prt/smoke1.png", "res/fnt/moon_of_jupiter.ttf")]


def _root_command():
    """The prefix that runs a command as root, or None when this machine does not allow it."""
    if os.geteuid() == 0:
        return []
    if shutil.which("sudo") and subprocess.run(["sudo", "-n", "true"], capture_output=True,
                                               stdin=subprocess.DEVNULL).returncode == 0:
        return ["sudo", "-n"]
    return None


def _installed():
    """Names of the packages dpkg has installed."""
    out = subprocess.run(["dpkg-query", "-W", "-f", "${binary:Package}\t${db:Status-Status}\n"],
                         capture_output=True, text=True, check=True).stdout
    return {line.split("\t")[0].split(":")[0] for line in out.splitlines()
            if line.endswith("\tinstalled")}


def _png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


ROOT_COMMAND = _root_command()
SKIP = ("installing packages needs root or password-less sudo" if ROOT_COMMAND is None
        else "apt-get or dpkg is missing" if not (shutil.which("apt-get") and shutil.which("dpkg"))
        else "a zorp package is installed on this machine already" if "zorp" in _installed()
        else None)


@unittest.skipIf(SKIP, SKIP)
class InstalledPackage(unittest.TestCase):
    def as_root(self, *argv, timeout=600):
        result = subprocess.run(ROOT_COMMAND + ["env", "DEBIAN_FRONTEND=noninteractive", *argv],
                                capture_output=True, text=True, timeout=timeout,
                                stdin=subprocess.DEVNULL)
        self.assertEqual(result.returncode, 0, f"{' '.join(argv)}:\n{result.stdout[-3000:]}\n"
                                               f"{result.stderr[-3000:]}")
        return result.stdout

    def apt(self, *args):
        return self.as_root("apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=120", *args)

    def remove(self, pulled_in):
        # The package, and whatever apt installed for it, purged: the machine as it was found.
        if "zorp" in _installed():
            self.apt("remove", "zorp")
        names = sorted(_installed() & pulled_in)
        if subprocess.run(["dpkg-query", "-W", "zorp"], capture_output=True).returncode == 0:
            names.append("zorp")  # dpkg still remembers it (configuration files)
        if names:
            self.apt("purge", *names)

    def test_install_play_from_an_empty_directory_and_remove(self):
        deb = build_package(ROOT, self)
        before = _installed()
        pulled_in = set()
        self.addCleanup(lambda: self.remove(pulled_in))
        try:
            self.apt("install", "--no-install-recommends", deb)
        finally:
            pulled_in |= _installed() - before - {"zorp"}
        listed = self.as_root("dpkg", "-L", "zorp").splitlines()
        for path in EXPECTED:
            self.assertIn(path, listed)
            self.assertTrue(os.path.isfile(path), path)
        self.assertEqual(_png_size(PREFIX + "/share/icons/hicolor/48x48/apps/zorp.png"), (48, 48))
        self.assertEqual(_png_size(PREFIX + "/share/icons/hicolor/256x256/apps/zorp.png"),
                         (256, 256))

        with Servers() as srv, tempfile.TemporaryDirectory() as empty:
            rec = SinkRecorder(srv)
            rec.start()
            # Typed as a player would: /usr/games is on a Debian user's PATH.
            path = PREFIX + "/games:" + srv.env.get("PATH", "")
            self.assertEqual(shutil.which("zorp", path=path), LAUNCHER)
            app = App.start(srv, ["zorp"], cwd=empty, timeout=90, extra={"PATH": path})
            app.wait_window("ZORP!", timeout=30)
            assert_walls(self, first_frame(app))
            app.hold_key("Down", seconds=1.5)
            time.sleep(0.8)
            # Pieces locked at the floor, with the "Set" cue reaching the sound server.
            self.assertGreater(template_pixels(app.screenshot(), (460, 640, 380, 20)), 300)
            app.close()
            code, out, err = app.wait(timeout=30)
            recording = rec.stop()
            self.assertEqual(os.listdir(empty), [], "the game wrote into its starting directory")
        self.assertEqual(code, 0, err[-2000:])
        self.assertEqual(out.splitlines(), DESIGNED_LINES)
        self.assertNotIn("no res/ folder", err)
        self.assertGreater(recording.rms(), 0.01, "no sound reached the null sink")

        self.apt("remove", "zorp")
        self.assertNotIn("zorp", _installed())
        left = [p for p in listed if p.startswith("/") and os.path.lexists(p)
                and not os.path.isdir(p)] + [d for d in OWN_DIRS if os.path.lexists(d)]
        self.assertEqual(left, [], "left behind after removal")


if __name__ == "__main__":
    unittest.main()
