#!/usr/bin/env bash
# Builds the game's Debian package into build/: a Release build, laid out by CMake's install
# rules and packed by CPack's DEB generator, its dependencies found by dpkg-shlibdeps.
# Install it with: sudo apt install ./build/zorp_*.deb
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

bash scripts/setup.sh package
echo "[package] building the game (Release) in build/package"
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DZORP_TESTS=OFF -DZORP_BENCH=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build/package -j"$(nproc)"
echo "[package] packing the .deb"
rm -f build/zorp_*.deb build/package/zorp_*.deb
(cd build/package && cpack -G DEB >/dev/null)
mv build/package/zorp_*.deb build/
deb=$(ls build/zorp_*.deb)
echo "[package] wrote $deb; install it with: sudo apt install ./$deb"
