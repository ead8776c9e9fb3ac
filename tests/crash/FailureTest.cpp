// Failures of the three programs, each with its exit status and the line
// on standard error that names the file and the cause: a read-only
// directory and a read-only mount, a missing directory, no space, no
// inodes, too many open files, a disk that fails its writes, and standard
// output full or closed. The places are small file systems of the test's own
// (root, mount; skipped otherwise); a read-only directory is read-only for
// an unprivileged user the program runs as (setpriv), root writing anyway.
// The disk that fails is ext4 without a journal on an image on a tmpfs
// filled after it was mounted: the loop device's writes then fail, which the
// kernel reports as the tmpfs's lack of space (ENOSPC) or as EIO.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

int Sh(const std::string& command) {
  const int raw = std::system((command + " >/dev/null 2>&1").c_str());
  return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool Have(const char* program) { return Sh(std::string("command -v ") + program) == 0; }

// The mounts of one case, undone in reverse order when it ends.
class Mounts {
 public:
  Mounts() = default;
  Mounts(const Mounts&) = delete;
  Mounts& operator=(const Mounts&) = delete;
  ~Mounts() {
    for (auto p = points_.rbegin(); p != points_.rend(); ++p) Sh("umount '" + *p + "' || umount -l '" + *p + "'");
  }
  bool Mount(const std::string& what, const fs::path& point) {
    fs::create_directories(point);
    if (Sh("mount " + what + " '" + point.string() + "'") != 0) return false;
    points_.push_back(point.string());
    return true;
  }

 private:
  std::vector<std::string> points_;
};

// One program as the cases run it: its file, its arguments, the first file it
// writes and how its lines on standard error end.
struct Program {
  const char* name;
  std::string exe;
  std::string args;
  std::string first;
  std::string lineEnd;
};

const Program programs[] = {
    {"tonetab", TONETAB_EXE, "", "1480.asm", "\r\n"},
    {"tonetab-generate", TONETAB_GENERATOR_EXE, "--end-freq 1481 --durable on", "1480.asm", "\r\n"},
    {"tonetab-response", TONETAB_RESPONSE_EXE, "--beg-freq 1000 --end-freq 1000", "response.csv", "\n"},
};

// What a case sets up: the directory the program runs in (inside the
// case's own one), or "" when the place cannot be made here (why in *skip).
using Place = std::function<fs::path(const fs::path& root, Mounts& mounts, std::string* skip)>;

struct Failure {
  const char* what;
  Place place;
  std::string prefix;    // before the program on its command line
  std::string redirect;  // of its standard output ("" for a file)
  std::string extra;     // more arguments, for tonetab-generate alone
  std::string named;     // the name the line gives ("" for the first file)
  std::vector<std::string> causes;  // one of these follows "could not be written: "
  int status;
  // tonetab's report of deleting the earlier table, which is not there.
  std::string deletion = "File not found or no such file or directory";
};

fs::path Plain(const fs::path& root, Mounts&, std::string*) {
  fs::create_directories(root / "run");
  return root / "run";
}

fs::path Tmpfs(const fs::path& root, Mounts& mounts, std::string* skip, const std::string& options) {
  if (!mounts.Mount("-t tmpfs -o " + options + " tmpfs", root / "run")) {
    *skip = "a tmpfs cannot be mounted here";
    return "";
  }
  return root / "run";
}

const std::string NewFile = " (the directory . refused a new file)";

const Failure failures[] = {
    {"read-only directory",
     [](const fs::path& root, Mounts& m, std::string* skip) {
       fs::path run = Plain(root, m, skip);
       fs::permissions(root, fs::perms::all, fs::perm_options::replace);
       fs::permissions(run, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                       fs::perm_options::replace);
       if (!Have("setpriv")) *skip = "setpriv (util-linux) is not installed";
       return run;
     },
     "setpriv --reuid=65534 --regid=65534 --clear-groups", "", "", "", {"Permission denied" + NewFile}, 5},
    {"read-only mount",
     [](const fs::path& root, Mounts& m, std::string* skip) { return Tmpfs(root, m, skip, "ro,size=1m"); }, "", "", "",
     "", {"Read-only file system" + NewFile}, 5, "Permission denied"},
    // (A new unnamed file in a removed directory: Linux answers EPERM.)
    {"missing directory (the working directory removed, or --start-path)", Plain, "rmdir \"$PWD\" &&", "",
     "--start-path missing/", "missing/1480.asm",
     {"No such file or directory" + NewFile, "Operation not permitted" + NewFile,
      "No such file or directory (the directory missing/ refused a new file)"},
     5},
    {"no space",
     [](const fs::path& root, Mounts& m, std::string* skip) {
       const fs::path run = Tmpfs(root, m, skip, "size=4k");
       if (!run.empty()) WriteFile(run / "fill", std::string(4096, 'x'));
       return run;
     },
     "", "", "", "", {"No space left on device (the new file could not be written in full)"}, 5},
    {"no inodes",
     [](const fs::path& root, Mounts& m, std::string* skip) {
       const fs::path run = Tmpfs(root, m, skip, "size=1m,nr_inodes=2");
       if (!run.empty()) WriteFile(run / "fill", "x");
       return run;
     },
     "", "", "", "", {"No space left on device" + NewFile}, 5},
    {"too many open files", Plain, "prlimit --nofile=3:3", "", "", "", {"Too many open files" + NewFile}, 5},
    {"a disk that fails its writes",
     [](const fs::path& root, Mounts& m, std::string* skip) -> fs::path {
       if (!Have("mkfs.ext4") || !Have("losetup") || Sh("losetup -f") != 0) {
         *skip = "no mkfs.ext4 or no free loop device";
         return "";
       }
       if (!m.Mount("-t tmpfs -o size=40m tmpfs", root / "ram") ||
           Sh("truncate -s 30M '" + (root / "ram" / "img").string() + "' && mkfs.ext4 -q -F -O ^has_journal '" +
              (root / "ram" / "img").string() + "'") != 0 ||
           !m.Mount("-o loop,errors=continue '" + (root / "ram" / "img").string() + "'", root / "run")) {
         *skip = "the image cannot be made or mounted";
         return "";
       }
       Sh("dd if=/dev/zero of='" + (root / "ram" / "fill").string() + "' bs=1M");
       return root / "run";
     },
     "", "", "", "",
     {"Input/output error (the new file could not be made stable)",
      "No space left on device (the new file could not be made stable)"},
     5},
};

TEST(Failures, EachProgramSaysItsCause) {
  if (geteuid() != 0) GTEST_SKIP() << "SKIPPED: needs root (mount)";
  if (!Have("prlimit")) GTEST_SKIP() << "SKIPPED: prlimit (util-linux) is not installed";
  for (const Failure& failure : failures) {
    for (const Program& program : programs) {
      SCOPED_TRACE(std::string(program.name) + ": " + failure.what);
      // tonetab's tables are durable only in a durable build, which a disk
      // that fails later needs.
      if (std::string(program.name) == "tonetab" && std::string(failure.what).rfind("a disk", 0) == 0 && !Durable)
        continue;
      TempDir root;
      Mounts mounts;
      std::string skip;
      const fs::path run = failure.place(root.path(), mounts, &skip);
      if (!skip.empty()) {
        std::cout << "SKIPPED " << failure.what << ": " << skip << std::endl;
        continue;
      }
      const bool extra = std::string(program.name) == "tonetab-generate" && !failure.extra.empty();
      const RunResult result = RunTool(run, program.exe, failure.prefix, failure.redirect,
                                       program.args + (extra ? " " + failure.extra : ""));
      EXPECT_EQ(result.status, failure.status) << result.errors;
      const std::string name = extra ? failure.named : program.first;
      bool said = false;
      for (const std::string& cause : failure.causes)
        said = said || result.errors == std::string(program.name) + ": " + name + " could not be written: " + cause +
                            program.lineEnd;
      EXPECT_TRUE(said) << "standard error: " << result.errors;
      // tonetab's fixed texts stay as they are: the deletion reported, then
      // the table that could not be opened or written.
      if (std::string(program.name) == "tonetab") {
        const bool written = failure.causes.front().find("directory") == std::string::npos;
        EXPECT_EQ(result.console, "\r\nDeleting:\t" + name + "\r\n" + failure.deletion + "\r\n" +
                                      (written ? WriteFailure(name) : OpenFailure(name)));
      }
    }
  }
}

// Standard output full or closed: status 4 and the line, for a run and for
// what the programs print before any run.
TEST(Failures, StandardOutputFullOrClosed) {
  struct Output {
    const char* redirect;
    const char* cause;
  };
  const Output outputs[] = {{"> /dev/full", "No space left on device"}, {">&-", "Bad file descriptor"}};
  struct Printing {
    const Program* program;
    std::string args;
    std::string lineEnd;  // of the line (the run's own, or "\n" before one)
  };
  const std::vector<Printing> printings = {
      {&programs[0], "", "\r\n"},
      {&programs[1], programs[1].args, "\r\n"},
      {&programs[1], "--help", "\n"},
      {&programs[1], "--version", "\n"},
      {&programs[1], "--list", "\n"},
      {&programs[2], programs[2].args, "\n"},
      {&programs[2], "--help", "\n"},
      {&programs[2], "--version", "\n"},
  };
  for (const Output& output : outputs) {
    for (const Printing& p : printings) {
      SCOPED_TRACE(std::string(p.program->name) + " " + p.args + " " + output.redirect);
      TempDir dir;
      const RunResult result = RunTool(dir.path(), p.program->exe, "", output.redirect, p.args);
      EXPECT_EQ(result.status, 4);
      const std::string line = std::string(p.program->name) + ": standard output could not be written: " + output.cause;
      const bool run = p.args.empty() || p.args == p.program->args;
      EXPECT_EQ(result.errors, line + (run ? "; the report above is incomplete" : "") + p.lineEnd);
    }
  }
}

// A durable run on ext4 with fast commits: where the program may write the
// names in place (root) it says nothing; where it may not (an unprivileged
// user), it says once that a check at boot can lose them. Without fast
// commits nothing is said.
TEST(Durability, FastCommitsSaidWhereNamesCannotBeWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "SKIPPED: needs root (mount)";
  if (!Have("mkfs.ext4") || !Have("setpriv") || Sh("losetup -f") != 0)
    GTEST_SKIP() << "SKIPPED: needs mkfs.ext4, setpriv and a free loop device";
  const std::string caveat =
      "tonetab-generate: the tables in . are durable, but on ext4 with fast commits, where a check at boot (e2fsck "
      "1.47.0) can lose names made stable unless the program may write them in place (CAP_SYS_ADMIN); see "
      "docs/durability.md\r\n";
  const std::string asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  struct Case {
    const char* features;
    const char* who;
    std::string prefix, errors;
  };
  const Case cases[] = {{"-O fast_commit", "root", "", ""},
                        {"-O fast_commit", "an unprivileged user", asUser, caveat},
                        {"", "an unprivileged user", asUser, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("mkfs.ext4 ") + c.features + ", " + c.who);
    TempDir root;
    Mounts mounts;
    const fs::path image = root / "ext4.img", run = root / "run";
    ASSERT_EQ(Sh("truncate -s 256M '" + image.string() + "' && mkfs.ext4 -q -F " + c.features + " '" +
                 image.string() + "'"),
              0);
    ASSERT_TRUE(mounts.Mount("-o loop '" + image.string() + "'", run));
    fs::permissions(root.path(), fs::perms::all, fs::perm_options::replace);
    fs::permissions(run, fs::perms::all, fs::perm_options::replace);
    const RunResult result = RunTool(run, TONETAB_GENERATOR_EXE, c.prefix, "", "--end-freq 1481 --durable on");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, c.errors);
  }
}

}  // namespace
