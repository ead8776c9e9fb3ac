/*
 * Writes a report as CSV, one line for each table and input, and starts no further table once the
 * sink has failed.
 */
#include "response/ResponseCsv.h"

#include <cstdio>

void WriteResponseCsv(TextSink& sink, const void* what) {
  const ResponseReport& r = *static_cast<const ResponseReport*>(what);
  SinkPuts(sink, "table_hz,input_hz,mean,min,max,peak_offset_hz\n");
  for (long t = 0; t < r.tables && !sink.failed; ++t) {
    const ResponsePoint* row = RowOf(r, t);
    const LobeFigures& l = r.lobes[t];
    // Stays empty when no peak was found, which leaves the last column blank.
    char offset[32] = "";
    if (l.peakFound) std::snprintf(offset, sizeof offset, "%.10g", PeakOffset(l, TableFrequency(r, t), r.grid));
    for (long i = 0; i < r.grid.count; ++i) {
      SinkPrintf(sink, "%.0f,%.10g,%.6f,%.6f,%.6f,%s\n", TableFrequency(r, t), InputAt(r.grid, i), row[i].mean,
                 row[i].min, row[i].max, offset);
    }
  }
}
