// Helpers of the tests: a temporary directory of their own, whole files as
// strings, the built tool run in a directory with its console captured.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Settings.h"
#include "mask/CreateMask.h"
#include "platform/Console.h"
#include "output/TableText.h"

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
  explicit TempDir(const fs::path& base = fs::temp_directory_path()) {
    std::string templ = (base / "tonetab-test-XXXXXX").string();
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

// The table 1480.asm of the default sweep as the tool has always written it
// (tests/golden).
inline std::string Golden1480() { return ReadFile(fs::path(TONETAB_GOLDEN_DIR) / "1480.asm"); }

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


// The inode number of p (not following a link), 0 when there is none.
inline std::uint64_t Inode(const fs::path& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

#ifdef TONETAB_VARIANTS_DIR
// The program of the variant built from tests/variants/<variant>.cmake.
inline std::string VariantExe(const std::string& variant) {
  return (fs::path(TONETAB_VARIANTS_DIR) / variant / "tonetab").string();
}
#endif

// The text of a table after its first `skip` lines.
inline std::string TableAfter(const std::string& table, int skip) {
  std::size_t at = 0;
  for (int i = 0; i < skip; ++i) at = table.find("\r\n", at) + 2;
  return table.substr(at);
}

// Line n (from 1) of a table, without its CR LF.
inline std::string TableLine(const std::string& table, int n) {
  const std::string rest = TableAfter(table, n - 1);
  return rest.substr(0, rest.find("\r\n"));
}

// The names in a directory.
inline std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// The whole table of frq Hz with the default label and period.
inline std::string DefaultTable(std::uint16_t frq) {
  char head[LabelMax + LineSize];
  const std::size_t headLen = TableHead("F_1477:\n", 0.0001, head);
  ToneMask mask;
  CreateMask(frq, 0.0001, mask);
  char table[TableSize];
  return std::string(table, TableText(head, headLen, mask, table));
}

// The frequency of a file named like a table of the default form
// ("1480.asm"), or -1 for any other name.
inline long TableFrequency(const std::string& name) {
  const std::size_t dot = name.find(".asm");
  if (dot == 0 || dot == std::string::npos || dot + 4 != name.size() || name.find_first_not_of("0123456789") != dot)
    return -1;
  return std::stol(name.substr(0, dot));
}

// Whether name is one of the program's hidden temporaries: ".NAME.<process
// id>-<8 hexadecimal digits>.tmp"; with process (not 0), that process's.
inline bool HiddenTemp(const std::string& name, pid_t process = 0) {
  if (name.size() < 16 || name[0] != '.' || name.compare(name.size() - 4, 4, ".tmp") != 0) return false;
  const std::size_t dash = name.rfind('-');
  const std::size_t dot = name.rfind('.', dash);
  if (dash == std::string::npos || dot == std::string::npos || dash + 13 != name.size()) return false;
  const std::string pid = name.substr(dot + 1, dash - dot - 1);
  if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return false;
  return process == 0 || pid == std::to_string(process);
}

// Starts argv[0] with its arguments in dir, standard output into the file
// console (thrown away when empty), standard error into errors (the same),
// without core dumps, with env ("NAME=value") added to its environment;
// answers the process.
inline pid_t StartProgram(const fs::path& dir, const std::vector<std::string>& argv, const fs::path& console = "",
                          const fs::path& errors = "", const std::string& env = "") {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int out = open(console.empty() ? "/dev/null" : console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errors.empty() ? "/dev/null" : errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (!env.empty()) putenv(const_cast<char*>(env.c_str()));
    execv(args[0], args.data());
    _exit(127);
  }
  return pid;
}

// Waits for the process; answers its exit status, or 128 + the signal
// that ended it.
inline int Finish(pid_t pid) {
  int raw = 0;
  if (waitpid(pid, &raw, 0) != pid) return -1;
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}
