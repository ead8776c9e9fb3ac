// The sizes of the program's fixed buffers, one constant per limit. The
// settings are checked against the same limits when configuring
// (cmake/TonetabSettings.cmake) and again when compiling (Settings.h).
#pragma once

#include <cstddef>

// A tone mask: 512 one-bit samples of the sine, 512 of the cosine
// (mask/ToneMask.h).
inline constexpr int ToneMaskSize = 128;

// Longest table name, and the buffers that hold one with its NUL.
inline constexpr std::size_t NameMax = 127;
inline constexpr std::size_t NameSize = NameMax + 1;
// A hidden temporary beside a table: the table's name with "." before its
// last component and ".<process id>-<8 hexadecimal digits>.tmp" after it.
inline constexpr std::size_t TempNameSize = NameSize + 1 + 1 + 10 + 1 + 8 + 4;
// Tables written and made stable together before any of them is named; also
// how many new table files the program holds open at once. (MS-DOS holds one
// at a time, in a 64 KB segment.)
#if defined(TONETAB_MSDOS)
inline constexpr std::size_t TablesPerBatch = 1;
#else
inline constexpr std::size_t TablesPerBatch = 256;
#endif
// The period line: 22 bytes before the digits, 6 after (" мкс", CR LF).
inline constexpr std::size_t LineSize = 128;
inline constexpr std::size_t PeriodDigitsMax = LineSize - 22 - 6 - 1;
// Longest label as written into a table (code page 866, CR LF line ends).
inline constexpr std::size_t LabelMax = 1024;
// A data line: TAB TAB "db" TAB "0", two hexadecimal digits at most, "h", CR LF.
inline constexpr std::size_t DataLineMax = 11;
// A data line of the GNU as form: TAB ".byte" TAB "0x", two digits, LF.
inline constexpr std::size_t GasLineMax = 12;
// A whole table in the largest of its forms: the label (or a name made of
// it, twice in a C header), the period line, the data lines.
inline constexpr std::size_t TableSize = 2 * LabelMax + LineSize + ToneMaskSize * GasLineMax;
static_assert(TableSize >= LabelMax + LineSize + ToneMaskSize * DataLineMax, "a db table fits the table buffer");

// tonetab-response: the input phases of one input frequency (one 64-bit word
// of phases per sample would hold no more).
inline constexpr int ResponsePhasesMax = 64;
// The responses it holds at once (tables x input frequencies), 12 bytes each.
inline constexpr long ResponsePointsMax = 1L << 21;
// The tables of one set (begFreq 0 to endFreq 65535 in steps of 1 at most).
inline constexpr long ResponseTablesMax = 65536;
// The sets whose pairs of tables it compares, each table with every other.
inline constexpr long ResponsePairTablesMax = 1024;
// The input's phase at the last sample, in turns: below this the double
// product g x t is good to 2^-21 of a turn.
inline constexpr double ResponseTurnsMax = 0x1p32;
