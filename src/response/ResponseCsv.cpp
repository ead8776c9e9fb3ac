#include "response/ResponseCsv.h"

void WriteResponseCsv(TextSink& sink, const void* what) {
  const ResponseReport& r = *static_cast<const ResponseReport*>(what);
  SinkPuts(sink, "table_hz,input_hz,mean,min,max\n");
  for (long t = 0; t < r.tables && !sink.failed; ++t) {
    const ResponsePoint* row = RowOf(r, t);
    for (long i = 0; i < r.grid.count; ++i) {
      SinkPrintf(sink, "%.0f,%.10g,%.6f,%.6f,%.6f\n", TableFrequency(r, t), InputAt(r.grid, i), row[i].mean,
                 row[i].min, row[i].max);
    }
  }
}
