// The few operating-system services the program needs: its console, and
// putting a new table file in place. PlatformPosix.cpp and
// PlatformWindows.cpp implement them; nothing else in the program depends on
// the host. Errors are errno values.
#pragma once

#include <cstddef>

#include "Limits.h"

// Once at the start of a run: a file-size limit becomes an ordinary write
// failure and a closed pipe an ordinary console failure (not a killing
// signal); an interrupt, a termination or a hangup removes the temporary
// file of the table being written before the process ends by that signal; a
// closed standard output counts as a failed one (and its descriptor is kept
// from being reused by a table). On Windows, standard output is put in
// binary mode and a real console gets the code page of the console texts
// (65001 when consoleUtf8, else 866).
void PlatformStart(bool consoleUtf8);
// Once at the end: gives a Windows console its code page back.
void PlatformEnd();

// Writes all n bytes to standard output (n may be 0). False when that fails
// or standard output was closed when the run started.
bool StdoutWrite(const char* bytes, std::size_t n);
// Writes all n bytes to standard error, as well as it can.
void StderrWrite(const char* bytes, std::size_t n);

// Deletes the file name (borrowed). A read-only file is kept and answers
// EACCES: on POSIX hosts a regular file (not a link) with no write
// permission bit, even for root; on Windows the read-only attribute.
// Answers 0 or the errno of the failure; *readOnly tells the kept case.
int DeleteTable(const char* name, bool* readOnly);

// Whether name (borrowed) is a regular file, not a link, that holds exactly
// the n bytes at bytes.
bool TableIsSame(const char* name, const char* bytes, std::size_t n);

// A table being written where nobody can take it for a whole table: an
// unnamed file in the table's directory, or where the file system has none,
// a temporary "." + name + ".tmp" beside it.
struct NewTable {
  int fd = -1;
  bool unnamed = false;
  char temp[TempNameSize] = {};
};

// Creates the new file for the table name. Answers 0 or an errno.
int NewTableOpen(NewTable& table, const char* name);
// Writes all n bytes. Answers 0 or an errno.
int NewTableWrite(NewTable& table, const char* bytes, std::size_t n);

enum class Placed { Yes, NameTaken, WriteFailed };
// Gives the written table its name in one step and closes it. It never
// replaces whatever stands at the name: then it answers NameTaken and the
// table stays pending, to be placed again or discarded. A failure to finish
// the file answers WriteFailed and leaves nothing, under the name or beside it.
Placed NewTablePlace(NewTable& table, const char* name);
// Removes a pending new table, if any, and closes it.
void NewTableDiscard(NewTable& table);

// The program's command-line arguments in UTF-8: on Windows taken again from
// the UTF-16 command line (the C runtime's argv is in the ANSI code page,
// which has no room for most of what a label may hold), elsewhere as given.
// Answers false, leaving argc and argv as they are, when they do not fit the
// platform's fixed buffer.
bool ArgumentsInUtf8(int* argc, char*** argv);
