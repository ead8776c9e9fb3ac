// The few operating-system services the program needs: its console, and
// putting a new table file in place. Each host has its own files behind
// this one header: PlatformPosix*.cpp (Linux, macOS, the BSDs),
// PlatformWindows.cpp and PlatformDos.cpp; nothing else in the program
// depends on the host. Errors are errno values.
#pragma once

#include <cstddef>

#include "Limits.h"

// Once at the start of a run: a file-size limit becomes an ordinary write
// failure and a closed pipe an ordinary console failure (not a killing
// signal); every other signal that would end the process and can be caught
// (an interrupt, a termination, a hangup, a quit, ...; unless the caller
// ignores it) first removes the hidden temporaries of the tables being
// written, then ends the process as it would have; a closed standard output
// counts as a failed one (and its descriptor is kept from being reused by a
// table). On Windows, standard output is put in binary mode and a real
// console gets the code page of the console texts (65001 when consoleUtf8,
// else 866).
void PlatformStart(bool consoleUtf8);
// Once at the end: gives a Windows console its code page back.
void PlatformEnd();

// Writes all n bytes to standard output (n may be 0). Answers 0, or the
// errno of the failure (EBADF when standard output was closed when the run
// started).
int StdoutWrite(const char* bytes, std::size_t n);
// Writes all n bytes to standard error, as well as it can.
void StderrWrite(const char* bytes, std::size_t n);

// The host's words for the errno value err ("No space left on device"),
// owned by the platform; valid until the next call.
const char* ErrorText(int err);

// The length of the directory part of name (borrowed): up to and with its
// last separator, 0 when it has none.
std::size_t DirectoryLength(const char* name);

// Deletes the file name (borrowed). A read-only file is kept and answers
// EACCES: on POSIX hosts a regular file (not a link) with no write
// permission bit, even for root; on Windows the read-only attribute.
// Answers 0 or the errno of the failure; *readOnly tells the kept case.
int DeleteTable(const char* name, bool* readOnly);

// A table file the program holds open: a new table being written where
// nobody can take it for a whole table (an unnamed file in the table's
// directory, or where the file system has none a hidden temporary beside it,
// see TempName.h), or an earlier table left as it is (kept).
struct NewTable {
  int fd = -1;
  bool unnamed = false;
  bool kept = false;
  int temp = -1;  // the hidden temporary's slot (TempName.h), or -1
};

// Whether name (borrowed) is a regular file, not a link, that holds exactly
// the n bytes at bytes. When it does and keep is not null, the file stays
// open in *keep as a kept table, to be made stable by NewTablesSync and
// closed by NewTableDiscard.
bool TableIsSame(const char* name, const char* bytes, std::size_t n, NewTable* keep);

// Creates the new file for the table name. Answers 0 or an errno.
int NewTableOpen(NewTable& table, const char* name);
// Writes all n bytes. Answers 0 or an errno.
int NewTableWrite(NewTable& table, const char* bytes, std::size_t n);

// Makes the bytes and the size of the n tables (written or kept, all in the
// directory of name) stable, so that a power cut after this keeps them: as
// few flushes as the file system allows (one for all of them where it logs
// its metadata in order, one per table elsewhere, none where nothing is
// stable anyway, as in memory). Answers how many of the first tables are
// stable; when that is fewer than n, *error (unless error is null) is why
// the next one is not (an error the disk reported when writing it out, or
// at the flush).
std::size_t NewTablesSync(const char* name, NewTable* tables, std::size_t n, int* error);

// Refused: the file system can neither link a file to a name nor rename one
// without replacing what stands at the name; no table can be placed there
// safely.
enum class Placed { Yes, NameTaken, WriteFailed, Refused };
// Gives the written table its name in one step and closes it. It never
// replaces whatever stands at the name: then it answers NameTaken (or
// Refused) and the table stays pending, to be placed again or discarded. A
// failure to finish the file answers WriteFailed and leaves nothing, under
// the name or beside it. With durable, a copy it has to make on the way is
// made stable first, and the name is written through where the host offers
// that (Windows). Unless it answers Yes, *error is the errno behind the
// answer (EEXIST for a name taken, 0 where the host gives none).
Placed NewTablePlace(NewTable& table, const char* name, bool durable, int* error);
// Removes a pending new table, if any, and closes it (a kept one is only
// closed).
void NewTableDiscard(NewTable& table);

// Makes the names in the directory of name (borrowed) stable: the tables
// given names there and the earlier ones deleted. Answers 0 or an errno.
int SyncDirectory(const char* name);

// Whether the names placed in the directory of name (borrowed) must be made
// stable (SyncDirectory) before the next batch of tables is written there:
// where the file system does not log its metadata in order, a new table
// may take the inode or the blocks of an earlier table just deleted, and
// its flush could otherwise reach the disk while the disk's directory
// still names the earlier table; on ext4 with a journal, the names would
// otherwise be committed only with the next batch's tables.
bool NamesStableEachBatch(const char* name);

// Whether the names made stable in the directory of name (borrowed) may
// still be lost by a check of the file system at boot that replays its
// journal otherwise than the kernel does: on ext4 with fast commits, where
// e2fsck 1.47.0 replays no transaction after the first one that wraps
// around the journal's end, and the program may not have the names written
// in place (a checkpoint needs CAP_SYS_ADMIN). Elsewhere false.
bool DurabilityCaveat(const char* name);

// How many table files the program can hold open at once, at least 1 and
// at most TablesPerBatch.
std::size_t FilesAtOnce();

// The program's command-line arguments in UTF-8: on Windows taken again from
// the UTF-16 command line (the C runtime's argv is in the ANSI code page,
// which has no room for most of what a label may hold), elsewhere as given.
// Answers false, leaving argc and argv as they are, when they do not fit the
// platform's fixed buffer.
bool ArgumentsInUtf8(int* argc, char*** argv);

#if defined(_WIN32) || defined(TONETAB_MSDOS)
// Shared by PlatformDos.cpp or PlatformWindows.cpp and PlatformDosWindows.cpp.
namespace doswin {
// Writes all n bytes to the handle (a short write counts as a failure);
// answers 0 or the error.
int WriteAll(int handle, const char* p, std::size_t n);
// Whether standard output was closed when the run started (PlatformStart).
extern bool stdoutClosed;
}  // namespace doswin
#else
// Shared by the POSIX files (PlatformPosix*.cpp) alone.
namespace posix {
// Writes all n bytes to fd, again after an interruption; false with errno.
bool WriteAll(int fd, const char* p, std::size_t n);
// The directory part of name (borrowed), or "." when it has none, into dir.
void DirectoryOf(const char* name, char (&dir)[NameSize]);
// Creates a hidden temporary of this run's own for the table name, flagged
// for the signal handler from the moment it exists. Answers 0 or an errno.
int OpenHiddenTemp(NewTable& table, const char* name);
// The name of the table's hidden temporary (owned by its slot).
const char* TempNameOf(const NewTable& table);
// Renames the table's hidden temporary to name unless name exists; on
// success the temporary is no longer the table's. Answers 0 or an errno
// (EEXIST for a taken name, EINVAL or ENOSYS where no such rename exists).
int RenameTempNoReplace(NewTable& table, const char* name);
// Removes the table's hidden temporary, if it still has one under that
// name (remove is false once it was renamed into place), and frees its slot.
void DropTemp(NewTable& table, bool remove);
// Writes the file's data out to the disk and flushes the disk's cache;
// answers 0 or an errno.
int DataSync(int fd);
}  // namespace posix
#endif
