#!/usr/bin/env bash
# Builds what the benchmarks need (Release, into build-bench and
# build-bench-20k beside the sources) and prints:
#   - the Google Benchmark of CreateMask (ns per sample) and CreateFile;
#   - whole sweeps side by side with the I/O floor, A B A B ..., the median
#     of the ratios tonetab/floor: 40 default sweeps (1480..1550 Hz), and
#     sweeps of 20,000 frequencies (1..20000 Hz, a build with those settings).
# Usage: bench/compare.sh [ROUNDS_DEFAULT [ROUNDS_20K]]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-40}
rounds20k=${2:-11}

cmake -S "$src" -B "$src/build-bench" -DCMAKE_BUILD_TYPE=Release -DTONETAB_TESTS=OFF -DTONETAB_BENCH=ON >/dev/null
cmake --build "$src/build-bench" -j >/dev/null
cmake -S "$src" -B "$src/build-bench-20k" -DCMAKE_BUILD_TYPE=Release -DTONETAB_TESTS=OFF \
  -DTONETAB_BEG_FREQ=1 -DTONETAB_END_FREQ=20000 >/dev/null 2>&1
cmake --build "$src/build-bench-20k" -j >/dev/null

bin=$src/build-bench/bench
work=$(mktemp -d /tmp/tonetab-compare-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/floor" "$work/tonetab" "$work/floor20k" "$work/tonetab20k"

"$bin/tonetab_bench"
echo
echo "default sweep, A = floor, B = tonetab, $rounds rounds:"
"$bin/tonetab_abrun" "$rounds" "$work/floor" "$work/tonetab" -- \
  "$bin/tonetab_floor" 1480 1550 1 -- "$src/build-bench/tonetab"
echo "20,000 frequencies, A = floor, B = tonetab, $rounds20k rounds:"
"$bin/tonetab_abrun" "$rounds20k" "$work/floor20k" "$work/tonetab20k" -- \
  "$bin/tonetab_floor" 1 20000 1 -- "$src/build-bench-20k/tonetab"
