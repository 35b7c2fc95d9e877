#!/usr/bin/env bash
# Provides raylib 6+ to CMake: the distribution's -dev package when it is new enough,
# otherwise the distribution's source package built with the X11-only RGFW backend into .deps/raylib.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix="$here/.deps/raylib"
say() { printf '[raylib] %s\n' "$*"; }
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

if [ -f "$prefix/lib/cmake/raylib/raylib-config.cmake" ] \
   && diff -rq "$here/patches/raylib" "$prefix/share/doc/raylib/patches" >/dev/null 2>&1; then
  say "already built in .deps/raylib"; exit 0
fi

# A distribution package of version 6 or later needs no build at all.
ver=$(apt-cache policy libraylib-dev 2>/dev/null | awk '/Candidate:/ {print $2}')
if [ -n "$ver" ] && [ "$ver" != "(none)" ] && dpkg --compare-versions "$ver" ge 6; then
  if ! dpkg-query -W -f='${Status}' libraylib-dev 2>/dev/null | grep -q 'install ok installed'; then
    say "installing libraylib-dev $ver"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq libraylib-dev >/dev/null
  fi
  say "using the distribution's libraylib-dev $ver"; exit 0
fi

# Otherwise build the distribution's source package.
say "building raylib (RGFW backend, static)"
bash "$here/scripts/build-raylib.sh" "$prefix" -DPLATFORM=RGFW
say "installed into .deps/raylib"
