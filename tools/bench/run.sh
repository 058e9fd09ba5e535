#!/usr/bin/env bash
# Builds the benchmarks (gcc, Release, no sanitizers), runs every one of
# them and prints the tables of BENCHMARKS.md. Extra arguments go to the
# benchmark program (e.g. --benchmark_filter=Survey).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
cmake --preset bench >/dev/null
cmake --build --preset bench --target vossimer-bench -j8 >/dev/null
out="${VOSSIMER_BENCH_OUT:-$root/build/bench/benchmarks.json}"
build/bench/tools/bench/vossimer-bench --benchmark_out="$out" --benchmark_out_format=json "$@" >&2
echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
python3 tools/bench/summarize.py "$out"
