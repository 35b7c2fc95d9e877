"""The Debian package as a player gets it: built by scripts/package.sh into build/."""

import glob
import os
import subprocess


def build_package(root, test):
    """Runs scripts/package.sh under root and returns the path of the one package it wrote;
    fails the test with the script's output when it does not."""
    built = subprocess.run(["bash", os.path.join(root, "scripts", "package.sh")],
                           capture_output=True, text=True, timeout=1200, stdin=subprocess.DEVNULL)
    test.assertEqual(built.returncode, 0, built.stdout[-3000:] + built.stderr[-3000:])
    debs = glob.glob(os.path.join(root, "build", "zorp_*.deb"))
    test.assertEqual(len(debs), 1, debs)
    return debs[0]
