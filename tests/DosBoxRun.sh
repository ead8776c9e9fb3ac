#!/bin/sh
# Runs a DOS program under DOSBox, headless, as a host runner for the tests:
#   DosBoxRun.sh PROGRAM.COM
# The current directory is the DOS program's current directory (drive C:);
# its standard output is copied to this script's standard output and its
# exit status is this script's. The program itself sits on a drive D: of its
# own, with the batch file that runs it and records its exit status.
# DOSBOX names the emulator (default: dosbox on the PATH).
set -eu
program=$1
here=$(pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tonetab-dosbox-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/d"
cp "$program" "$work/d/PROGRAM.COM"
# The exit status through a chain of "if errorlevel N": DOSBox opens a
# redirection on every line of a batch file, so each status has its own
# line with the one echo.
{
  printf '@echo off\r\nC:\r\nD:\\PROGRAM.COM > D:\\OUT.TXT\r\n'
  n=255
  while [ $n -ge 1 ]; do printf 'if errorlevel %d goto L%d\r\n' $n $n; n=$((n - 1)); done
  n=0
  while [ $n -le 255 ]; do printf ':L%d\r\necho %d > D:\\STATUS.TXT\r\ngoto done\r\n' $n $n; n=$((n + 1)); done
  printf ':done\r\nexit\r\n'
} > "$work/d/RUN.BAT"
cat > "$work/dosbox.conf" <<CONF
[dosbox]
memsize=16
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "$here"
mount d "$work/d"
D:\\RUN.BAT
CONF
# Headless: no window, no sound device; DOSBox keeps its own settings file in HOME.
if ! HOME=$work SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 "${DOSBOX:-dosbox}" \
    -conf "$work/dosbox.conf" -noconsole >"$work/dosbox.log" 2>&1; then
  echo "dosbox failed or did not end:" >&2
  cat "$work/dosbox.log" >&2
  exit 125
fi
if [ ! -f "$work/d/STATUS.TXT" ]; then
  echo "the DOS program's exit status was not recorded:" >&2
  cat "$work/dosbox.log" >&2
  exit 125
fi
if [ -f "$work/d/OUT.TXT" ]; then cat "$work/d/OUT.TXT"; fi
status=$(tr -dc 0-9 < "$work/d/STATUS.TXT")
exit "$status"
