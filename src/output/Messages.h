// The texts the program prints on the console, in its console encoding
// (code page 866 unless built for UTF-8), every "\n" already CR LF.
#pragma once

#include "Settings.h"
#include "output/Encoding.h"

// A console text in the console encoding chosen when building.
template <std::size_t N, typename CharT>
constexpr EncodedText<2 * N> Console(const CharT (&text)[N]) {
  return ConsoleUtf8 ? CrLf(text) : Cp866(text);
}

// Printed with the file name when a table file cannot be opened.
inline constexpr auto Err_OpenFile = Console(u8"Ошибка открытия файла %s\n");
// Printed with the file name when a table file cannot be written in full.
inline constexpr auto Err_WriteFile = Console(u8"Ошибка записи файла %s\n");
// Printed with the file name before the error text when deleting fails.
inline constexpr auto Msg_Deleting = Console(u8"\nDeleting:\t%s\n");
// Printed last after a complete sweep.
inline constexpr auto Msg_Done = Console(u8"О.К.\n");
// The one line on standard error when standard output could not be written.
inline constexpr auto Err_Console = CrLf("tonetab: standard output could not be written; the report above is incomplete\n");

static_assert(Err_OpenFile.ok && Err_WriteFile.ok && Msg_Deleting.ok && Msg_Done.ok,
              "a console text has a character code page 866 lacks");
