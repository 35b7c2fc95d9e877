#!/usr/bin/env bash
# Prints the game's version: the one in CMakeLists.txt's project(), which every artefact carries.
set -euo pipefail
sed -n 's/^project(zorp VERSION \([0-9][0-9.]*\).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../CMakeLists.txt"
