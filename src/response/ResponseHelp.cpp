/*
 * Prints the usage text or the version line of tonetab-response on standard output, and answers
 * with the result of StdoutFinished in both cases. The usage text is a printf format whose four
 * gaps take the sweep's built-in defaults.
 */
#include <cstdio>

#include "CommandLine.h"
#include "SettingsCheck.h"
#include "response/Conditions.h"

#ifndef TONETAB_VERSION
// Stands in when the build defines no version. A definition must be a string literal, since it is
// joined to the literals around it when the version line is printed.
#define TONETAB_VERSION "unknown"
#endif

namespace {

// A printf format, not plain text: its four %s take the first table, last table, step and sampling
// period, in that order. A new gap needs an argument at the call, and a percent sign meant to be
// printed must be written twice. The other defaults, such as 10000 trials or a floor of -40, are
// typed in here, so a change to one of them in the program has to be repeated in this text.
const char Help[] =
    "usage: tonetab-response [options]\n"
    "What a detector sees of a set of tables: response.csv, response.svg and a summary.\n"
    "The set (the tool's rules):\n"
    "  --beg-freq N          first table, Hz (default %s)\n"
    "  --end-freq N          last table, Hz (default %s)\n"
    "  --step N              between tables, Hz (default %s)\n"
    "  --diskret SECONDS     sampling period (default %s)\n"
    "The noise-free inputs:\n"
    "  --input-from HZ       first input (default: the set's first tone - 3/(512 x Diskret))\n"
    "  --input-to HZ         last input (default: the set's last tone + 3/(512 x Diskret))\n"
    "  --input-step HZ       between inputs (default: 1, 2 or 5 x 10^n, 1000 inputs or more)\n"
    "  --phases N            input phases, 1 to 64 (default 64)\n"
    "  --picture FORM        auto, curves or heatmap (default auto: curves up to 8 tables)\n"
    "  --spurs WHERE         where each table's highest spur is looked for (default band)\n"
    "                        band: 0 to half the sampling rate; inputs: the inputs' range\n"
    "  --mark HZ             the table drawn on its own below the picture (default: the middle one)\n"
    "  --scale SCALE         the picture's colours and curves in db or linear (default db)\n"
    "  --floor DB            the lowest level the dB scale shows, -200 to -1 (default -40)\n"
    "Real conditions (any of them adds the threshold to the summary):\n"
    "  --snr DB|FROM:TO[:STEP]  white Gaussian noise, A^2/2 over its variance (default: none);\n"
    "                        alone, the detection probability against SNR (detection.csv)\n"
    "  --detune HZ[,HZ...]   with --snr alone: also each table's tone moved by HZ, up to 8 (default none)\n"
    "  --pfa P               false-alarm probability per decision for the threshold (default 0.001)\n"
    "  --trials N            trials of every estimate, 100 to 100000 (default 10000)\n"
    "  --seed N              the noise generator's seed (default 1)\n"
    "  --second-tone HZ      a second tone beside each table's own (twotone.csv) (default: none)\n"
    "  --twist DB|FROM:TO[:STEP]  the second tone over the table's, dB (default 0)\n"
    "  --duration MS|FROM:TO[:STEP]  the table's tone lasting MS of the window (duration.csv) (default: none)\n"
    "  --offset FRACTION     the comparator's level, a fraction of the tone's amplitude (default 0)\n"
    "  --nominal HZ[,HZ...]  the receiver's nominal tones: check its limits (default: none)\n"
    "  --accept PERCENT[,MS] tones to accept, within +-PERCENT lasting MS (default 1.5,40)\n"
    "  --reject PERCENT[,MS] tones to reject, beyond +-PERCENT or under MS (default 3.5,23)\n"
    "  --help                this text\n"
    "  --version             the program's version\n"
    "An option given more than once takes its last value.\n";

}  // namespace

int PrintResponseHelp(bool help) {
  // The defaults as texts, which is why the gaps are %s even for numbers: the help shows them
  // exactly as they are spelled there.
  const SweepTexts& d = BuiltInSweepTexts;
  if (help) {
    std::printf(Help, d.begFreq, d.endFreq, d.Step, d.Diskret);
  } else {
    // Goes out as plain text, not as a format, so a percent sign in the version would do no harm.
    // fputs adds no line end, hence the one in the literal.
    std::fputs("tonetab-response " TONETAB_VERSION "\n", stdout);
  }
  return StdoutFinished("tonetab-response");
}
