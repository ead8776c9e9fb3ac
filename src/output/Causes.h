// Failures told on standard error: one line each, under the program's own
// name, with the host's words for the cause and the step that failed.
#pragma once

// The name every line begins with and the line end (borrowed for the run;
// "tonetab" and CR LF until told otherwise).
void CausesUnder(const char* program, const char* lineEnd);
const char* CauseProgram();

// The step of writing a file that failed.
enum class FailedStep {
  NewFile,     // the directory refused a new file
  Write,       // the new file could not be written in full
  Stable,      // the new file could not be made stable
  ReadOnly,    // a read-only file stands at the name: it is never replaced
  NotDeleted,  // what stands at the name could not be deleted
  Name,        // the new file could not be given its name
  NameStable,  // the name could not be made stable
  NameTooLong, // the name is over its limit
  TooLarge,    // the file would be over its buffer
};

// "<program>: <name> could not be written: <the host's words for err>
// (<the step>)", or without err (0) "<program>: <name> could not be written:
// <the step>". The step NewFile names the directory of name (borrowed).
void SayNotWritten(const char* name, int err, FailedStep step);

// "<program>: " and the n texts (borrowed) one after the other, then the
// line end.
void SayLine(const char* const* texts, int n);
