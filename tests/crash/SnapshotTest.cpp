// Power cuts taken as instant snapshots. The file system under test is an
// image on a reflink-capable xfs, itself an image on a tmpfs of the test's
// own; a copy of the image by reflink (cp --reflink=always) is atomic with
// respect to everything the loop device has written, so it is a state a
// power cut could leave at that instant, also in the middle of a run. Each
// copy is repaired as a reboot would (e2fsck -fy; xfs and btrfs replay
// their logs at mount) and mounted, and every file named like a table must
// be its own frequency's table of the earlier run or of the new one, or be
// absent; after a run that ended with status 0, every new table.
//
// A run over an earlier run with other settings, on ext4 (also with
// fast_commit), ext4 without a journal, ext2, xfs and btrfs (where the
// kernel has it): a few states of 4,000 tables by default;
// TONETAB_CRASH_LARGE=1 takes 30 states of 20,000 tables. The new run labels
// every table with its frequency, so that no two are alike and a name
// holding another table's bytes is told, with the table it holds. TONETAB_CRASH_SEED=n repeats a run's moments. Without durability
// the states are taken while the file system is written out after the run
// (sync -f), and what they hold is printed and checked against what that
// mode may leave: on file systems that log their metadata in order, whole
// tables of either run and empty files (and on ext4 with a journal files of
// NUL bytes); without a journal, and on ext4 with fast_commit, anything.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

