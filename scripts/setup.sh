#!/usr/bin/env bash
# Installs what building, playing and testing need, skipping whatever is already there.
# Usage: scripts/setup.sh [play|package|test|web|windows|release|fuzz]   (package adds the
# packaging tools; test adds those and the test and benchmark tools, the Windows build's and the
# fuzz targets' too; web is what the browser build and its tests need instead; windows what the
# Windows cross-build needs; release what a release needs beyond the builds' own, and the check
# that two agree; fuzz what scripts/fuzz.sh needs)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-test}

say() { printf '[setup] %s\n' "$*"; }
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

play_pkgs=(build-essential cmake patch pkg-config libx11-dev libxrandr-dev libxi-dev libxcursor-dev
           libxinerama-dev libgl-dev libpulse0 dpkg-dev libgl1-mesa-dri libglx-mesa0)
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-apps x11-utils
           pulseaudio pulseaudio-utils sox libsox-fmt-mp3 lame imagemagick fonts-dejavu-core python3
           appstream desktop-file-utils lintian clang clang-format)
# glm: the math benchmark's point of comparison, needed by nothing else.
test_pkgs+=(libglm-dev)
# CPack's Debian generator finds the executables to hand to dpkg-shlibdeps with file.
package_pkgs=(file)

# patch: scripts/build-raylib.sh applies patches/raylib for every platform.
web_pkgs=(cmake make python3 patch emscripten chromium)
# The Windows cross-build (dpkg-dev unpacks raylib's source); its tests run it under Wine and
# cross-build googletest from its source.
windows_pkgs=(cmake make python3 patch dpkg-dev g++-mingw-w64-x86-64-posix)
windows_test_pkgs=(wine64 googletest)
# The source tarball comes from git; diffoscope shows where two builds differ.
release_pkgs=(git diffoscope-minimal)
# The fuzz targets and their raylib (libclang-rt-dev: Clang's sanitizer and libFuzzer runtimes,
# which clang only recommends).
fuzz_pkgs=(cmake make dpkg-dev patch clang libclang-rt-dev)

pkgs=("${play_pkgs[@]}")
[ "$mode" = package ] && pkgs+=("${package_pkgs[@]}")
[ "$mode" = test ] && pkgs+=("${package_pkgs[@]}" "${test_pkgs[@]}")
[ "$mode" = web ] && pkgs=("${web_pkgs[@]}")
[ "$mode" = test ] && pkgs+=("${windows_pkgs[@]}" "${windows_test_pkgs[@]}")
[ "$mode" = windows ] && pkgs=("${windows_pkgs[@]}")
[ "$mode" = release ] && pkgs=("${release_pkgs[@]}")
[ "$mode" = test ] && pkgs+=("${fuzz_pkgs[@]}")
[ "$mode" = fuzz ] && pkgs=("${fuzz_pkgs[@]}")

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  say "system packages already installed"
fi

case "$mode" in web | windows | release | fuzz) ;; *) bash "$here/scripts/install-raylib.sh" ;; esac
