#!/usr/bin/env bash
# Prints the game's version: the one in CMakeLists.txt's project(), which every artefact carries.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")/..
sed -n 's/^project(zorp VERSION \([0-9][0-9.]*\).*/\1/p' "$here/CMakeLists.txt"
