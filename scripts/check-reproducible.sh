#!/usr/bin/env bash
# Checks that the same commit builds the same bytes.
# Usage: scripts/check-reproducible.sh [--quick | --reuse-deps]
#   (none)        clones the checked-out commit twice under build/reproducible/, into folders of
#                 different names and lengths, and runs scripts/release.sh in each, one after
#                 the other (so at different times), the second with another time zone and
#                 umask; each builds raylib from the distribution's source too. Then every file
#                 of the two build/release/ folders must agree byte for byte. Run by hand.
#   --reuse-deps  the same, with this tree's .deps (raylib) copied into both clones instead.
#   --quick       the Debian package built a second time, from this tree in another build
#                 folder, must agree with scripts/package.sh's (the test command runs this).
# What differs is shown with diffoscope where it is installed, with cmp otherwise.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
mode=${1:-full}
say() { printf '[reproducible] %s\n' "$*"; }

# logged <log> <command...>: runs the command into the log, showing the log's end if it fails.
logged() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { tail -n 40 "$log" >&2; say "failed: $* (log: $log)"; return 1; }
}

# compare <file> <file>...: pairs of files that must be the same; says how they differ.
compare() {
  local differ=0
  while [ $# -gt 0 ]; do
    if cmp -s "$1" "$2"; then
      say "same: $(basename "$1") ($(stat -c %s "$1") bytes)"
    else
      differ=1
      say "DIFFERENT: $1 and $2"
      if command -v diffoscope >/dev/null; then
        diffoscope --no-progress "$1" "$2" | head -n 200 || true
      else
        cmp "$1" "$2" || true
      fi
    fi
    shift 2
  done
  return $differ
}

if [ "$mode" = --quick ]; then
  mkdir -p build/reproducible-quick
  logged build/reproducible-quick/first.log bash scripts/package.sh
  # Another folder name of another length, built later: neither may reach the package.
  logged build/reproducible-quick/second.log \
    bash scripts/package.sh build/reproducible-quick/second-package-folder
  first=$(ls build/zorp_*.deb)
  compare "$first" "build/reproducible-quick/second-package-folder/$(basename "$first")"
  exit
fi
case "$mode" in
  full | --reuse-deps) ;;
  *) echo "usage: $0 [--quick | --reuse-deps]" >&2; exit 2 ;;
esac

bash scripts/setup.sh release
[ -n "$(git status --porcelain)" ] && say "note: only the commit is checked, not uncommitted changes"
commit=$(git rev-parse HEAD)
work=build/reproducible
rm -rf "$work"
mkdir -p "$work"
one="$work/a"
two="$work/second-clone-in-a-longer-folder"
# release <folder>: clones the commit there and makes its release, logged beside it.
release() {
  git clone --quiet --no-checkout "$here" "$1"
  git -C "$1" checkout --quiet --detach "$commit"
  if [ "$mode" = --reuse-deps ] && [ -d .deps ]; then cp -a .deps "$1/"; fi
  say "building the release in $1"
  local start=$SECONDS
  logged "$1.log" bash "$1/scripts/release.sh"
  say "  took $((SECONDS - start)) s"
}
release "$one"
# Another time zone and umask too: neither may reach the files either.
(umask 0027 && export TZ=Pacific/Auckland && release "$two")

pairs=()
for f in "$one"/build/release/*; do pairs+=("$f" "$two/build/release/$(basename "$f")"); done
[ "$(ls "$one/build/release")" = "$(ls "$two/build/release")" ] || {
  say "the two releases hold different files"; exit 1; }
compare "${pairs[@]}"
say "the two releases agree byte for byte; removing the clones"
rm -rf "$one" "$two"
