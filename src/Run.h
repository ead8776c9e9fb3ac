// The start and the end of a run, around the sweep.
#pragma once

// Sets the process up for the sweep (signals, standard output, console),
// its console texts in UTF-8 when consoleUtf8, else in code page 866; the
// lines on standard error (output/Causes.h) begin with program (borrowed
// for the run) and end in lineEnd.
void StartRun(const char* program, bool consoleUtf8, const char* lineEnd = "\r\n");

// Writes out the console report and answers the exit status: status (0 for
// a complete sweep, 5 for a table that could not be produced), except that
// a complete sweep whose report could not be written to standard output
// answers 4; either way that failure and its cause are told in one line on
// standard error.
int EndRun(int status);
