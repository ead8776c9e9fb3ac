#!/bin/sh
# The detector's cost on the emulated Cortex-M0 (microbit), Cortex-M4 and
# M4F (mps2-an386), in instructions, and on the ATmega1280 (simavr), in
# cycles, beside the Goertzel baselines (goertzel.h), with the ratios:
#   bench/detector/cost.sh [WORK_DIR]
# Needs arm-none-eabi-gcc and qemu-system-arm; avr-gcc and simavr for the
# AVR. Each popcount of the detector is measured (TONETAB_DETECTOR_POPCOUNT
# 2 and 3, and the default its target gets without the setting), by the
# C path and, where the core has one, by assembly.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${1:-${TMPDIR:-/tmp}/tonetab-detector-cost}
for core in m0 m4 m4f avr avr-ram; do
  for pop in default 2 3; do
    flags="-DNDEBUG;-I$here"
    [ "$pop" = default ] || flags="$flags;-DTONETAB_DETECTOR_POPCOUNT=$pop"
    main="$here/cost.c" target=$core tables=flash
    case $core in avr*) main="$here/cost_avr.c" target=avr ;; esac
    [ "$core" = avr-ram ] && tables=ram
    extra="$here/goertzel.c"
    [ "$target" = avr ] || extra="$extra;$here/goertzel_armv6m.S;$here/goertzel_armv7em.S"
    echo "== $core, popcount $pop"
    cmake -DCORE=$target -DAVR_TABLES=$tables -DSOURCE="$root" -DMAIN="$main" -DMAIN_PRINTS=1 -DSHIFT=8 "-DFLAGS=$flags" \
      "-DEXTRA=$extra" -DWORK="$work/$core" -P "$root/tests/detector/RunTarget.cmake" 2>&1 |
      sed 's/\x1b\[[0-9;]*m//g; /^$/d; /^Loaded /d'
  done
done
