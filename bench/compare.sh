#!/usr/bin/env bash
# Builds what the benchmarks need (Release, into build-bench and
# build-bench-20k beside the sources) and prints:
#   - the Google Benchmark of CreateMask (ns per sample) and CreateFile;
#   - whole sweeps side by side with the floors, 1 2 3 1 2 3 ..., in 8 cells:
#     71 tables (the default sweep) and 20,000 (1..20000 Hz), each in a fresh
#     directory and over an earlier run, each on tmpfs (/dev/shm) and on the
#     build directory's disk. For each cell the median of the per-round
#     ratios tonetab / whole-table floor and tonetab / plain floor, with
#     their quartiles.
# Usage: bench/compare.sh [ROUNDS_71 [ROUNDS_20K]]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-41}
rounds20k=${2:-11}

cmake -S "$src" -B "$src/build-bench" -DCMAKE_BUILD_TYPE=Release -DTONETAB_TESTS=OFF -DTONETAB_BENCH=ON >/dev/null
cmake --build "$src/build-bench" -j >/dev/null
cmake -S "$src" -B "$src/build-bench-20k" -DCMAKE_BUILD_TYPE=Release -DTONETAB_TESTS=OFF \
  -DTONETAB_BEG_FREQ=1 -DTONETAB_END_FREQ=20000 >/dev/null 2>&1
cmake --build "$src/build-bench-20k" -j >/dev/null

bin=$src/build-bench/bench
"$bin/tonetab_bench"
echo

tmpfs=$(mktemp -d /dev/shm/tonetab-compare-XXXXXX)
disk=$(mktemp -d "$src/build-bench/compare-XXXXXX")
trap 'rm -rf "$tmpfs" "$disk"' EXIT
for where in tmpfs disk; do
  base=${!where}
  for sweep in 71 20000; do
    if [ "$sweep" = 71 ]; then
      range="1480 1550 1"; tool=$src/build-bench/tonetab; n=$rounds
    else
      range="1 20000 1"; tool=$src/build-bench-20k/tonetab; n=$rounds20k
    fi
    for state in fresh over; do
      flag=""; [ "$state" = fresh ] && flag=--fresh
      rm -rf "$base"/{plain,whole,tool}; mkdir -p "$base"/{plain,whole,tool}
      echo "$where, $sweep tables, $state ($n rounds): plain floor, whole-table floor, tonetab"
      # shellcheck disable=SC2086
      "$bin/tonetab_abrun" $flag "$n" -- "$base/plain" "$bin/tonetab_floor_syscalls" $range \
        -- "$base/whole" "$bin/tonetab_floor_whole" $range -- "$base/tool" "$tool"
    done
  done
done
