#!/usr/bin/env bash
# The level checker's solver and the plain Python breadth-first search on the same five
# boards (bench/plain_boards.json), one after the other, and the ratio of their states per
# second. Needs a release build: cmake --preset release && cmake --build build/release --target bench_levelcheck
set -euo pipefail
cd "$(dirname "$0")/.."
bench=${1:-build/release/bench/bench_levelcheck}
cpp=$("$bench" --benchmark_filter='BM_PlainBoards/1' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json)
python3 bench/reference_bfs.py | tee /tmp/roostmere_reference_bfs.txt
py_rate=$(awk '/^all:/ {gsub(",", "", $6); print $6}' /tmp/roostmere_reference_bfs.txt)
python3 - "$py_rate" <<PY
import json, sys
runs = json.loads('''$cpp''')["benchmarks"]
median = next(b for b in runs if b.get("aggregate_name") == "median")
rate = median["states/s"]
print(f"solver (one thread, median of 5): {rate:,.0f} states/s, {median['label']}")
print(f"ratio: {rate / float(sys.argv[1]):.1f} x the Python reference")
PY
