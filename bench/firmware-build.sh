#!/usr/bin/env bash
# What tonetab_add_tables() adds to a firmware build, side by side with a
# script baseline. One firmware (C and GNU as, three sets of 201 + 71 + 71
# tables, GNU as form) is configured and built from scratch in five ways:
#   none      the firmware without tables (the reference);
#   script    its tables written by a 24-line Python script in
#             add_custom_command, the same bytes as tonetab's (checked);
#   git       tonetab by FetchContent from a git repository (a local clone:
#             the clone is measured), the generator built while configuring;
#   git+path  the same, with an installed tonetab-generate of the same
#             version on the PATH (found on its own, nothing built);
#   package   find_package(tonetab) of an installed package.
# Printed: the median of RUNS runs of configure and of the first build, and
# what each adds to "none". Run it once per build tool.
#   bench/firmware-build.sh [jobs (2)] [generator (Unix Makefiles)] [runs (3)]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-2}
gen=${2:-Unix Makefiles}
runs=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v python3 > /dev/null || { echo "python3 is needed for the script baseline" >&2; exit 1; }

# The repository (the tree's committed HEAD), and the installed package
# whose generator the last two ways use.
git clone -q --bare "$src" "$work/repo.git"
cmake -S "$src" -B "$work/tool" -G "$gen" -DTONETAB_TESTS=OFF > /dev/null
cmake --build "$work/tool" -j "$jobs" --target tonetab-generate tonetab tonetab-response > /dev/null
cmake --install "$work/tool" --prefix "$work/prefix" > /dev/null
mkdir -p "$work/bin"
cp "$work/tool/tonetab-generate" "$work/bin/"

mkdir -p "$work/fw"
cat > "$work/fw/tables.py" <<'PY'
# GNU as tables as tonetab-generate --format gas writes them: a sample is 1
# where the sine (cosine) of 2 pi f t lies above 0.009, t the running sum
# of the period.
import math, os, sys
out, first, last, period = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
os.makedirs(out, exist_ok=True)
for f in range(first, last + 1):
    t, times = 0.0, []
    for k in range(512):
        times.append(t)
        t += float(period)
    data = []
    for wave in (math.sin, math.cos):
        for byte in range(64):
            v = 0
            for k in range(byte * 8, byte * 8 + 8):
                v = (v << 1) | (wave(2 * math.pi * f * times[k]) > 0.009)
            data.append(v)
    n = "tone_%d" % f
    text = "\t.global %s\n\t.type %s, %%object\n%s:/* sampling period %s us; 64 sine bytes, then 64 cosine " \
           "bytes, earliest sample in bit 7 */\n" % (n, n, n, ("%.6f" % (float(period) * 1e6)).rstrip("0").rstrip("."))
    text += "".join("\t.byte\t0x%02x\n" % b for b in data) + "\t.size %s, . - %s\n" % (n, n)
    with open(os.path.join(out, "%d.s" % f), "w") as file:
        file.write(text)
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
      list(APPEND files "\${CMAKE_BINARY_DIR}/tonetab/\${name}/\${f}.s")
    endforeach()
    add_custom_command(OUTPUT \${files}
      COMMAND \${PYTHON} \${CMAKE_SOURCE_DIR}/tables.py \${CMAKE_BINARY_DIR}/tonetab/\${name} \${first} \${last} \${period}
      DEPENDS \${CMAKE_SOURCE_DIR}/tables.py)
    add_custom_target(\${name}_tables DEPENDS \${files})
    add_dependencies(firmware \${name}_tables)
  endforeach()
  target_include_directories(firmware PRIVATE \${CMAKE_BINARY_DIR}/tonetab)
  target_compile_options(firmware PRIVATE -Wa,-I\${CMAKE_BINARY_DIR}/tonetab)
elseif(NOT WAY STREQUAL "none")
  if(WAY STREQUAL "package")
    find_package(tonetab 1.0 REQUIRED)
  else()
    include(FetchContent)
    FetchContent_Declare(tonetab GIT_REPOSITORY "file://$work/repo.git" GIT_TAG HEAD)
    FetchContent_MakeAvailable(tonetab)
  endif()
  tonetab_add_tables(s1 FORMAT gas BEG_FREQ 1000 END_FREQ 1200 LABEL "tone_@FREQ@:")
  tonetab_add_tables(s2 FORMAT gas BEG_FREQ 1480 END_FREQ 1550 LABEL "tone_@FREQ@:")
  tonetab_add_tables(s3 FORMAT gas BEG_FREQ 2000 END_FREQ 2070 DISKRET 0.000125 LABEL "tone_@FREQ@:")
  target_link_libraries(firmware PRIVATE s1 s2 s3)
endif()
EOF2

now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
declare -A conf build
ways="none script git git+path package"
for way in $ways; do
  : > "$work/conf.$way"; : > "$work/build.$way"
  for run in $(seq 1 "$runs"); do
    dir="$work/b-$way-$run"
    path="$PATH"
    find=OFF
    if [ "$way" = git+path ]; then path="$work/bin:$PATH"; find=ON; fi
    t0=$(now)
    PATH="$path" cmake -S "$work/fw" -B "$dir" -G "$gen" -DWAY="$way" -DTONETAB_FIND_GENERATOR=$find \
      -Dtonetab_DIR="$work/prefix/lib/cmake/tonetab" --no-warn-unused-cli > "$dir.log" 2>&1 || { cat "$dir.log"; exit 1; }
    t1=$(now)
    PATH="$path" cmake --build "$dir" -j "$jobs" >> "$dir.log" 2>&1 || { cat "$dir.log"; exit 1; }
    t2=$(now)
    echo "$t1 - $t0" | bc >> "$work/conf.$way"
    echo "$t2 - $t1" | bc >> "$work/build.$way"
  done
  conf[$way]=$(median < "$work/conf.$way")
  build[$way]=$(median < "$work/build.$way")
done
# The script's bytes against tonetab's.
differ=0
for f in "$work/b-git-1"/tonetab/s*/[0-9]*.s; do
  rel=${f#"$work/b-git-1/"}
  cmp -s "$f" "$work/b-script-1/$rel" || differ=$((differ + 1))
done
printf '%s, -j%s, median of %s runs; three sets, 343 tables; the script'"'"'s tables differing from tonetab'"'"'s: %s\n' \
  "$gen" "$jobs" "$runs" "$differ"
printf '%-10s %10s %12s %14s %16s\n' way configure "first build" "added config" "added 1st build"
for way in $ways; do
  printf '%-10s %9.2fs %11.2fs %13.2fs %15.2fs\n' "$way" "${conf[$way]}" "${build[$way]}" \
    "$(echo "${conf[$way]} - ${conf[none]}" | bc)" "$(echo "${build[$way]} - ${build[none]}" | bc)"
done
