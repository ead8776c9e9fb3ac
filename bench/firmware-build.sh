#!/usr/bin/env bash
# Times a firmware build that takes its tables from tonetab_add_tables():
# configure, first build, a build with nothing changed, for 1 and for 5
# sets, with the given parallelism (default 2).
#   bench/firmware-build.sh [jobs] [generator]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-2}
gen=${2:-Unix Makefiles}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
for sets in 1 5; do
  dir="$work/fw$sets"
  mkdir -p "$dir/src"
  {
    echo 'cmake_minimum_required(VERSION 3.21)'
    echo 'project(firmware C)'
    echo "add_subdirectory(\"$src\" tonetab)"
    for i in $(seq 1 "$sets"); do
      echo "tonetab_add_tables(tones$i FORMAT c BEG_FREQ $((1000 + 100 * i)) END_FREQ $((1070 + 100 * i)) LABEL \"t${i}_@FREQ@:\")"
    done
    echo 'add_executable(firmware main.c)'
    echo -n 'target_link_libraries(firmware PRIVATE'
    for i in $(seq 1 "$sets"); do echo -n " tones$i"; done
    echo ')'
  } > "$dir/src/CMakeLists.txt"
  echo "#include \"1100.h\"
int main(void) { return t1_1100[0] == 0; }" > "$dir/src/main.c"
  t0=$(now)
  cmake -S "$dir/src" -B "$dir/build" -G "$gen" > /dev/null
  t1=$(now)
  cmake --build "$dir/build" -j "$jobs" > /dev/null
  t2=$(now)
  cmake --build "$dir/build" -j "$jobs" > /dev/null
  t3=$(now)
  printf '%d set(s) of 71 tables, -j%s: configure %.2f s, first build %.2f s, nothing changed %.2f s\n' \
    "$sets" "$jobs" "$(echo "$t1 - $t0" | bc)" "$(echo "$t2 - $t1" | bc)" "$(echo "$t3 - $t2" | bc)"
done
