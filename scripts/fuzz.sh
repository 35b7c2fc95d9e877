#!/usr/bin/env bash
# Fuzzes every file the game reads: builds the libFuzzer targets (Clang, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build/fuzz against a raylib built once with the same
# instrumentation into .deps/raylib-fuzz, then runs each target for SECONDS (default 30) over
# its seed corpus, as many at once as there are cores. New inputs go to build/fuzz/corpus/<kind>,
# findings to build/fuzz/findings/<kind>/; a finding ends its target's run, and the script then
# fails.
# Usage: scripts/fuzz.sh [SECONDS] [KIND...]   (KIND: wav mp3 png font; all by default)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
seconds=${1:-30}
shift || true
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(wav mp3 png font)
say() { printf '[fuzz] %s\n' "$*"; }
bash scripts/setup.sh fuzz
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1"

# raylib's parsers, instrumented like the targets. Only what they reach is built: no 3D models,
# none of the audio formats the game never loads, and the Memory platform (no window system).
# NDEBUG as in the Release build the game ships: the bundled parsers' debugging asserts are not
# what the player runs (the sanitizers still see every bad read or write).
# Built again when the patch series or these flags change, so the targets always test the
# parsers the game ships.
prefix="$here/.deps/raylib-fuzz"
rlflags="$flags -fsanitize=fuzzer-no-link -w -DNDEBUG -DSUPPORT_MODULE_RMODELS=0"
rlflags+=" -DSUPPORT_FILEFORMAT_OGG=0"
rlflags+=" -DSUPPORT_FILEFORMAT_FLAC=0 -DSUPPORT_FILEFORMAT_XM=0 -DSUPPORT_FILEFORMAT_MOD=0"
rlflags+=" -DSUPPORT_FILEFORMAT_QOA=0"
stamp=$( (cat patches/raylib/*.patch; echo "$rlflags") | sha256sum | cut -d' ' -f1)
if [ "$(cat "$prefix/build.sha256" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$prefix"
  say "building raylib with the fuzzing instrumentation into .deps/raylib-fuzz"
  start=$SECONDS
  CC=clang bash scripts/build-raylib.sh "$prefix" -DPLATFORM=Memory \
    -DCMAKE_C_FLAGS="$rlflags" -DCMAKE_C_FLAGS_RELEASE=
  echo "$stamp" >"$prefix/build.sha256"
  say "raylib built in $((SECONDS - start)) s"
fi

cmake -S tests/fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
      -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target "${kinds[@]/#/fuzz_}"

# One kind: its corpus replayed, then fuzzed, with limits that flag a big allocation or a long
# stall from a small file. Its log is build/fuzz/<kind>.log.
fuzz_kind() {
  local kind=$1 corpus="build/fuzz/corpus/$1" findings="build/fuzz/findings/$1"
  mkdir -p "$corpus" "$findings"
  if "build/fuzz/fuzz_$kind" "$corpus" "tests/fuzz/corpus/$kind" -max_total_time="$seconds" \
       -malloc_limit_mb=256 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
       -artifact_prefix="$findings/" >"build/fuzz/$kind.log" 2>&1; then
    say "$kind: $(grep -E '^#[0-9]+.*DONE' "build/fuzz/$kind.log" | tail -n 1)"
  else
    tail -n 60 "build/fuzz/$kind.log" >&2
    say "$kind: a finding, see $findings/"
    return 1
  fi
}

# As many kinds at once as there are cores.
say "fuzzing ${kinds[*]} for $seconds s each"
failed=0
running=0
for kind in "${kinds[@]}"; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_kind "$kind" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
