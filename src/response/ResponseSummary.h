// The response program's short report: what the set's tables are, how wide
// their main lobe is, where their peaks lie, their highest spur and what it
// is, which of them a detector cannot tell apart, and where tables above
// half the sampling rate show.
#pragma once

#include "response/ResponseReport.h"
#include "response/TextSink.h"

// Puts the report's summary, a few lines each ending in "\n", one after
// the other in the order of the list above.
void WriteResponseSummary(TextSink& sink, const ResponseReport& report);

// Puts the members of the group whose first table is first: runs of three
// neighbours or more as first..last ("1480..1550 Hz (71 tables)", "1480,
// 1481 and 1483 Hz (3 tables)", "4500 and 5500 Hz (2 tables)").
void WriteGroup(TextSink& sink, const ResponseReport& report, long first);
