// Faults of the host that the tests provoke in a build with
// TONETAB_TEST_HOOKS=ON (never in the program as shipped, where every
// question below answers no at compile time). The environment variable
// TONETAB_TEST_FAULTS lists them, separated by commas:
//   no-unnamed-files      the file system has no unnamed files
//   no-empty-path-link    an unnamed file cannot be given a name (linkat with
//                         AT_EMPTY_PATH refused and no /proc, ENOENT)
//   no-hard-links         link() answers EPERM (EEXIST for a taken name)
//   no-rename-noreplace   a rename that never replaces answers EINVAL
//                         (EEXIST for a taken name)
//   intruder=NAME         right after the program deletes the table NAME,
//                         another program puts a read-only file there
#pragma once

enum class Fault { NoUnnamedFiles, NoEmptyPathLink, NoHardLinks, NoRenameNoReplace };

#ifdef TONETAB_TEST_HOOKS
// Whether the tests asked for fault.
bool Faulty(Fault fault);
// Whether intruder=NAME names name.
bool IntruderAt(const char* name);
#else
constexpr bool Faulty(Fault) { return false; }
constexpr bool IntruderAt(const char*) { return false; }
#endif
