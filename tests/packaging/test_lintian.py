"""The Debian package as Debian's own checker reads it: lintian reports no error and no
warning (its informational tags are advice, and are left to the reader)."""

import os
import shutil
import subprocess
import unittest

from package_build import build_package


class Lintian(unittest.TestCase):
    def test_the_package_has_no_error_and_no_warning(self):
        lintian = shutil.which("lintian")
        self.assertIsNotNone(lintian, "lintian is missing: scripts/setup.sh test installs it")
        deb = build_package(os.environ["ZORP_ROOT"], self)
        result = subprocess.run([lintian, "--fail-on", "error,warning", deb], capture_output=True,
                                text=True, timeout=600, stdin=subprocess.DEVNULL)
        tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual(tags, [], result.stdout + result.stderr)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
