/*
 * Gathers text in the sink's buffer and passes it to take when the buffer is full or SinkFlush is
 * called. The other writers all end in SinkPut, so their output keeps its order. Once take fails,
 * further text is dropped. A caller must finish with SinkFlush, which hands on the remainder and
 * tells whether anything failed.
 */
#include "response/TextSink.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void SinkPut(TextSink& sink, const char* s, std::size_t n) {
  while (n > 0 && !sink.failed) {
    if (sink.used == sizeof sink.buffer && !SinkFlush(sink)) return;
    const std::size_t room = sizeof sink.buffer - sink.used;
    // Text longer than the room is split: with 16380 bytes used, 10 bytes go in as 4 and, after a
    // flush, 6.
    const std::size_t k = n < room ? n : room;
    std::memcpy(sink.buffer + sink.used, s, k);
    sink.used += k;
    s += k;
    n -= k;
  }
}

void SinkPuts(TextSink& sink, const char* s) { SinkPut(sink, s, std::strlen(s)); }

void SinkXml(TextSink& sink, const char* s) {
  for (; *s != 0; ++s) {
    switch (*s) {
      case '&': SinkPuts(sink, "&amp;"); break;
      case '<': SinkPuts(sink, "&lt;"); break;
      case '>': SinkPuts(sink, "&gt;"); break;
      case '"': SinkPuts(sink, "&quot;"); break;
      default: SinkPut(sink, s, 1);
    }
  }
}

void SinkFixed(TextSink& sink, double value, int decimals) {
  char text[64];
  int n = std::snprintf(text, sizeof text, "%.*f", decimals, value);
  // snprintf returns the length it needed, so a value like 1e300, too long for text, is noticed
  // here and written with an exponent instead.
  if (n <= 0 || n >= static_cast<int>(sizeof text)) n = std::snprintf(text, sizeof text, "%.6g", value);
  // "-0.00" and the like are 0.
  bool zero = true;
  for (const char* p = text; *p != 0; ++p) zero = zero && (*p == '-' || *p == '0' || *p == '.');
  // Judged on the digits, not the value: -0.001 to two decimals also prints as -0.00 and loses its
  // minus.
  SinkPuts(sink, zero && text[0] == '-' ? text + 1 : text);
}

void SinkNumber(TextSink& sink, double value) { SinkPrintf(sink, "%.10g", value == 0 ? 0.0 : value); }

void SinkPrintf(TextSink& sink, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // n is the full length even when the text was cut, so it is capped at the 255 bytes really
  // there.
  if (n > 0) SinkPut(sink, text, n < static_cast<int>(sizeof text) ? static_cast<std::size_t>(n) : sizeof text - 1);
}

bool SinkFlush(TextSink& sink) {
  if (!sink.failed && sink.used > 0 && !sink.take(sink.context, sink.buffer, sink.used)) sink.failed = true;
  sink.used = 0;
  return !sink.failed;
}
