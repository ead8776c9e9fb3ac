// The table writer: one tone mask as a table file in one of its forms, and
// the other files a set brings (its index, a C declaration header), placed
// the same way.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mask/ToneMask.h"
#include "output/TableFormat.h"

// Writes mask (borrowed, read only) as the table file NameFile (at most 127
// characters) in the form, label, period and durability of style (borrowed
// for the call): for db the label line(s), the period line, one "db" line
// per mask byte, in code page 866 with CR LF line ends.
// The table is written whole before it gets its name. An earlier file of
// that name is deleted first; a failed deletion is reported on standard
// output and is not a failure, except that a read-only table (no write
// permission bit) is never deleted or replaced, and whatever still stands at
// the name is never replaced. With the style's keepUnchanged, a file that
// already holds exactly the table's bytes is left untouched and reported as
// nothing.
//
// Without durability the table is put in place before CreateFile returns.
// With it, tables are put in place in batches: CreateFile writes the table
// and keeps it pending; when the batch is full (or a table fails), the
// pending tables are made stable together (their bytes and sizes, as few
// flushes as the file system allows), then each in turn has its earlier
// file deleted and gets its name, with the same console texts, in the same
// order, as one by one. FinishTables puts the last batch in place.
//
// Answers 1, or 0 after printing why not when this table or a pending
// earlier one could not be produced: not opened or not placed ("Ошибка
// открытия файла NAME"), not written in full or not made stable ("Ошибка
// записи файла NAME"). Then nothing of that table is left under its name or
// beside it, the tables before it are in place, and the pending ones after
// it are dropped: never named, their earlier files never deleted.
std::uint8_t CreateFile(const char* NameFile, const ToneMask mask, const TableStyle& style);

// Writes the len bytes at bytes (borrowed) as the file NameFile, placed,
// kept, batched and reported exactly as a table of style is.
std::uint8_t CreateTextFile(const char* NameFile, const char* bytes, std::size_t len, const TableStyle& style);

// Puts every pending table in place (as CreateFile does for a full batch)
// and, with durability, makes the names of the tables placed stable (their
// directory synced). Answers 1, or 0 after printing why not: a pending table
// that failed, or names that could not be made stable (then "Ошибка записи
// файла NAME" with the last table placed, which is removed again).
std::uint8_t FinishTables();
