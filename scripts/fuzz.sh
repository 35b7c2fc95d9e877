#!/usr/bin/env bash
# Fuzzes every file the game reads: builds the libFuzzer targets (Clang, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build/fuzz against a raylib built once with the same
# instrumentation into .deps/raylib-fuzz, then runs each target for SECONDS (default 30) over
# its seed corpus. New inputs go to build/fuzz/corpus/<kind>, findings to
# build/fuzz/findings/<kind>/; the first finding stops the run with an error.
# Usage: scripts/fuzz.sh [SECONDS] [KIND...]   (KIND: wav mp3 png font; all by default)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
seconds=${1:-30}
shift || true
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(wav mp3 png font)
say() { printf '[fuzz] %s\n' "$*"; }
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1"

# raylib's parsers, instrumented like the targets. Only what they reach is built: no 3D models,
# none of the audio formats the game never loads, and the Memory platform (no window system).
# Built again when the patch series changes, so the targets always test the patched parsers.
prefix="$here/.deps/raylib-fuzz"
stamp=$(cat patches/raylib/*.patch | sha256sum | cut -d' ' -f1)
if [ ! -f "$prefix/lib/cmake/raylib/raylib-config.cmake" ] \
   || [ "$(cat "$prefix/patches.sha256" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$prefix"
  say "building raylib with the fuzzing instrumentation into .deps/raylib-fuzz"
  off="-DSUPPORT_MODULE_RMODELS=0 -DSUPPORT_FILEFORMAT_OGG=0 -DSUPPORT_FILEFORMAT_FLAC=0"
  off+=" -DSUPPORT_FILEFORMAT_XM=0 -DSUPPORT_FILEFORMAT_MOD=0 -DSUPPORT_FILEFORMAT_QOA=0"
  CC=clang bash scripts/build-raylib.sh "$prefix" -DPLATFORM=Memory \
    -DCMAKE_C_FLAGS="$flags -fsanitize=fuzzer-no-link -w $off" -DCMAKE_C_FLAGS_RELEASE=
  echo "$stamp" >"$prefix/patches.sha256"
fi

cmake -S tests/fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
      -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target "${kinds[@]/#/fuzz_}"

# Limits that flag a big allocation or a long stall from a small file.
for kind in "${kinds[@]}"; do
  corpus="build/fuzz/corpus/$kind"
  findings="build/fuzz/findings/$kind"
  mkdir -p "$corpus" "$findings"
  say "$kind: $seconds s"
  "build/fuzz/fuzz_$kind" "$corpus" "tests/fuzz/corpus/$kind" -max_total_time="$seconds" \
    -malloc_limit_mb=256 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" 2>"build/fuzz/$kind.log" \
    || { tail -n 60 "build/fuzz/$kind.log" >&2; say "$kind: a finding, see $findings/"; exit 1; }
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|cov: ' "build/fuzz/$kind.log" | tail -n 3
done
