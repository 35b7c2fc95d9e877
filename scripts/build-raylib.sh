#!/usr/bin/env bash
# Builds raylib from the distribution's source package, with our fixes in patches/raylib, and
# installs it, with its licence and the fixes, into <prefix>: static, Release, no examples. The
# arguments after <prefix> are the platform's own
# CMake arguments; RAYLIB_CONFIGURE names the configure command when it is not plain cmake
# (the web build's "emcmake cmake"). The sources are fetched into <prefix>-src and removed after.
# Usage: scripts/build-raylib.sh <prefix> [cmake arguments...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=${1:?usage: build-raylib.sh <prefix> [cmake arguments...]}
shift
work="$prefix-src"
read -r -a configure <<<"${RAYLIB_CONFIGURE:-cmake}"

bash "$here/scripts/fetch-raylib-source.sh" "$work"
# Our fixes to raylib (each patch's header says what and why), on every platform.
for fix in "$here"/patches/raylib/*.patch; do
  patch -d "$work/srctree" -p1 --quiet --forward <"$fix"
done
"${configure[@]}" -S "$work/srctree" -B "$work/build" -DBUILD_SHARED_LIBS=OFF -DBUILD_EXAMPLES=OFF \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
cmake --build "$work/build" -j"$(nproc)" >/dev/null
cmake --install "$work/build" >/dev/null
# Shipped beside the game where raylib is linked into it (the Windows zip).
install -D -m 644 "$work/srctree/LICENSE" "$prefix/share/doc/raylib/LICENSE"
# The fixes built in, kept with it: the build scripts rebuild raylib when they change.
rm -rf "$prefix/share/doc/raylib/patches"
install -D -m 644 -t "$prefix/share/doc/raylib/patches" "$here"/patches/raylib/*.patch
rm -rf "$work"
