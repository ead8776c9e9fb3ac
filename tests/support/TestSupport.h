// Helpers of the tests: a temporary directory of their own, whole files as
// strings, the built tool run in a directory with its console captured.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Settings.h"
#include "output/Console.h"

namespace fs = std::filesystem;

// Whether the tool was built with the default sweep, which the whole-run
// tests expect; other builds are tested through the variants.
inline bool DefaultSweep() {
  return begFreq == 1480 && endFreq == 1550 && Step == 1 && Diskret == 0.0001 &&
         std::string(StartPath).empty() && std::string(LabelString) == "F_1477:\n" && !ConsoleUtf8;
}

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string templ = (fs::temp_directory_path() / "tonetab-test-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    path_ = templ;
  }
  ~TempDir() {
    std::error_code ec;
    // A test may leave a file without write permission; make it removable.
    for (auto& e : fs::recursive_directory_iterator(path_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// The double with the bit pattern b.
inline double FromBits(std::uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// What the library's console report gets while call() runs in this process.
template <typename Call>
std::string ConsoleOf(Call call) {
  testing::internal::CaptureStdout();
  call();
  ConsoleFlush();
  return testing::internal::GetCapturedStdout();
}

// ";период дискретизации " in code page 866: the period line up to its digits.
inline const std::string PeriodHead =
    ";\xAF\xA5\xE0\xA8\xAE\xA4 \xA4\xA8\xE1\xAA\xE0\xA5\xE2\xA8\xA7\xA0\xE6\xA8\xA8 ";
// " мкс" in code page 866: the period line after its digits, without CR LF.
inline const std::string PeriodTail = " \xAC\xAA\xE1";

struct RunResult {
  int status = -1;  // exit status, or -1 when the tool did not exit normally
  std::string console;
  std::string errors;  // what went to standard error
};

// Runs exe with dir as its working directory; shellPrefix is put before the
// command in the child shell that system() starts (for "ulimit -f 1;" and
// the like). Standard output goes to a file beside dir, not into it, unless
// stdoutRedirect says where instead ("> /dev/full", ">&-"); standard error
// goes to a file beside dir. args (shell words) follow the program's name.
inline RunResult RunTool(const fs::path& dir, const std::string& exe, const std::string& shellPrefix = "",
                         const std::string& stdoutRedirect = "", const std::string& args = "") {
  const fs::path console = dir.parent_path() / (dir.filename().string() + ".console");
  const fs::path errors = dir.parent_path() / (dir.filename().string() + ".errors");
  const std::string out = stdoutRedirect.empty() ? "> '" + console.string() + "'" : stdoutRedirect;
  const std::string cmd =
      "cd '" + dir.string() + "' && " + shellPrefix + " '" + exe + "' " + args + " " + out + " 2> '" + errors.string() + "'";
  const int raw = std::system(cmd.c_str());
  RunResult r;
  if (raw != -1 && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
  r.console = ReadFile(console);
  r.errors = ReadFile(errors);
  fs::remove(console);
  fs::remove(errors);
  return r;
}

// Whether table is a whole table of the default settings: the label, the
// period line, 128 data lines, nothing more.
inline bool WholeDefaultTable(const std::string& table) {
  if (table.rfind("F_1477:\r\n" + PeriodHead + "100" + PeriodTail + "\r\n", 0) != 0) return false;
  std::size_t lines = 0;
  for (std::size_t i = 0; i + 1 < table.size(); ++i) lines += table[i] == '\r' && table[i + 1] == '\n';
  return lines == 130 && table.size() >= 2 && table.compare(table.size() - 2, 2, "\r\n") == 0;
}

// The console report of a first run for one table: the deletion of a file
// that does not exist yet.
inline std::string FirstRunReport(const std::string& name) {
  return "\r\nDeleting:\t" + name + "\r\nFile not found or no such file or directory\r\n";
}

// "О.К." and CR LF, code page 866.
inline const std::string DoneLine = "\x8E.\x8A.\r\n";

// "Ошибка открытия файла " in code page 866, then the name and CR LF.
inline std::string OpenFailure(const std::string& name) {
  return "\x8E\xE8\xA8\xA1\xAA\xA0 \xAE\xE2\xAA\xE0\xEB\xE2\xA8\xEF \xE4\xA0\xA9\xAB\xA0 " + name + "\r\n";
}

// "Ошибка записи файла " in code page 866, then the name and CR LF.
inline std::string WriteFailure(const std::string& name) {
  return "\x8E\xE8\xA8\xA1\xAA\xA0 \xA7\xA0\xAF\xA8\xE1\xA8 \xE4\xA0\xA9\xAB\xA0 " + name + "\r\n";
}

// The whole console of a default first run from the first frequency up to,
// not including, stop.
inline std::string FirstRunReports(unsigned from, unsigned stop) {
  std::string s;
  for (unsigned f = from; f < stop; ++f) s += FirstRunReport(std::to_string(f) + ".asm");
  return s;
}


// The names in a directory.
inline std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}
