#!/bin/sh
# The keypad benchmark in one run: every synthetic condition and talk-off
# corpus side by side for the keypad receiver, the Goertzel baseline and the
# peers installed (multimon-ng, dtmf2num), then the cost on M0, M4 and AVR:
#   bench/keypad/run.sh BUILD_DIR [--quick]
# BUILD_DIR: a build with -DTONETAB_BENCH=ON. The corpora are Debian's
# asterisk-core-sounds-en-wav, asterisk-moh-opsound-wav and codec2-examples,
# and espeak-ng's voices reading the README (written here, at 8 and 16 kHz);
# each missing one is left out. --quick: fewer keys and a few files of each.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
quick=${2:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/tonetab-keypad-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/bench" "$work/espeak"
some() { if [ "$quick" = --quick ]; then head -n "$1"; else cat; fi; }
corpora=""
add() { # NAME RATE LIST
  if [ -s "$3" ]; then corpora="$corpora --corpus $1 $2 $3"; else echo "left out: $1 (not installed)"; fi
}
find /usr/share/asterisk/sounds -name '*.wav' 2>/dev/null | sort | some 60 >"$work/asterisk.list" || true
add asterisk-core-sounds-en 8000 "$work/asterisk.list"
find /usr/share/asterisk/moh -name '*.wav' 2>/dev/null | sort | some 1 >"$work/moh.list" || true
add asterisk-moh-opsound 8000 "$work/moh.list"
find /usr/share/codec2/raw -name '*.raw' 2>/dev/null | sort | some 4 >"$work/codec2.list" || true
add codec2-examples 8000 "$work/codec2.list"
if command -v espeak-ng >/dev/null 2>&1; then
  # The README's prose (the first 60 lines), read by each voice.
  sed -n '1,60p' "$root/README.md" | tr -d '`#|*[]()<>_' | tr -s ' -' >"$work/text.txt"
  for voice in en en-us en+f3 de de+f2 fr fr+f4 es it pt ru pl nl sv cs hu fi el tr hi; do
    espeak-ng -v "$voice" -f "$work/text.txt" -w "$work/espeak/$voice.wav" 2>/dev/null &&
      echo "$work/espeak/$voice.wav" >>"$work/espeak.list"
  done
  some 3 <"$work/espeak.list" >"$work/espeak-some.list"
  add espeak-ng-8k 8000 "$work/espeak-some.list"
  add espeak-ng-16k 16000 "$work/espeak-some.list"
fi
# shellcheck disable=SC2086
"$build/bench/tonetab_keypad_bench" $quick --work "$work/bench" $corpora
echo
echo "cost (bench/keypad/cost.sh):"
"$here/cost.sh" "$build" "$work/cost"
