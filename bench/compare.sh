#!/usr/bin/env bash
# Builds what the benchmarks need (Release, into build-bench and
# build-bench-20k beside the sources) and prints:
#   - the Google Benchmark of CreateMask (ns per sample) and CreateFile;
#   - whole sweeps side by side with the floors, 1 2 3 4 5 1 2 3 4 5 ..., in 8
#     cells: 71 tables (the default sweep) and 20,000 (1..20000 Hz), each in
#     a fresh directory and over an earlier run, each on tmpfs (/dev/shm) and
#     on the build directory's disk (or in the directory DISK names: another
#     file system, such as a loop-mounted image). For each cell the median of the
#     per-round ratios of tonetab (durable, as built by default) to the plain
#     floor, the whole-table floor, the durable floor (with the method the
#     cell's file system takes) and tonetab built with TONETAB_DURABLE=OFF
#     (what durability costs), with their quartiles.
#     WHERE=disk (or tmpfs) takes only those cells.
# Usage: [JOBS=n] [DISK=dir] [WHERE=tmpfs|disk] bench/compare.sh [ROUNDS_71 [ROUNDS_20K]]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-41}
rounds20k=${2:-11}

jobs=${JOBS:-$(nproc)}

# The benchmarks and the tool (durable, as by default); the tool with 20,000
# tables; both again with TONETAB_DURABLE=OFF.
build() {
  local dir=$1; shift
  cmake -S "$src" -B "$src/$dir" -DCMAKE_BUILD_TYPE=Release -DTONETAB_TESTS=OFF "$@" >/dev/null
  cmake --build "$src/$dir" -j "$jobs" >/dev/null
}
build build-bench -DTONETAB_BENCH=ON
build build-bench-20k -DTONETAB_BEG_FREQ=1 -DTONETAB_END_FREQ=20000
build build-bench-fast -DTONETAB_DURABLE=OFF
build build-bench-fast-20k -DTONETAB_DURABLE=OFF -DTONETAB_BEG_FREQ=1 -DTONETAB_END_FREQ=20000

# The durable floor's method for the file system holding a directory: as the
# tool chooses it (src/platform/PlatformPosixSync.cpp).
method_of() {
  case "$(stat -f -c %T "$1")" in
    tmpfs|ramfs) echo none ;;
    xfs) echo commit ;;
    ext2/ext3|ext4)
      local dev
      dev=$(basename "$(readlink "/sys/dev/block/$(stat -c '%Hd:%Ld' "$1")")")
      if grep -q '^[0-9]' "/sys/fs/ext4/$dev/journal_task" 2>/dev/null; then echo full; else echo each; fi ;;
    *) echo each ;;
  esac
}

bin=$src/build-bench/bench
"$bin/tonetab_bench"
echo

tmpfs=$(mktemp -d /dev/shm/tonetab-compare-XXXXXX)
disk=$(mktemp -d "${DISK:-$src/build-bench}/compare-XXXXXX")
trap 'rm -rf "$tmpfs" "$disk"' EXIT
for where in ${WHERE:-tmpfs disk}; do
  base=${!where}
  for sweep in 71 20000; do
    if [ "$sweep" = 71 ]; then
      range="1480 1550 1"; tool=$src/build-bench/tonetab; fast=$src/build-bench-fast/tonetab; n=$rounds
    else
      range="1 20000 1"; tool=$src/build-bench-20k/tonetab; fast=$src/build-bench-fast-20k/tonetab; n=$rounds20k
    fi
    method=$(method_of "$base")
    for state in fresh over; do
      flag=""; [ "$state" = fresh ] && flag=--fresh
      rm -rf "$base"/{plain,whole,durable,fast,tool}; mkdir -p "$base"/{plain,whole,durable,fast,tool}
      echo "$where, $sweep tables, $state ($n rounds): plain floor, whole-table floor, durable floor ($method)," \
        "tonetab without durability, tonetab"
      # shellcheck disable=SC2086
      "$bin/tonetab_abrun" $flag "$n" -- "$base/plain" "$bin/tonetab_floor_syscalls" $range \
        -- "$base/whole" "$bin/tonetab_floor_whole" $range -- "$base/durable" "$bin/tonetab_floor_durable" $range $method \
        -- "$base/fast" "$fast" -- "$base/tool" "$tool"
    done
  done
done
