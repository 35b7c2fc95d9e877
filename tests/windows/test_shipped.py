"""The Windows zip as a player gets it: what the exe is, and the game played from the folder
unzipped somewhere new, under Wine with a private Xvfb and PulseAudio null sink."""

import os
import re
import struct
import tempfile
import unittest
import zipfile

from game_expectations import DESIGNED_LINES, TEMPLATE_FILLS, assert_walls, first_frame
from harness import App, ServersTestCase, wait_until

ZIP = os.environ["ZORP_ZIP"]
VERSION = os.environ["ZORP_VERSION"]
RUNNER = os.environ["ZORP_GAME_RUNNER"]
ROOT = os.environ["ZORP_ROOT"]
FOLDER = f"zorp-{VERSION}"

# DLLs every 64-bit Windows carries. A C++ or threads runtime DLL among the imports would stop
# the game on a machine without mingw ("libstdc++-6.dll was not found").
WINDOWS_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "opengl32.dll", "shell32.dll",
                "advapi32.dll", "msvcrt.dll"}
RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
# The icon's dark ground (packaging/icons), as the 0xAARRGGBB of the X window's icon property.
ICON_GROUND = 0xFF16161E
SUBSYSTEM_WINDOWS_GUI = 2


class PeFile:
    """The parts of a 64-bit PE image these tests read: subsystem, imports, resource types."""

    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE image")
        sections = struct.unpack_from("<H", data, pe + 6)[0]
        optional_size = struct.unpack_from("<H", data, pe + 20)[0]
        opt = pe + 24
        if struct.unpack_from("<H", data, opt)[0] != 0x20B:
            raise ValueError("not a 64-bit (PE32+) image")
        self.subsystem = struct.unpack_from("<H", data, opt + 68)[0]
        self._dirs = opt + 112  # the data directories of PE32+
        self._sections = [struct.unpack_from("<8sIIII", data, opt + optional_size + 40 * i)
                          for i in range(sections)]

    def _offset(self, rva):
        for _, vsize, vaddr, raw_size, raw in self._sections:
            if vaddr <= rva < vaddr + max(vsize, raw_size):
                return raw + rva - vaddr
        raise ValueError(f"RVA {rva:#x} in no section")

    def _directory(self, index):
        rva, size = struct.unpack_from("<II", self.data, self._dirs + 8 * index)
        return self._offset(rva) if size else None

    def imports(self):
        names, at = [], self._directory(1)
        while at is not None:
            name_rva = struct.unpack_from("<I", self.data, at + 12)[0]
            if name_rva == 0:
                break
            start = self._offset(name_rva)
            names.append(self.data[start:self.data.index(b"\0", start)].decode("ascii"))
            at += 20
        return names

    def _entries(self, directory):
        """(name or id, offset) of a resource directory's entries."""
        root = self._directory(2)
        named, ids = struct.unpack_from("<HH", self.data, directory + 12)
        for i in range(named + ids):
            name, offset = struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
            if name & 0x80000000:  # a name: a counted UTF-16 string
                at = root + (name & 0x7FFFFFFF)
                length = struct.unpack_from("<H", self.data, at)[0]
                name = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            yield name, root + (offset & 0x7FFFFFFF)

    def resources(self):
        """{type: [names or ids]} of the image's resources."""
        root = self._directory(2)
        if root is None:
            return {}
        return {kind: [name for name, _ in self._entries(sub)]
                for kind, sub in self._entries(root)}


def utf16(text):
    return re.escape(text.encode("utf-16-le"))


def version_value(data, key):
    """The value of key in the exe's version strings (UTF-16, padded to 32 bits)."""
    found = re.search(utf16(key) + rb"(?:\0\0)+((?:[^\0]\0)+)\0\0", data)
    return found.group(1).decode("utf-16-le") if found else None


def window_icons(srv, window):
    """The X window's icons (_NET_WM_ICON, which Wine sets from the Windows window's icon), as
    lists of 0xAARRGGBB pixels."""
    out = srv.run(["xprop", "-id", str(window), "-notype", "-f", "_NET_WM_ICON", "32c",
                   "_NET_WM_ICON"]).stdout
    values = [int(v) for v in out.partition("=")[2].replace(",", " ").split()]
    icons = []
    while len(values) >= 2:
        width, height = values[0], values[1]
        icons.append(values[2:2 + width * height])
        values = values[2 + width * height:]
    return icons


