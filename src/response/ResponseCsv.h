// response.csv: the numbers behind the picture.
#pragma once

#include "response/ResponseReport.h"
#include "response/TextSink.h"

// Puts the header line "table_hz,input_hz,mean,min,max,peak_offset_hz",
// then for every table of report (a const ResponseReport*) and every input
// frequency one line: the table's frequency, the input's, the response's
// mean, minimum and maximum over the input phases, to 6 decimals, and the
// table's peak less its frequency (LobeFigures.h; the same on each of its
// lines, empty where the peak lies outside the inputs). Line ends are "\n".
void WriteResponseCsv(TextSink& sink, const void* report);
