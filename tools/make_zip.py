#!/usr/bin/env python3
"""Zips files and folders so that the same files always give the same bytes.

Usage: make_zip.py OUT.zip NAME=PATH [NAME=PATH ...]

Each PATH goes into the zip as NAME; a folder goes in as NAME/ with everything in it. The entries
are in sorted order and each carries the time of SOURCE_DATE_EPOCH (the release's commit;
1980-01-01, the first time a zip can hold, when it is not set), no owner, and mode 755 or 644 by
whether it may be run: whatever the clone's umask, its folders' order and the clock were.
"""

import os
import sys
import time
import zipfile

EARLIEST = 315532800  # 1980-01-01 00:00:00 UTC


def walk(name, path):
    """(name in the zip, path) of path and, for a folder, everything in it."""
    if not os.path.isdir(path):
        return [(name, path)]
    found = [(name + "/", path)]
    for entry in os.listdir(path):
        found += walk(name + "/" + entry, os.path.join(path, entry))
    return found


def main(argv):
    if len(argv) < 3 or any("=" not in a for a in argv[2:]):
        raise SystemExit(__doc__.strip().splitlines()[2])
    when = time.gmtime(max(int(os.environ.get("SOURCE_DATE_EPOCH", EARLIEST)), EARLIEST))[:6]
    entries = sorted(e for a in argv[2:] for e in walk(*a.split("=", 1)))
    with zipfile.ZipFile(argv[1], "w", compression=zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, path in entries:
            info = zipfile.ZipInfo(name, when)
            info.create_system = 3  # Unix, so that unzip sets the mode
            info.compress_type = zipfile.ZIP_DEFLATED
            if name.endswith("/"):
                info.external_attr = 0o40755 << 16
                z.writestr(info, b"")
                continue
            runnable = os.stat(path).st_mode & 0o111
            info.external_attr = (0o100755 if runnable else 0o100644) << 16
            with open(path, "rb") as f:
                z.writestr(info, f.read())


if __name__ == "__main__":
    main(sys.argv)
