// The command lines of the programs that take arguments (tonetab-generate,
// tonetab-response): "--name value" pairs and flags, the refusals, on
// standard error with status 2, and the end of what they print before any
// run (help, version, lists), with status 4 when it could not be written.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

struct ValueOption {
  const char* name;
  const char** value;  // set to the argument after the name (borrowed from argv)
};

struct FlagOption {
  const char* name;
  bool* set;  // set to true when the name is given
};

// Takes argv[1..argc-1] into the options (borrowed): "--name value" or
// "--name=value", and flags; an option given again takes its last value.
// Answers nullptr, or what is wrong ("unknown argument", "no value after")
// with the argument in *at.
inline const char* TakeCommandLine(int argc, char** argv, const ValueOption* values, std::size_t valueCount,
                                   const FlagOption* flags, std::size_t flagCount, const char** at) {
  for (int i = 1; i < argc; ++i) {
    *at = argv[i];
    bool flag = false;
    for (std::size_t f = 0; f < flagCount; ++f) {
      if (std::strcmp(argv[i], flags[f].name) == 0) *flags[f].set = flag = true;
    }
    if (flag) continue;
    const ValueOption* found = nullptr;
    const char* value = nullptr;
    for (std::size_t v = 0; v < valueCount; ++v) {
      const std::size_t n = std::strlen(values[v].name);
      if (std::strncmp(argv[i], values[v].name, n) != 0) continue;
      if (argv[i][n] == 0) {
        found = &values[v];
      } else if (argv[i][n] == '=') {
        found = &values[v];
        value = argv[i] + n + 1;
      }
    }
    if (found == nullptr) return "unknown argument";
    if (value == nullptr) {
      if (i + 1 >= argc) return "no value after";
      value = argv[++i];
    }
    *found->value = value;
  }
  return nullptr;
}

// "<program>: <option> = "<value>" is refused: <rule>"; answers 2.
inline int RefuseArgument(const char* program, const char* option, const char* value, const char* rule) {
  std::fprintf(stderr, "%s: %s = \"%s\" is refused: %s\n", program, option, value, rule);
  return 2;
}

// "<program>: <what>: <arg>" and the usage; answers 2.
inline int BadCommandLine(const char* program, const char* what, const char* arg, const char* usage) {
  std::fprintf(stderr, "%s: %s: %s\n%s", program, what, arg, usage);
  return 2;
}

// Writes out what was printed on standard output: answers 0, or 4 after
// "<program>: standard output could not be written: <cause>" on standard
// error.
inline int StdoutFinished(const char* program) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  const int err = errno;
  std::fprintf(stderr, "%s: standard output could not be written: %s\n", program,
               err != 0 ? std::strerror(err) : "a write failed");
  return 4;
}
