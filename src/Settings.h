// The program's built-in settings, fixed when it is built.
//
// The values come from the build's generated tonetab_settings.h (CMake cache
// variables TONETAB_*); this header gives them their types and checks, when
// compiling, the rules that keep the sweep finite and every buffer in
// bounds. Only the tool's main (and the tests that check the tool) read it:
// everything else takes its settings as arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Limits.h"
#include "tonetab_settings.h"

// First and last frequency of the sweep (inclusive) and the increment, Hz.
inline constexpr std::uint16_t begFreq = static_cast<std::uint16_t>(tonetab_generated::begFreq);
inline constexpr std::uint16_t endFreq = static_cast<std::uint16_t>(tonetab_generated::endFreq);
inline constexpr std::uint16_t Step = static_cast<std::uint16_t>(tonetab_generated::Step);
// Sampling period, seconds.
inline constexpr double Diskret = tonetab_generated::Diskret;
// Prefix put before every table file name, copied unchanged.
inline constexpr const auto& StartPath = tonetab_generated::StartPath;
// First line(s) of every table file, in code page 866; each "\n" goes out
// as CR LF.
inline constexpr const auto& LabelString = tonetab_generated::LabelString;
// Console texts in UTF-8 instead of code page 866.
inline constexpr bool ConsoleUtf8 = tonetab_generated::ConsoleUtf8;
// Every table on stable storage before it gets its name, and every name
// before the run reports success (CMake option TONETAB_DURABLE, default ON).
#ifndef TONETAB_DURABLE
#define TONETAB_DURABLE 1
#endif
inline constexpr bool Durable = TONETAB_DURABLE != 0;

namespace settings_check {
constexpr std::size_t Digits(unsigned long v) {
  std::size_t n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}
constexpr std::size_t Length(const char* s) {
  std::size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}
constexpr std::size_t LineEnds(const char* s) {
  std::size_t n = 0;
  for (; *s != 0; ++s) n += *s == '\n';
  return n;
}
}  // namespace settings_check

static_assert(tonetab_generated::begFreq <= 65535 && tonetab_generated::endFreq <= 65535 &&
                  tonetab_generated::Step <= 65535,
              "TONETAB_BEG_FREQ, TONETAB_END_FREQ and TONETAB_STEP must be whole numbers 0..65535");
static_assert(tonetab_generated::Step >= 1, "TONETAB_STEP must be at least 1");
static_assert(tonetab_generated::endFreq + tonetab_generated::Step <= 65535,
              "TONETAB_END_FREQ + TONETAB_STEP must be at most 65535, or the 16-bit sweep never ends");
// A double below 1e93 s has at most 93 + 6 = 99 digits in microseconds.
static_assert(Diskret > 0 && Diskret < 1e93,
              "TONETAB_DISKRET must round to a positive double below 1e93");
static_assert(PeriodDigitsMax >= 99, "the period line must hold 99 digits");
static_assert(settings_check::Length(StartPath) + settings_check::Digits(tonetab_generated::endFreq) + 4 <=
                  NameMax,
              "TONETAB_START_PATH is too long: the longest table name must fit in 127 bytes");
static_assert(settings_check::Length(LabelString) + settings_check::LineEnds(LabelString) <= LabelMax,
              "TONETAB_LABEL is too long: at most 1024 bytes as written into a table");
