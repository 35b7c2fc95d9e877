#!/usr/bin/env bash
# Builds raylib from the distribution's source package and installs it, with its licence, into
# <prefix>: static, Release, no examples. The arguments after <prefix> are the platform's own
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
# Our fixes to raylib's bundled parsers (each patch's header says what and why), on every platform.
for p in "$here"/patches/raylib/*.patch; do
  patch -p1 -d "$work/srctree" --forward --quiet <"$p"
done
"${configure[@]}" -S "$work/srctree" -B "$work/build" -DBUILD_SHARED_LIBS=OFF -DBUILD_EXAMPLES=OFF \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
cmake --build "$work/build" -j"$(nproc)" >/dev/null
cmake --install "$work/build" >/dev/null
# Shipped beside the game where raylib is linked into it (the Windows zip).
install -D -m 644 "$work/srctree/LICENSE" "$prefix/share/doc/raylib/LICENSE"
rm -rf "$work"
