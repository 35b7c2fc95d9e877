# Sourced by the build scripts once $here is set: every time stamp in what they make (the
# package's and the zips' entries) is the commit's, not the clock's, so that the same commit
# builds the same bytes. A SOURCE_DATE_EPOCH from the caller stays. Outside a git checkout it is
# the time of CMakeLists.txt, which the release's source tarball stamps with the commit's time.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if [ -e "$here/.git" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$here" log -1 --format=%ct 2>/dev/null || true)
  else
    SOURCE_DATE_EPOCH=$(stat -c %Y "$here/CMakeLists.txt")
  fi
fi
if [ -n "$SOURCE_DATE_EPOCH" ]; then export SOURCE_DATE_EPOCH; else unset SOURCE_DATE_EPOCH; fi
