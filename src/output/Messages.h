// The texts the program prints on the console, in both console encodings
// (code page 866, UTF-8), every "\n" already CR LF; s() gives the one the
// console uses (ConsoleUseUtf8).
#pragma once

#include "platform/Console.h"
#include "output/Encoding.h"

template <std::size_t M>
struct ConsoleText {
  EncodedText<M> cp866, utf8;
  bool ok;
  const char* s() const { return ConsoleIsUtf8() ? utf8.s : cp866.s; }
};

// A console text, from its UTF-8 literal.
template <std::size_t N, typename CharT>
constexpr ConsoleText<2 * N> Console(const CharT (&text)[N]) {
  return {Cp866(text), CrLf(text), Cp866(text).ok};
}

// Printed with the file name when a table file cannot be opened.
inline constexpr auto Err_OpenFile = Console(u8"Ошибка открытия файла %s\n");
// Printed with the file name when a table file cannot be written in full.
inline constexpr auto Err_WriteFile = Console(u8"Ошибка записи файла %s\n");
// Printed with the file name before the error text when deleting fails.
inline constexpr auto Msg_Deleting = Console(u8"\nDeleting:\t%s\n");
// Printed last after a complete sweep.
inline constexpr auto Msg_Done = Console(u8"О.К.\n");
// The one line on standard error when standard output could not be
// written, after "<program>: ", around the cause.
inline constexpr char Err_Console[] = "standard output could not be written: ";
inline constexpr char Err_ConsoleEnd[] = "; the report above is incomplete";

// On standard error after "<program>: " and the table's name, when the file
// system offers no way to place a table that never replaces another file.
inline constexpr char Err_NoSafePlacement[] =
    ": not put in place: this file system can neither link a file to a new name nor rename one without "
    "replacing what stands at the name";

// On standard error after "<program>: ", around the tables' directory, once,
// when a durable run's names there may be lost by a check at boot.
inline constexpr char Msg_DurabilityCaveat[] = "the tables in ";
inline constexpr char Msg_DurabilityCaveatEnd[] =
    " are durable, but on ext4 with fast commits, where a check at boot (e2fsck 1.47.0) can lose names made "
    "stable unless the program may write them in place (CAP_SYS_ADMIN); see docs/durability.md";

static_assert(Err_OpenFile.ok && Err_WriteFile.ok && Msg_Deleting.ok && Msg_Done.ok,
              "a console text has a character code page 866 lacks");
