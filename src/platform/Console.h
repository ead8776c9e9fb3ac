// The console report: standard output through a fixed buffer, every write
// checked.
#pragma once

#include <cstddef>

// Whether the console texts go out in UTF-8 rather than code page 866
// (code page 866 until told otherwise).
void ConsoleUseUtf8(bool utf8);
bool ConsoleIsUtf8();

// Appends the n bytes at s, or the NUL-terminated s, to the report.
void ConsolePut(const char* s, std::size_t n);
void ConsolePuts(const char* s);
// Appends format with its one "%s" replaced by text.
void ConsolePrintText(const char* format, const char* text);
// Appends format with its one "%d" replaced by value in signed decimal.
void ConsolePrintNumber(const char* format, int value);
// Writes out what is buffered. Answers false when any write to standard
// output has failed so far (the report is then incomplete); after a
// failure nothing more is written.
bool ConsoleFlush();
// Why standard output failed (the errno of the first failed write), or 0.
int ConsoleError();
