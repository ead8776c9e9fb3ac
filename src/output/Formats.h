// A tone mask as the bytes of its table file, in each of its forms (no disk
// involved).
#pragma once

#include <cstddef>

#include "Limits.h"
#include "mask/ToneMask.h"
#include "output/TableFormat.h"

// The bytes every table of style starts with, into head (borrowed): for Db
// the label and the period line (as TableHead), for Gas the label with LF
// line ends and the period as a comment, for C a comment and the start of
// the array, for Bin nothing. Answers the length (0 for Bin), or
// TableHeadFailed when the label or the period does not fit the form: over
// LabelMax bytes, or for C not of the form NAME: (a C identifier, a colon,
// at most one line end), whose NAME becomes the array's name.
inline constexpr std::size_t TableHeadFailed = static_cast<std::size_t>(-1);
std::size_t FormatHead(const TableStyle& style, char (&head)[TableSize]);

// Writes into out (borrowed) a whole table of mask (borrowed) in format:
// the headLen bytes of head (from FormatHead), then the mask bytes in that
// form. Answers the length.
std::size_t FormatTable(TableFormat format, const char* head, std::size_t headLen, const ToneMask mask,
                        char (&out)[TableSize]);

// The array name a label gives a C header: its NAME when it has the form
// NAME: (a C identifier, a colon, at most one line end), into name
// (borrowed). Answers its length, or 0 when the label has another form.
std::size_t CSymbolOfLabel(const char* label, char (&name)[LabelMax + 1]);
