#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them, each under a 512 MB memory limit.
#   scripts/fuzz.sh [RUNS] [TARGET]   RUNS inputs per target (default 200000);
#                                     TARGET: progress, levels or all (default)
# progress: the progress-file reader, inputs up to 70,000 bytes (amplification needs room).
# levels:   the level-file loader, inputs up to 1 MB + 1 (the loader's own cap and past it),
#           seeded with the game's levels and a dictionary of their keys.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-200000}"
which="${2:-all}"
out=build/fuzz
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I.)
mkdir -p "$out"
# A failing input is kept here, not in the working tree.
limits=(-rss_limit_mb=512 -print_final_stats=1 -artifact_prefix="$out/")

if [[ "$which" == all || "$which" == progress ]]; then
  mkdir -p "$out/corpus"
  clang++ "${flags[@]}" core/GlobalDataCodec.cpp tests/fuzz/GlobalDataCodecFuzz.cpp \
    -o "$out/globaldata_fuzz"
  cp -n tests/fuzz/corpus/* "$out/corpus/" 2>/dev/null || true
  "$out/globaldata_fuzz" -runs="$runs" -max_len=70000 "${limits[@]}" "$out/corpus"
fi

if [[ "$which" == all || "$which" == levels ]]; then
  mkdir -p "$out/level-corpus"
  clang++ "${flags[@]}" play/LevelLoader.cpp play/BoardRules.cpp \
    play/BoardModel.cpp engine/io/RegularFile.cpp engine/io/FileFaults.cpp \
    engine/io/Excerpt.cpp engine/io/JsonDuplicateKeys.cpp \
    tests/fuzz/LevelLoaderFuzz.cpp \
    -o "$out/level_fuzz"
  cp -n tests/fuzz/levels/* assets/levels/*.json "$out/level-corpus/" 2>/dev/null || true
  "$out/level_fuzz" -runs="$runs" -max_len=1048577 "${limits[@]}" -dict=tests/fuzz/level.dict \
    "$out/level-corpus"
fi