def top_piece_row(img):
    """The highest well row holding a template colour, or None."""
    for row in range(30):
        y = 60 + 20 * row + 10
        if any(img.pixel(460 + 20 * col + 10, y) in TEMPLATE_FILLS for col in range(19)):
            return row
    return None


class Unzipped(ServersTestCase):
    @classmethod
    def setUpClass(cls):
        # Somewhere new, with a space in its name, as a player's folder may have.
        cls._tmp = tempfile.TemporaryDirectory()
        cls.parent = os.path.join(cls._tmp.name, "my games")
        with zipfile.ZipFile(ZIP) as z:
            cls.names = set(z.namelist())
            z.extractall(cls.parent)
        cls.folder = os.path.join(cls.parent, FOLDER)
        cls.exe = os.path.join(cls.folder, "zorp.exe")
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls._tmp.cleanup()

    def test_the_zip_holds_one_folder_with_the_exe_the_assets_readme_and_licences(self):
        self.assertEqual({n.split("/")[0] for n in self.names}, {FOLDER})
        expected = ["zorp.exe", "README.md", "raylib-LICENSE.txt", "res/fnt/DejaVu-LICENSE.txt",
                    "res/fnt/moon_of_jupiter.ttf", "res/gfx/prt/smoke1.png",
                    "res/sfx/mus/Glass Room.mp3", "res/sfx/snd/set.wav"]
        if os.path.exists(os.path.join(ROOT, "LICENSE")):
            expected.append("LICENSE")
        for name in expected:
            self.assertIn(f"{FOLDER}/{name}", self.names)

    def test_the_exe_is_windowed_needs_only_windows_dlls_and_carries_icon_and_version(self):
        with open(self.exe, "rb") as f:
            data = f.read()
        pe = PeFile(data)
        # The windowed subsystem: Explorer opens no console window beside the game.
        self.assertEqual(pe.subsystem, SUBSYSTEM_WINDOWS_GUI)
        imports = {name.lower() for name in pe.imports()}
        self.assertIn("opengl32.dll", imports)
        self.assertLessEqual(imports, WINDOWS_DLLS)
        resources = pe.resources()
        self.assertLessEqual({RT_ICON, RT_VERSION}, set(resources))
        # The name raylib's window (and so the taskbar) takes its icon from.
        self.assertEqual(resources.get(RT_GROUP_ICON), ["RGFW_ICON"])
        self.assertEqual(version_value(data, "ProductName"), "ZORP!")
        self.assertEqual(version_value(data, "ProductVersion"), VERSION)
        self.assertEqual(version_value(data, "OriginalFilename"), "zorp.exe")

    def test_started_in_its_folder_it_draws_prints_its_lines_lets_a_piece_fall_and_quits(self):
        app = App.start(self.srv, [RUNNER, self.exe], cwd=self.folder, timeout=90)
        app.wait_window("ZORP!", timeout=30)
        img = first_frame(app)
        self.assertEqual((img.width, img.height), (1280, 720))
        assert_walls(self, img)
        # The window (and so the taskbar) shows the game's icon, not Windows' default one.
        icons = window_icons(self.srv, app.window)
        self.assertTrue(icons, "the window has no icon")
        self.assertGreater(icons[0].count(ICON_GROUND), len(icons[0]) // 4)
        start = top_piece_row(img)
        self.assertIsNotNone(start, "no piece in the well")
        wait_until(lambda: (top_piece_row(app.screenshot()) or 0) > start, 10,
                   message="the first piece to fall a row")
        app.key_down("Escape")  # no release: the window is gone by then
        code, out, err = app.wait(timeout=30)
        self.assertEqual(code, 0, err[-2000:])
        # Through a pipe, as a console or a launcher would read them.
        self.assertEqual(out.splitlines(), DESIGNED_LINES)
        self.assertNotIn("no res/ folder", err)


if __name__ == "__main__":
    unittest.main()
