// A tone mask as the bytes of its table file, in each of its forms (no disk
// involved).
#pragma once

#include <cstddef>

#include "Limits.h"
#include "mask/ToneMask.h"
#include "output/TableFormat.h"

// The bytes a table of style starts with, into head (borrowed): for Db the
// label and the period line (as TableHead); for Gas the placement
// directives (section, alignment; where the label is a symbol NAME: also
// .global and .type), the label with LF line ends and the period as a
// comment; for C the include of its declaration header and the start of the
// array's definition; for Bin nothing. Answers the length (0 for Bin), or
// TableHeadFailed when the label or the period does not fit the form: over
// LabelMax bytes, for C not of the form NAME: (a C identifier, a colon, at
// most one line end), whose NAME becomes the array's name, or the whole
// table (as FormatTable makes it) over TableSize bytes.
inline constexpr std::size_t TableHeadFailed = static_cast<std::size_t>(-1);
std::size_t FormatHead(const TableStyle& style, char (&head)[TableSize]);

// Writes into out (borrowed) a whole table of mask (borrowed) in style's
// form: the headLen bytes of head (from FormatHead for the same style), the
// mask bytes in that form, and the form's end (Gas: the symbol's size and
// the end of its section; C: the end of the array). Answers the length.
std::size_t FormatTable(const TableStyle& style, const char* head, std::size_t headLen, const ToneMask mask,
                        char (&out)[TableSize]);

// The C declaration header of a table of style (C form), into out
// (borrowed): an include guard named after the array, the cInclude, the
// period as a comment, the array's extern declaration (C linkage from C++
// too), with the definition's section and alignment, so that code which
// includes the header knows where the array lies and how it is aligned.
// cAttributes go with the definition only: compilers take PROGMEM or a
// placement from it, and warn of some attributes (used) on a declaration.
// Answers the length, or TableHeadFailed as FormatHead does.
std::size_t FormatCDeclaration(const TableStyle& style, char (&out)[TableSize]);

// The array name a label gives a C header (and the symbol a GNU as table
// is given its type and size under): its NAME when it has the form NAME: (a
// C identifier, a colon, at most one line end), into name (borrowed).
// Answers its length, or 0 when the label has another form.
std::size_t CSymbolOfLabel(const char* label, char (&name)[LabelMax + 1]);

// The attributes a C definition of style carries after its declarator (cAttributes, section, alignment, each after a space), or ""
// into out (borrowed). Answers false when they do not fit.
bool CAttributesOf(const TableStyle& style, char* out, std::size_t size);
