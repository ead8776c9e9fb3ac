#!/bin/sh
# The detector's cost on the emulated Cortex-M0 (microbit) and Cortex-M4
# (mps2-an386), in instructions, beside a Goertzel detector's:
#   bench/detector/cost.sh [WORK_DIR]
# Needs arm-none-eabi-gcc and qemu-system-arm. Each popcount of the detector
# is measured (TONETAB_DETECTOR_POPCOUNT 2 and 3); the default is the one
# its target gets without the setting.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${1:-${TMPDIR:-/tmp}/tonetab-detector-cost}
for core in m0 m4; do
  for pop in default 2 3; do
    flags="-DNDEBUG"
    [ "$pop" = default ] || flags="-DNDEBUG;-DTONETAB_DETECTOR_POPCOUNT=$pop"
    echo "== $core, popcount $pop"
    cmake -DCORE=$core -DSOURCE="$root" -DMAIN="$here/cost.c" -DMAIN_PRINTS=1 -DSHIFT=8 "-DFLAGS=$flags" \
      -DWORK="$work/$core" -P "$root/tests/detector/RunTarget.cmake" 2>&1 | sed '/^$/d'
  done
done
