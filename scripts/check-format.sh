#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says; names those that are
# not. To format them: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "[format] not a git checkout: nothing to check against"; exit 0
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if clang-format --dry-run -Werror "${files[@]}" 2>/dev/null; then
  echo "[format] ${#files[@]} C++ files formatted as .clang-format says"
else
  echo "[format] these files differ from .clang-format (clang-format -i FILE formats them):" >&2
  for f in "${files[@]}"; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "  $f" >&2
  done
  exit 1
fi
