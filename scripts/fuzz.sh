#!/usr/bin/env bash
# Builds the progress-file reader's libFuzzer target with clang and runs it.
#   scripts/fuzz.sh [RUNS]     (default 200000 inputs)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-200000}"
out=build/fuzz
mkdir -p "$out" "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. \
  core/GlobalDataCodec.cpp tests/fuzz/GlobalDataCodecFuzz.cpp -o "$out/globaldata_fuzz"
cp -n tests/fuzz/corpus/* "$out/corpus/" 2>/dev/null || true
"$out/globaldata_fuzz" -runs="$runs" -max_len=70000 -rss_limit_mb=512 -print_final_stats=1 \
  "$out/corpus"
