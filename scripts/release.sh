#!/usr/bin/env bash
# Makes a release of the checked-out commit in build/release/: the Debian package, the Windows
# zip, the web zip (index.html at its root, for a static host or a game portal), the source
# tarball (git archive) and SHA256SUMS over them. The same commit gives the same bytes in any
# folder at any time; scripts/check-reproducible.sh checks that.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
say() { printf '[release] %s\n' "$*"; }
fail() { printf '[release] %s\n' "$*" >&2; exit 1; }

bash scripts/setup.sh release
[ -e .git ] || fail "a release is made from a git checkout of the commit to release"
# What the builds read is the working tree: it must be the commit the tarball holds.
if [ -n "$(git status --porcelain)" ]; then
  git status --short >&2
  fail "the working tree differs from its commit: commit or remove the changes first"
fi
. scripts/source-date-epoch.sh
version=$(bash scripts/version.sh)
[ -n "$version" ] || fail "no project version found in CMakeLists.txt"
when=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T')
say "ZORP! $version from commit $(git rev-parse --short HEAD) of $when UTC"

out=build/release
rm -rf "$out"
mkdir -p "$out"
# The zips carry the commit's time: made afresh, so that no earlier commit's time stays in them.
rm -f build/windows/zorp-*-windows-x64.zip build/web-cmake/zorp-*-web.zip
bash scripts/package.sh
bash scripts/windows.sh
bash scripts/web.sh
cp "build/zorp_${version}_$(dpkg --print-architecture).deb" \
   "build/windows/zorp-$version-windows-x64.zip" "build/web-cmake/zorp-$version-web.zip" "$out/"
# git archive stamps its entries with the commit's time; gzip -n leaves its own out. The modes and
# line ends are pinned against the builder's git settings (tar.umask, core.autocrlf).
git -c tar.umask=0022 -c core.autocrlf=false archive --format=tar --prefix="zorp-$version/" HEAD \
  | gzip -9n >"$out/zorp-$version.tar.gz"

cd "$out"
sha256sum zorp* >SHA256SUMS
sha256sum --quiet -c SHA256SUMS
say "wrote $out:"
ls -l --time-style=+ . | awk 'NR > 1 { printf "[release]   %10d  %s\n", $5, $NF }'
