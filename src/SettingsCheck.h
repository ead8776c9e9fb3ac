// The rules a sweep's settings must keep, for settings given as text when
// the program runs (the generator's command line). They are the rules the
// build checks for the built-in settings: each check answers nullptr when
// the text is accepted, or the rule it breaks, in the words of the build's
// own refusal.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Limits.h"
#include "settings/Defaults.h"

// A frequency or a step: a whole number from 0 to 65535 (leading zeros allowed).
const char* CheckFrequency(const char* text, std::uint16_t* value);
// The step: at least 1.
const char* CheckStep(std::uint16_t Step);
// The end of the sweep: endFreq + Step at most 65535.
const char* CheckSweepEnd(std::uint16_t endFreq, std::uint16_t Step);
// The sampling period: a decimal number (digits, an optional point, an
// optional exponent), rounded to the nearest double exactly as a C++ literal
// of the same text is, positive and below 1e93 s.
const char* CheckPeriod(const char* text, double* value);
// The name prefix: the longest table name (prefix, the digits of endFreq,
// an extension of extensionLen bytes) at most NameMax bytes. The rule's
// text goes into why (borrowed).
const char* CheckStartPath(const char* prefix, std::uint16_t endFreq, std::size_t extensionLen, char (&why)[160]);
// The label, UTF-8 text in which the two characters \n stand for a line
// end: into cp866 (borrowed) in code page 866 with "\n" line ends; at most
// LabelMax bytes as written into a table (each line end as CR LF). The rule's
// text goes into why (borrowed).
const char* CheckLabel(const char* text, char (&cp866)[LabelMax + 1], char (&why)[160]);
// The console encoding: "cp866" or "utf-8".
const char* CheckConsoleEncoding(const char* text, bool* utf8);

// A sweep's frequencies, step and period given as text (the command lines of
// the generator and of the response program), checked in this order:
// --beg-freq, --end-freq, --step, their sum --end-freq + --step, --diskret.
struct SweepTexts {
  const char* begFreq;
  const char* endFreq;
  const char* Step;
  const char* Diskret;
};
// The tool's built-in sweep as text: what the programs take when a setting
// is not given.
inline constexpr SweepTexts BuiltInSweepTexts = {defaults::BegFreq, defaults::EndFreq, defaults::Step, defaults::Diskret};
struct SweepNumbers {
  std::uint16_t begFreq = 0;
  std::uint16_t endFreq = 0;
  std::uint16_t Step = 1;
  double Diskret = 0;
};
// Answers nullptr when every text is accepted (into numbers), or the rule
// the first refused one breaks, with its option in *option and its text in
// *text (the sum's, "END + STEP", made in both).
const char* CheckSweepTexts(const SweepTexts& texts, SweepNumbers* numbers, const char** option, const char** text,
                            char (&both)[48]);

// The code page 866 byte of a Unicode code point, or -1 when it has none.
int Cp866OfCodePoint(unsigned long cp);
