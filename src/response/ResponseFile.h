// A file of the response program written whole or not at all.
#pragma once

#include "output/Causes.h"
#include "response/TextSink.h"

// Writes into the file name (borrowed) what write puts into the sink it is
// given, with what (borrowed) passed on. The file is made under no name (or
// a hidden temporary one) and takes its name only when every byte is
// written: a failure leaves the earlier file of that name as it was. A
// read-only file (no write permission bit) is never replaced. Answers 0, or
// the errno of the failure (EACCES for a read-only file, EEXIST when what
// stands at the name cannot be removed), and then, unless step is null,
// *step is the step that failed (the directory's, FailedStep::NewFile, or the
// file's).
int WriteWholeFile(const char* name, void (*write)(TextSink& sink, const void* what), const void* what,
                   FailedStep* step = nullptr);

// The same, and on failure one line on standard error (output/Causes.h),
// "tonetab-response: <name> could not be written: <cause> (<step>)";
// answers whether it was written.
bool WriteWholeFileOrSay(const char* name, void (*write)(TextSink& sink, const void* what), const void* what);
