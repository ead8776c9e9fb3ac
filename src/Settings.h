// The program's built-in settings, fixed when it is built.
//
// The values come from the build's generated tonetab_settings.h (CMake cache
// variables TONETAB_*); this header gives them their types and checks, when
// compiling, the rules that keep the sweep finite and every buffer in bounds.
#pragma once

#include <cstdint>

#include "tonetab_settings.h"

// First and last frequency of the sweep (inclusive) and the increment, Hz.
inline constexpr std::uint16_t begFreq = static_cast<std::uint16_t>(tonetab_generated::begFreq);
inline constexpr std::uint16_t endFreq = static_cast<std::uint16_t>(tonetab_generated::endFreq);
inline constexpr std::uint16_t Step = static_cast<std::uint16_t>(tonetab_generated::Step);
// Sampling period, seconds.
inline constexpr double Diskret = tonetab_generated::Diskret;
// Prefix put before every table file name, copied unchanged.
inline constexpr const auto& StartPath = tonetab_generated::StartPath;
// First line(s) of every table file; each "\n" goes out as CR LF.
inline constexpr const auto& LabelString = tonetab_generated::LabelString;
// Console texts in UTF-8 instead of code page 866.
inline constexpr bool ConsoleUtf8 = tonetab_generated::ConsoleUtf8;

// Longest file name the 128-character name buffers hold.
inline constexpr unsigned NameMax = 127;
// Most period digits the 128-character line buffer of the period line holds.
inline constexpr unsigned PeriodDigitsMax = 99;

namespace settings_check {
constexpr unsigned Digits(unsigned long v) { return v < 10 ? 1 : 1 + Digits(v / 10); }
constexpr unsigned long Length(const char* s) { return *s ? 1 + Length(s + 1) : 0; }
}  // namespace settings_check

static_assert(tonetab_generated::begFreq <= 65535 && tonetab_generated::endFreq <= 65535 &&
                  tonetab_generated::Step <= 65535,
              "TONETAB_BEG_FREQ, TONETAB_END_FREQ and TONETAB_STEP must be whole numbers 0..65535");
static_assert(tonetab_generated::Step >= 1, "TONETAB_STEP must be at least 1");
static_assert(tonetab_generated::endFreq + tonetab_generated::Step <= 65535,
              "TONETAB_END_FREQ + TONETAB_STEP must be at most 65535, or the 16-bit sweep never ends");
// Below 1e93 s the period has at most 93 + 6 = 99 digits in microseconds.
static_assert(Diskret > 0 && Diskret < 1e93,
              "TONETAB_DISKRET must be a positive finite number below 1e93");
static_assert(settings_check::Length(tonetab_generated::StartPath) +
                      settings_check::Digits(tonetab_generated::endFreq) + 4 <=
                  NameMax,
              "TONETAB_START_PATH is too long: the longest table name must fit in 127 characters");
