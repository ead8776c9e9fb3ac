#!/bin/sh
# The detector's cost on the emulated Cortex-M0 (microbit), Cortex-M4 and
# M4F (mps2-an386), in instructions, and on the ATmega1280 (simavr), in
# cycles, beside the Goertzel baselines (goertzel.h), with the ratios:
#   bench/detector/cost.sh [WORK_DIR]
# Needs arm-none-eabi-gcc and qemu-system-arm; avr-gcc and simavr for the
# AVR. On M0 and M4 the detector is measured with its assembly and by its C
# path alone at each popcount (TONETAB_DETECTOR_POPCOUNT 2 and 3, and the
# default its target gets without the setting); on the AVR at each popcount,
# its tables in program memory (avr) and in RAM (avr-ram).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${1:-${TMPDIR:-/tmp}/tonetab-detector-cost}
for run in m0:asm:default m0:c:default m0:c:2 m0:c:3 m4:asm:default m4:c:default m4:c:2 m4:c:3 \
  m4f:asm:default avr:c:default avr:c:2 avr:c:3 avr-ram:c:default avr-ram:c:2 avr-ram:c:3; do
  core=${run%%:*} pop=${run##*:} path=${run#*:} path=${path%%:*}
  flags="-DNDEBUG;-I$here"
  [ "$pop" = default ] || flags="$flags;-DTONETAB_DETECTOR_POPCOUNT=$pop"
  main="$here/cost.c" target=$core tables=flash asm=1
  case $core in avr*) main="$here/cost_avr.c" target=avr ;; esac
  [ "$core" = avr-ram ] && tables=ram
  [ "$path" = c ] && asm=0
  extra="$here/goertzel.c"
  [ "$target" = avr ] || extra="$extra;$here/goertzel_armv6m.S;$here/goertzel_armv7em.S"
  echo "== $core, popcount $pop, $( [ $asm = 1 ] && echo assembly || echo C path)"
  cmake -DCORE=$target -DAVR_TABLES=$tables -DASM=$asm -DSOURCE="$root" -DMAIN="$main" -DMAIN_PRINTS=1 -DSHIFT=8 \
    "-DFLAGS=$flags" "-DEXTRA=$extra" -DWORK="$work/$core" -P "$root/tests/detector/RunTarget.cmake" 2>&1 |
    sed 's/\x1b\[[0-9;]*m//g; /^$/d; /^Loaded /d; /^calibration/d'
done
