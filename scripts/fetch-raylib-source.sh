#!/usr/bin/env bash
# Fetches and unpacks the distribution's raylib source package (suite sid) into <dir>/srctree,
# through a private apt state in <dir>, leaving the system's own apt configuration untouched.
# Usage: scripts/fetch-raylib-source.sh <dir>   (the folder is emptied first)
set -euo pipefail
work=${1:?usage: fetch-raylib-source.sh <dir>}
say() { printf '[raylib] %s\n' "$*"; }

uri=$(grep -hE '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' | grep -v security | head -n1 || true)
if [ -z "$uri" ]; then
  uri=$(grep -hE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
        | awk '{for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) {print $i; exit}}' | grep -v security | head -n1 || true)
fi
[ -n "$uri" ] || { echo "[raylib] no apt source found to derive the source package location" >&2; exit 1; }

rm -rf "$work"; mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/src"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri sid main" > "$work/sources.list"
opts=(-o Dir::Etc::sourcelist="$work/sources.list" -o Dir::Etc::sourceparts=/dev/null
      -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache")
say "fetching the raylib source package (suite sid)"
apt-get "${opts[@]}" update -qq
(cd "$work/src" && apt-get "${opts[@]}" source -qq --download-only raylib >/dev/null \
   && dpkg-source -x --no-copy --skip-patches ./*.dsc "$work/srctree" >/dev/null)
rm -rf "$work/src" "$work/lists" "$work/cache" "$work/sources.list"