namespace {

int Sh(const std::string& command, const fs::path& log) {
  const int raw = std::system((command + " >>'" + log.string() + "' 2>&1").c_str());
  return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool Have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Whether the process has not ended yet (leaving it to be waited for).
bool Running(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

bool KernelHas(const std::string& fileSystem) {
  return std::system(("grep -qw " + fileSystem + " /proc/filesystems").c_str()) == 0;
}

bool Large() {
  const char* large = std::getenv("TONETAB_CRASH_LARGE");
  return large != nullptr && std::string(large) == "1";
}

struct FileSystem {
  const char* name;
  const char* kernelName;  // as in /proc/filesystems
  const char* mkfs;        // followed by the image
  bool fsck;               // e2fsck -fy before a copy is mounted
  const char* copyOptions; // mounting a copy beside the original
  bool nulBytesAllowed;    // without durability, files of NUL bytes measured here
  bool ordered;            // metadata logged in order: without durability, nothing but
                           // whole tables, empty files (and NUL bytes where allowed)
};

const FileSystem fileSystems[] = {
    {"ext4", "ext4", "mkfs.ext4 -q -F", true, "", true, true},
    {"ext4 with fast_commit", "ext4", "mkfs.ext4 -q -F -O fast_commit", true, "", true, false},
    {"ext4 without a journal", "ext4", "mkfs.ext4 -q -F -O ^has_journal", true, "", false, false},
    {"ext2", "ext2", "mkfs.ext2 -q -F", true, "", false, false},
    {"xfs", "xfs", "mkfs.xfs -q -f", false, "nouuid", false, true},
    {"btrfs", "btrfs", "mkfs.btrfs -q -f", false, "", false, true},
};

void PrintTo(const FileSystem& fileSystem, std::ostream* out) { *out << fileSystem.name; }

// Why this file system cannot be tested here ("" when it can); a missing
// program fails instead where TONETAB_REQUIRE_HOSTS=1.
std::string Unavailable(const FileSystem& fileSystem) {
  if (geteuid() != 0) return "SKIPPED: needs root (loop devices, mount)";
  if (!KernelHas("xfs")) return "SKIPPED: the kernel has no xfs for the reflink copies";
  if (!KernelHas(fileSystem.kernelName)) return std::string("SKIPPED: the kernel has no ") + fileSystem.kernelName;
  const std::string mkfs(fileSystem.mkfs);
  const std::string own = mkfs.substr(0, mkfs.find(' '));
  for (const char* program : {"mkfs.xfs", "e2fsck", "losetup", "mount", "umount", "cp", own.c_str()}) {
    if (!Have(program)) {
      const std::string why = std::string(program) + " is not installed (see .ci/run for the packages)";
      const char* require = std::getenv("TONETAB_REQUIRE_HOSTS");
      if (require != nullptr && std::string(require) == "1" && own != "mkfs.btrfs") return "FAILED: " + why;
      return "SKIPPED: " + why;
    }
  }
  if (std::system("losetup -f >/dev/null 2>&1") != 0) return "SKIPPED: no free loop device";
  return "";
}

// A mount of the test's own, undone when the object goes.
class Mount {
 public:
  Mount(const std::string& what, const fs::path& point, const fs::path& log) : point_(point), log_(log) {
    fs::create_directories(point_);
    ok_ = Sh("mount " + what + " '" + point_.string() + "'", log_) == 0;
  }
  ~Mount() {
    if (ok_) Sh("umount '" + point_.string() + "' || umount -l '" + point_.string() + "'", log_);
  }
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;
  bool ok() const { return ok_; }

 private:
  fs::path point_, log_;
  bool ok_ = false;
};

std::string LoopOf(const fs::path& image, const std::string& options = "") {
  return "-o loop" + (options.empty() ? "" : "," + options) + " '" + image.string() + "'";
}

// The tables of one run by name, and which name holds which bytes.
struct Tables {
  std::map<std::string, std::string> byName;
  std::map<std::string, std::string> nameOf;  // bytes -> name
};

Tables Read(const fs::path& dir) {
  Tables tables;
  for (const std::string& name : Names(dir)) {
    tables.byName[name] = ReadFile(dir / name);
    tables.nameOf[tables.byName[name]] = name;
  }
  return tables;
}

// What the names of a copy hold.
struct State {
  unsigned fresh = 0, earlier = 0, empty = 0, nul = 0;
  std::vector<std::string> bad;  // "NAME (what it holds)"
  std::vector<std::string> others;
  bool mounted = false;
  std::string Summary() const {
    return std::to_string(fresh) + " new, " + std::to_string(earlier) + " old, " + std::to_string(empty) +
           " empty, " + std::to_string(nul) + " of NUL bytes, " + std::to_string(bad.size()) + " with other bytes, " +
           std::to_string(others.size()) + " other files";
  }
};

State Examine(const fs::path& dir, const Tables& fresh, const Tables& earlier) {
  State state;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return state;
  for (const std::string& name : Names(dir)) {
    if (TableFrequency(name) < 0) {
      state.others.push_back(name);
      continue;
    }
    const std::string bytes = ReadFile(dir / name);
    const auto n = fresh.byName.find(name), e = earlier.byName.find(name);
    if (n != fresh.byName.end() && bytes == n->second) {
      ++state.fresh;
    } else if (e != earlier.byName.end() && bytes == e->second) {
      ++state.earlier;
    } else if (bytes.empty()) {
      ++state.empty;
    } else if (bytes.find_first_not_of('\0') == std::string::npos) {
      ++state.nul;
    } else {
      const auto asNew = fresh.nameOf.find(bytes), asOld = earlier.nameOf.find(bytes);
      state.bad.push_back(name + (asNew != fresh.nameOf.end()   ? " (the new " + asNew->second + ")"
                                  : asOld != earlier.nameOf.end() ? " (the old " + asOld->second + ")"
                                                                  : " (" + std::to_string(bytes.size()) + " bytes of neither)"));
    }
  }
  return state;
}

class Snapshot : public testing::TestWithParam<FileSystem> {};

TEST_P(Snapshot, EveryNameItsOwnTableOrAbsent) {
  const FileSystem& fileSystem = GetParam();
  {
    const std::string why = Unavailable(fileSystem);
    if (why.rfind("FAILED", 0) == 0) FAIL() << why;
    if (!why.empty()) GTEST_SKIP() << why;
  }
  const unsigned tables = Large() ? 20000 : 4000;
  const unsigned states = Large() ? 30 : 3;
  std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  if (const char* given = std::getenv("TONETAB_CRASH_SEED")) seed = std::strtoull(given, nullptr, 10);
  std::mt19937_64 random(seed);
  std::cout << fileSystem.name << ": " << tables << " tables, seed " << seed << std::endl;

  TempDir work;
  const fs::path log = work / "log";
  // The old and the new tables, for comparison (written on the tmpfs).
  Mount ram("-t tmpfs -o size=" + std::string(Large() ? "3g" : "1g") + " tmpfs", work / "ram", log);
  ASSERT_TRUE(ram.ok()) << ReadFile(log);
  const std::vector<std::string> oldRun = {TONETAB_GENERATOR_EXE, "--beg-freq", "1", "--end-freq",
                                           std::to_string(tables), "--diskret", "0.00011"};
  // Every new table labelled with its frequency: no two alike (at 0.0001 s
  // the tables of f and f + 10000 are otherwise the same bytes), so that a
  // name holding another table's bytes is seen, and named.
  const std::vector<std::string> newRun = {TONETAB_GENERATOR_EXE, "--beg-freq", "1", "--end-freq",
                                           std::to_string(tables), "--label", "F_@FREQ@:\\n"};
  auto With = [](std::vector<std::string> run, const char* durable) {
    run.insert(run.end(), {"--durable", durable});
    return run;
  };
  fs::create_directories(work / "ram" / "old");
  fs::create_directories(work / "ram" / "new");
  ASSERT_EQ(Finish(StartProgram(work / "ram" / "old", With(oldRun, "off"))), 0);
  ASSERT_EQ(Finish(StartProgram(work / "ram" / "new", With(newRun, "off"))), 0);
  const Tables earlier = Read(work / "ram" / "old"), fresh = Read(work / "ram" / "new");
  fs::remove_all(work / "ram" / "old");
  fs::remove_all(work / "ram" / "new");
  ASSERT_EQ(fresh.byName.size(), tables);
  ASSERT_EQ(fresh.nameOf.size(), tables) << "two new tables alike";

  // The xfs that takes the copies, on the tmpfs.
  const fs::path hostImage = work / "ram" / "host.img", host = work / "host";
  ASSERT_EQ(Sh("truncate -s 8G '" + hostImage.string() + "' && mkfs.xfs -q -f -m reflink=1 '" + hostImage.string() + "'",
               log),
            0)
      << ReadFile(log);
  Mount hostMount(LoopOf(hostImage), host, log);
  ASSERT_TRUE(hostMount.ok()) << ReadFile(log);

  for (const bool durable : {true, false}) {
    const std::string mode = durable ? "durable" : "without durability";
    SCOPED_TRACE(std::string(fileSystem.name) + ", " + mode);
    const fs::path image = host / "disk.img", point = work / "mnt";
    ASSERT_EQ(Sh("truncate -s 1G '" + image.string() + "' && " + fileSystem.mkfs + " '" + image.string() + "'", log), 0)
        << ReadFile(log);
    std::vector<fs::path> copies;
    int status = -1;
    {
      Mount disk(LoopOf(image), point, log);
      ASSERT_TRUE(disk.ok()) << ReadFile(log);
      const fs::path out = point / "out";
      fs::create_directory(out);
      // The earlier run, on the disk before the new one starts; its time
      // spreads the moments of the durable run's copies.
      const auto start = std::chrono::steady_clock::now();
      ASSERT_EQ(Finish(StartProgram(out, With(oldRun, "on"))), 0);
      const auto took = std::chrono::steady_clock::now() - start;
      ASSERT_EQ(Sh("sync", log), 0);
      auto Copy = [&] {
        const fs::path copy = host / ("copy" + std::to_string(copies.size()) + ".img");
        if (Sh("cp --reflink=always '" + image.string() + "' '" + copy.string() + "'", log) == 0) copies.push_back(copy);
      };
      std::vector<std::chrono::steady_clock::duration> moments;
      if (durable) {
        std::uniform_int_distribution<long long> at(0, took.count() * 11 / 10);
        for (unsigned i = 0; i + 1 < states; ++i) moments.push_back(std::chrono::steady_clock::duration(at(random)));
        std::sort(moments.begin(), moments.end());
      }
      const pid_t pid = StartProgram(out, With(newRun, durable ? "on" : "off"), work / "console");
      ASSERT_GT(pid, 0);
      const auto began = std::chrono::steady_clock::now();
      for (const auto& moment : moments) {
        std::this_thread::sleep_until(began + moment);
        if (!Running(pid)) break;
        Copy();
      }
      status = Finish(pid);
      EXPECT_EQ(status, 0) << ReadFile(work / "console");
      if (!durable) {
        // The run's tables written out after it: copies while that happens.
        const pid_t sync = StartProgram(out, {"/bin/sync", "-f", "."});
        std::uniform_int_distribution<int> ms(5, 40);
        for (unsigned i = 0; i + 1 < states; ++i) {
          if (!Running(sync)) break;
          Copy();
          std::this_thread::sleep_for(std::chrono::milliseconds(ms(random)));
        }
        EXPECT_EQ(Finish(sync), 0);
      }
      Copy();  // the state once the run (and its writeout) ended
    }
    ASSERT_FALSE(copies.empty()) << ReadFile(log);
    fs::remove(image);
    unsigned badStates = 0, unmountable = 0;
    for (std::size_t i = 0; i < copies.size(); ++i) {
      const bool last = i + 1 == copies.size();
      SCOPED_TRACE("state " + std::to_string(i) + (last ? ", after the run" : ""));
      if (fileSystem.fsck) {
        // Whether the kernel mounts the state as it is, before any e2fsck
        // (on a copy of the copy), for the record.
        const fs::path probe = host / "probe.img";
        bool mounts = false;
        if (Sh("cp --reflink=always '" + copies[i].string() + "' '" + probe.string() + "'", log) == 0) {
          Mount asIs(LoopOf(probe), work / "probe", log);
          mounts = asIs.ok();
        }
        fs::remove(probe);
        if (!mounts) ++unmountable;
      }
      // e2fsck: 0 clean, 1 and 2 repaired, 4 and above not repaired.
      if (fileSystem.fsck) ASSERT_LT(Sh("e2fsck -fy '" + copies[i].string() + "'", log), 4) << ReadFile(log);
      State state;
      {
        Mount copy(LoopOf(copies[i], fileSystem.copyOptions), work / "copy", log);
        ASSERT_TRUE(copy.ok()) << ReadFile(log);
        state = Examine(work / "copy" / "out", fresh, earlier);
      }
      fs::remove(copies[i]);
      badStates += !state.bad.empty() || state.empty + state.nul != 0 ? 1 : 0;
      EXPECT_TRUE(state.others.empty()) << "left: " << state.others.front();
      if (durable) {
        EXPECT_TRUE(state.bad.empty()) << state.bad.front() << "; " << state.Summary();
        EXPECT_EQ(state.empty + state.nul, 0u) << state.Summary();
      } else if (fileSystem.ordered) {
        // What a run without durability may leave, as the documentation says.
        EXPECT_TRUE(state.bad.empty()) << state.bad.front() << "; " << state.Summary();
        if (!fileSystem.nulBytesAllowed) EXPECT_EQ(state.nul, 0u) << state.Summary();
      }
      // (Without durability, where the file system keeps no order, any bytes
      // may be left.)
      if (last && (durable || status == 0)) EXPECT_EQ(state.fresh, tables) << state.Summary();
      std::cout << fileSystem.name << ", " << mode << ", state " << i << (last ? " (after the run)" : "") << ": "
                << state.Summary() << (state.bad.empty() ? "" : "; e.g. " + state.bad.front()) << std::endl;
    }
    std::cout << fileSystem.name << ", " << mode << ": " << badStates << " of " << copies.size()
              << " states with a name not its own table (or empty, or NUL bytes)"
              << (fileSystem.fsck ? "; " + std::to_string(unmountable) + " the kernel did not mount before e2fsck" : "")
              << std::endl;
  }
}

INSTANTIATE_TEST_SUITE_P(ReflinkCopies, Snapshot, testing::ValuesIn(fileSystems),
                         [](const testing::TestParamInfo<FileSystem>& info) {
                           const std::string name = info.param.name;
                           return name == "ext4"                     ? std::string("Ext4")
                                  : name == "ext4 with fast_commit"  ? std::string("Ext4FastCommit")
                                  : name == "ext4 without a journal" ? std::string("Ext4WithoutJournal")
                                  : name == "ext2"                   ? std::string("Ext2")
                                  : name == "xfs"                    ? std::string("Xfs")
                                                                     : std::string("Btrfs");
                         });

}  // namespace
