// Text made piece by piece into a fixed buffer and handed on whenever it
// fills: to a file, to the console, to a test.
#pragma once

#include <cstddef>

#if defined(__GNUC__)
#define TONETAB_PRINTF_LIKE __attribute__((format(printf, 2, 3)))
#else
#define TONETAB_PRINTF_LIKE
#endif

struct TextSink {
  // Takes n bytes (borrowed for the call); false when they could not be
  // taken, after which nothing more is handed on.
  bool (*take)(void* context, const char* bytes, std::size_t n) = nullptr;
  void* context = nullptr;
  char buffer[16384];
  std::size_t used = 0;
  bool failed = false;
};

// Appends the n bytes at s, or the NUL-terminated s (borrowed).
void SinkPut(TextSink& sink, const char* s, std::size_t n);
void SinkPuts(TextSink& sink, const char* s);
// Appends s with &, <, > and " written as XML entities.
void SinkXml(TextSink& sink, const char* s);
// Appends value in decimal with decimals digits after the point (no
// exponent; -0 as 0).
void SinkFixed(TextSink& sink, double value, int decimals);
// Appends value in the shortest of %.10g (1421.4, 0.0001, 2.5e-05).
void SinkNumber(TextSink& sink, double value);
// Appends format (printf's) with its arguments; at most 255 bytes of it.
void SinkPrintf(TextSink& sink, const char* format, ...) TONETAB_PRINTF_LIKE;
// Hands on what is buffered. Answers false when anything could not be taken.
bool SinkFlush(TextSink& sink);
