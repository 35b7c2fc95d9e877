#!/usr/bin/env bash
# Builds the game's Debian package into build/: a Release build, laid out by CMake's install
# rules and packed by CPack's DEB generator, its dependencies found by dpkg-shlibdeps.
# Install it with: sudo apt install ./build/zorp_*.deb
# Usage: scripts/package.sh [folder]   (given a build folder other than build/package, it builds
# there and leaves the package there: the reproducibility check builds a second one so)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
. scripts/source-date-epoch.sh

bash scripts/setup.sh package
dir=${1:-build/package}
echo "[package] building the game (Release) in $dir"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DZORP_TESTS=OFF -DZORP_BENCH=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$dir" -j"$(nproc)"
echo "[package] packing the .deb"
rm -f "$dir"/zorp_*.deb
# CPack stamps every file, folder and archive member with SOURCE_DATE_EPOCH when it is set. The
# folders it makes follow the umask, whatever CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS says:
# under 022 they are 755 for every builder.
(cd "$dir" && umask 022 && cpack -G DEB >/dev/null)
out=$dir
if [ "$dir" = build/package ]; then
  out=build
  rm -f build/zorp_*.deb
  mv build/package/zorp_*.deb build/
fi
deb=$(ls "$out"/zorp_*.deb)
echo "[package] wrote $deb; install it with: sudo apt install ./$deb"
