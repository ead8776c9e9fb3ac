#!/usr/bin/env bash
# What tonetab_add_tables() adds to a firmware build, side by side with a
# script baseline. One firmware (C and GNU as, three sets of 201 + 71 + 71
# tables, GNU as form) is configured and built from scratch in four ways:
#   none      the firmware without tables (the reference);
#   script    its tables written by a 17-line Python script in
#             add_custom_command (the same number of files of the same form;
#             a stand-in for the work, not the tool's bytes);
#   fetched   tonetab by FetchContent, the generator built by the build;
#   installed tonetab by FetchContent, with an installed tonetab-generate of
#             the same version on the PATH (found on its own, nothing built).
# Printed: the median of RUNS runs of configure and of the first build, and
# what each adds to "none".
#   bench/firmware-build.sh [jobs (2)] [generator (Unix Makefiles)] [runs (3)]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-2}
gen=${2:-Unix Makefiles}
runs=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v python3 > /dev/null || { echo "python3 is needed for the script baseline" >&2; exit 1; }

# The installed generator, for the last way.
cmake -S "$src" -B "$work/tool" -G "$gen" -DTONETAB_TESTS=OFF > /dev/null
cmake --build "$work/tool" -j "$jobs" --target tonetab-generate > /dev/null
mkdir -p "$work/bin"
cp "$work/tool/tonetab-generate" "$work/bin/"

mkdir -p "$work/fw"
cat > "$work/fw/tables.py" <<'PY'
import math, os, sys
out, first, last, period = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
os.makedirs(out, exist_ok=True)
for f in range(first, last + 1):
    w = 2 * math.pi * f * period
    data = []
    for phase in (0.0, math.pi / 2):
        for byte in range(64):
            v = 0
            for k in range(byte * 8, byte * 8 + 8):
                v = (v << 1) | (math.sin(w * k + phase) >= 0)
            data.append(v)
    text = "tone_%d:\n" % f + "".join("\t.byte\t0x%02x\n" % b for b in data)
    path = os.path.join(out, "%d.s" % f)
    with open(path + ".tmp", "w") as file:
        file.write(text)
    os.replace(path + ".tmp", path)
PY
cat > "$work/fw/main.c" <<'EOF2'
#ifdef WITH_TABLES
extern const unsigned char tone_1000[], tone_1480[], tone_2000[];
int main(void) { return tone_1000[0] + tone_1480[0] + tone_2000[0]; }
#else
int main(void) { return 0; }
#endif
EOF2
cat > "$work/fw/tables.S" <<'EOF2'
	.section .rodata
	.global tone_1000, tone_1480, tone_2000
	.include "s1/1000.s"
	.include "s2/1480.s"
	.include "s3/2000.s"
	.section .note.GNU-stack,"",%progbits
EOF2
cat > "$work/fw/CMakeLists.txt" <<EOF2
cmake_minimum_required(VERSION 3.21)
project(firmware C ASM)
set(WAY "none" CACHE STRING "")
add_executable(firmware main.c \$<\$<NOT:\$<STREQUAL:\${WAY},none>>:tables.S>)
if(NOT WAY STREQUAL "none")
  target_compile_definitions(firmware PRIVATE WITH_TABLES=1)
endif()
if(WAY STREQUAL "script")
  find_program(PYTHON python3 REQUIRED)
  set(sets "s1 1000 1200 0.0001" "s2 1480 1550 0.0001" "s3 2000 2070 0.000125")
  foreach(s IN LISTS sets)
    separate_arguments(a UNIX_COMMAND "\${s}")
    list(GET a 0 name)
    list(GET a 1 first)
    list(GET a 2 last)
    list(GET a 3 period)
    set(files "")
    foreach(f RANGE \${first} \${last})
      list(APPEND files "\${CMAKE_BINARY_DIR}/t/\${name}/\${f}.s")
    endforeach()
    add_custom_command(OUTPUT \${files}
      COMMAND \${PYTHON} \${CMAKE_SOURCE_DIR}/tables.py \${CMAKE_BINARY_DIR}/t/\${name} \${first} \${last} \${period}
      DEPENDS \${CMAKE_SOURCE_DIR}/tables.py)
    add_custom_target(\${name}_tables DEPENDS \${files})
    add_dependencies(firmware \${name}_tables)
  endforeach()
  target_include_directories(firmware PRIVATE \${CMAKE_BINARY_DIR}/t)
  target_compile_options(firmware PRIVATE -Wa,-I\${CMAKE_BINARY_DIR}/t)
elseif(NOT WAY STREQUAL "none")
  include(FetchContent)
  FetchContent_Declare(tonetab GIT_REPOSITORY https://example.org/tonetab.git GIT_TAG main)
  FetchContent_MakeAvailable(tonetab)
  tonetab_add_tables(s1 FORMAT gas BEG_FREQ 1000 END_FREQ 1200 LABEL "tone_@FREQ@:")
  tonetab_add_tables(s2 FORMAT gas BEG_FREQ 1480 END_FREQ 1550 LABEL "tone_@FREQ@:")
  tonetab_add_tables(s3 FORMAT gas BEG_FREQ 2000 END_FREQ 2070 DISKRET 0.000125 LABEL "tone_@FREQ@:")
  target_link_libraries(firmware PRIVATE s1 s2 s3)
endif()
EOF2

now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
declare -A conf build
for way in none script fetched installed; do
  : > "$work/conf.$way"; : > "$work/build.$way"
  for run in $(seq 1 "$runs"); do
    dir="$work/b-$way-$run"
    path="$PATH"
    find=OFF
    if [ "$way" = installed ]; then path="$work/bin:$PATH"; find=ON; fi
    t0=$(now)
    PATH="$path" cmake -S "$work/fw" -B "$dir" -G "$gen" -DWAY="$way" -DTONETAB_FIND_GENERATOR=$find \
      -DFETCHCONTENT_SOURCE_DIR_TONETAB="$src" --no-warn-unused-cli > "$dir.log" 2>&1 || { cat "$dir.log"; exit 1; }
    t1=$(now)
    PATH="$path" cmake --build "$dir" -j "$jobs" >> "$dir.log" 2>&1 || { cat "$dir.log"; exit 1; }
    t2=$(now)
    echo "$t1 - $t0" | bc >> "$work/conf.$way"
    echo "$t2 - $t1" | bc >> "$work/build.$way"
  done
  conf[$way]=$(median < "$work/conf.$way")
  build[$way]=$(median < "$work/build.$way")
done
printf '%s, -j%s, median of %s runs; three sets, 343 tables\n' "$gen" "$jobs" "$runs"
printf '%-10s %10s %12s %14s %16s\n' way configure "first build" "added config" "added 1st build"
for way in none script fetched installed; do
  printf '%-10s %9.2fs %11.2fs %13.2fs %15.2fs\n' "$way" "${conf[$way]}" "${build[$way]}" \
    "$(echo "${conf[$way]} - ${conf[none]}" | bc)" "$(echo "${build[$way]} - ${build[none]}" | bc)"
done
