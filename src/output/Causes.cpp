/*
 * Builds each failure message as a single line in a stack buffer and hands it to standard error in
 * one call. SayNotWritten picks the wording from the step and the error number, then passes its
 * pieces to SayLine, which adds the program name and line end last set through CausesUnder.
 */
#include "output/Causes.h"

#include <cstring>

#include "Limits.h"
#include "platform/Platform.h"

namespace {

// Both pointers are kept without copying the text, so strings given to CausesUnder must outlive
// every later message.
const char* program = "tonetab";
const char* lineEnd = "\r\n";

const char* StepText(FailedStep step) {
  switch (step) {
    // Starts with a space because the directory's name is printed directly before it.
    case FailedStep::NewFile: return " refused a new file";
    case FailedStep::Write: return "the new file could not be written in full";
    case FailedStep::Stable: return "the new file could not be made stable";
    case FailedStep::ReadOnly: return "the file is read-only, and a read-only file is never replaced";
    case FailedStep::NotDeleted: return "the file at its name could not be deleted";
    case FailedStep::Name: return "the new file could not be given its name";
    case FailedStep::NameStable: return "its name could not be made stable";
    case FailedStep::NameTooLong: return "the name is over 127 bytes";
    case FailedStep::TooLarge: return "the file would be over its buffer";
  }
  return "";
}
static_assert(NameMax == 127, "the step's text names the limit");

}  // namespace

void CausesUnder(const char* name, const char* end) {
  program = name;
  lineEnd = end;
}

const char* CauseProgram() { return program; }

void SayLine(const char* const* texts, int n) {
  // One write for the line, so that lines of several programs do not mix.
  char line[3 * NameSize + 512];
  std::size_t used = 0;
  auto append = [&](const char* s) {
    const std::size_t len = std::strlen(s), room = sizeof line - used;
    // Text past the buffer's end is dropped, so an overlong name shortens the line instead of
    // overrunning the stack.
    const std::size_t k = len < room ? len : room;
    std::memcpy(line + used, s, k);
    used += k;
  };
  append(program);
  append(": ");
  for (int i = 0; i < n; ++i) append(texts[i]);
  append(lineEnd);
  StderrWrite(line, used);
}

void SayNotWritten(const char* name, int err, FailedStep step) {
  char directory[NameSize] = ".";
  const std::size_t dirLen = DirectoryLength(name);
  // A name without a directory part, or with one too long for the buffer, leaves "." standing.
  if (dirLen > 0 && dirLen < sizeof directory) {
    std::memcpy(directory, name, dirLen);
    directory[dirLen] = 0;
  }
  const char* what[] = {step == FailedStep::NewFile ? "the directory " : "", step == FailedStep::NewFile ? directory : "",
                        StepText(step)};
  // Zero means the host gave no cause, as for NameTooLong, so the step stands alone without
  // parentheses.
  if (err == 0) {
    const char* texts[] = {name, " could not be written: ", what[0], what[1], what[2]};
    SayLine(texts, 5);
    return;
  }
  const char* texts[] = {name, " could not be written: ", ErrorText(err), " (", what[0], what[1], what[2], ")"};
  SayLine(texts, 8);
}
