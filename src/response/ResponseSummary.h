// The response program's short report: what the set's tables are, how wide
// their main lobe is, how high their side lobes rise, and which of them a
// detector cannot tell apart.
#pragma once

#include "response/ResponseReport.h"
#include "response/TextSink.h"

// Puts the report's summary, a few lines ending in "\n".
void WriteResponseSummary(TextSink& sink, const ResponseReport& report);

// Puts the members of the group whose first table is first: runs of three
// neighbours or more as first..last ("1480..1550 Hz (71 tables)", "1480,
// 1481 and 1483 Hz (3 tables)", "4500 and 5500 Hz (2 tables)").
void WriteGroup(TextSink& sink, const ResponseReport& report, long first);
