#!/bin/sh
# What the keypad receiver and the Goertzel baseline cost a sample, on the
# emulated Cortex-M0 (microbit) and Cortex-M4 (mps2-an386) in instructions
# (qemu -icount, as bench/detector/cost.sh measures), and on the AVR under
# simavr in cycles, over the same 0.5 s of keys at 8 kHz (cost_target.c):
#   bench/keypad/cost.sh BUILD_DIR [WORK_DIR]
# BUILD_DIR: a build with -DTONETAB_BENCH=ON (tonetab_keypad_bench and the
# receiver's sets of tables). Needs arm-none-eabi-gcc and qemu-system-arm; avr-gcc and
# simavr for the AVR (else that part is left out). PINS, PIN_WORDS and
# PIN_SHIFTED: the receiver fed by two comparator pins (the band split in
# hardware; their states are what its front end makes of the same samples),
# a bit of each a call, packed into words in software, or shifted in by
# peripherals.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
work=${2:-${TMPDIR:-/tmp}/tonetab-keypad-cost}
mkdir -p "$work"
"$build/bench/tonetab_keypad_bench" --cost-input "$work/cost_input.h"
# The receiver's sets: the tests' copy, or the benchmark's own.
sets=$(find "$build/tests/detector/tonetab" "$build/bench/keypad/tonetab" "$build/tonetab" -maxdepth 1 \
  -name tonetab_keypad_low 2>/dev/null | head -n 1)
sets=$(dirname "$sets")
set_dirs="$sets/tonetab_keypad_low $sets/tonetab_keypad_high $sets/tonetab_keypad_twin"
# shellcheck disable=SC2086
set_sources=$(find $set_dirs -name '*.c' | sort | tr '\n' ';')
keypad_sources="$(ls "$root"/receiver/src/*.c | tr '\n' ';')$set_sources"
common="-DNDEBUG;-I$here;-I$work;-I$root/receiver/include;-I$sets"
for core in m0 m4; do
  for rx in KEYPAD FRONT PINS PIN_WORDS PIN_SHIFTED GOERTZEL; do
    extra="$here/goertzel_rx.c"
    [ $rx != GOERTZEL ] && extra="$keypad_sources"
    cmake -DCORE=$core -DSOURCE="$root" -DMAIN="$here/cost_target.c" -DMAIN_PRINTS=1 -DSHIFT=8 \
      "-DFLAGS=$common;-DCOST_$rx" "-DEXTRA=$extra" -DWORK="$work/$core-$rx" \
      -P "$root/tests/detector/RunTarget.cmake" 2>&1 | grep -v '^$' | sed "s/^/$core: /"
  done
done
# The AVR: an ATmega328P; tables and input in program memory.
if command -v avr-gcc >/dev/null 2>&1 && command -v simavr >/dev/null 2>&1; then
  avr="-std=c99 -O2 -ffreestanding -DNDEBUG -I$here -I$work -I$root/detector/include -I$root/tests/detector -I$root/tests/detector/target"
  rm -rf "$work/avr-sets"
  mkdir -p "$work/avr-sets"
  # shellcheck disable=SC2086
  cp -R $set_dirs "$work/avr-sets/"
  # The tables into program memory, read through pgm_read_byte.
  sed -i 's/^const unsigned char \([a-z0-9_]*\)\[\([0-9]*\)\]\( __attribute__((aligned([0-9]*)))\)\{0,1\} =/const unsigned char \1[\2]\3 PROGMEM =/' \
    "$work"/avr-sets/tonetab_keypad_*/[0-9]*.c
  # KEYPAD_POWER=0: the receiver without its talk-off rules on power.
  for rx in GOERTZEL KEYPAD KEYPAD_POWER_0 FRONT PINS PIN_WORDS PIN_SHIFTED; do
    mcu=atmega328p
    sources="$here/goertzel_rx.c"
    flags="-DCOST_$rx"
    label=""
    if [ $rx = KEYPAD_POWER_0 ]; then
      flags="-DCOST_KEYPAD -DKEYPAD_POWER=0"
      label=" with KEYPAD_POWER=0"
    fi
    if [ $rx != GOERTZEL ]; then
      sources="$root/receiver/src/*.c $root/detector/detector.c $work/avr-sets/tonetab_keypad_*/*.c"
      flags="$flags -I$root/receiver/include -I$work/avr-sets -include avr/pgmspace.h -DTONETAB_DETECTOR_READ(p)=pgm_read_byte(p)"
    fi
    # shellcheck disable=SC2086
    avr-gcc -mmcu=$mcu $avr $flags "$here/cost_target.c" "$root/tests/detector/target/avr.c" $sources \
      -o "$work/avr-$rx.elf"
    echo "avr ($mcu, 16 MHz)$label: $(simavr -m $mcu -f 16000000 "$work/avr-$rx.elf" 2>&1 | tr -d '\r' |
      sed 's/\x1b\[[0-9;]*m//g' | grep -v '^Loaded\|^$' | tr '\n' ' ')"
    avr-size "$work/avr-$rx.elf" | tail -n 1 | awk -v rx=$rx '{ print "avr: " rx " flash " $1 + $2 " bytes, RAM (data + bss) " $2 + $3 " bytes" }'
  done
fi
