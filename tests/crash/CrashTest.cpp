// Power cuts and disk errors, on file systems of their own: loop-mounted
// images of ext4, ext4 without a journal and xfs. A power cut is simulated
// by shutting the file system down without a log flush (valid at any
// moment, also during a run) or by copying its image while it is mounted
// (valid once nothing is being written); a disk whose writes fail at
// writeback is an image on a small tmpfs that is then filled. After each,
// every file named like a table is that table byte for byte, or absent;
// after a run that ended with status 0, every table is there. Without
// durability (--durable off) the test shows what that mode leaves: whole
// tables, empty ones, or none.
//
// Needs root, loop devices and the programs of e2fsprogs and xfsprogs; skips
// otherwise ("SKIPPED:"), except that a missing program fails where
// TONETAB_REQUIRE_HOSTS=1 (CI).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

namespace {

// Runs a shell command, its output appended to log; answers its exit status.
int Sh(const std::string& command, const fs::path& log) {
  const int raw = std::system((command + " >>'" + log.string() + "' 2>&1").c_str());
  return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Why these tests cannot run here ("" when they can); a missing program
// fails instead where the environment asks for every test to run.
std::string Unavailable() {
  if (geteuid() != 0) return "SKIPPED: needs root (loop devices, mount)";
  for (const char* program : {"mkfs.ext4", "e2fsck", "mkfs.xfs", "xfs_io", "losetup", "mount", "umount"}) {
    if (std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) != 0) {
      const std::string why = std::string(program) + " is not installed (see .ci/run for the packages)";
      const char* require = std::getenv("TONETAB_REQUIRE_HOSTS");
      if (require != nullptr && std::string(require) == "1") return "FAILED: " + why;
      return "SKIPPED: " + why;
    }
  }
  if (std::system("losetup -f >/dev/null 2>&1") != 0) return "SKIPPED: no free loop device";
  return "";
}

#define REQUIRE_LOOP_DEVICES()                                  \
  do {                                                          \
    const std::string why = Unavailable();                      \
    if (why.rfind("FAILED", 0) == 0) FAIL() << why;             \
    if (!why.empty()) GTEST_SKIP() << why;                      \
  } while (false)

struct FileSystem {
  const char* name;
  const char* mkfs;           // followed by the image
  unsigned megabytes;         // the image's size (sparse)
  const char* mountOptions;   // commit=1: ext4 commits names every second, not every 5 s
  const char* copyOptions;    // mounting a copy of an image beside the original
  bool fsck;                  // e2fsck before a crashed image is mounted again
  const char* wholePages;     // for mkfs: blocks of a page each
};

const FileSystem fileSystems[] = {
    {"ext4", "mkfs.ext4 -q -F", 64, "commit=1", "commit=1", true, " -b 4096"},
    {"ext4 without a journal", "mkfs.ext4 -q -F -O ^has_journal", 64, "", "", true, " -b 4096"},
    {"xfs", "mkfs.xfs -q -f", 300, "", "nouuid", false, ""},
};

void PrintTo(const FileSystem& fileSystem, std::ostream* out) { *out << fileSystem.name; }

// An image file with a file system, mounted (and unmounted at the end).
class Mounted {
 public:
  Mounted(const FileSystem& fileSystem, const fs::path& image, const fs::path& point, const fs::path& log,
          bool make = true)
      : fs_(fileSystem), image_(image), point_(point), log_(log) {
    fs::create_directories(point_);
    if (make) {
      Sh("truncate -s " + std::to_string(fs_.megabytes) + "M '" + image_.string() + "'", log_);
      made_ = Sh(std::string(fs_.mkfs) + " '" + image_.string() + "'", log_) == 0;
    }
    made_ = (made_ || !make) && Mount(make ? fs_.mountOptions : fs_.copyOptions);
  }
  ~Mounted() {
    if (mounted_) Sh("umount '" + point_.string() + "' || umount -l '" + point_.string() + "'", log_);
  }
  Mounted(const Mounted&) = delete;
  Mounted& operator=(const Mounted&) = delete;

  bool ok() const { return made_; }
  const fs::path& point() const { return point_; }

  // A power cut now: nothing more reaches the disk (what still runs there
  // gets errors).
  bool Shutdown() { return Sh("xfs_io -x -c shutdown '" + point_.string() + "'", log_) == 0; }
  // The same, then the file system mounted again (its log replayed, or
  // repaired where it has none); nothing may run there.
  bool CutByShutdown() { return Shutdown() && Remount(); }
  // The file system as the disk holds it now, as a copy mounted at point
  // (valid while nothing is being written).
  bool CopyTo(const fs::path& copy) const {
    return Sh("cp --sparse=always '" + image_.string() + "' '" + copy.string() + "'", log_) == 0 && Repair(copy);
  }
  // Unmounted and mounted again (repaired first where that is done).
  bool Remount() {
    mounted_ = Sh("umount '" + point_.string() + "'", log_) != 0;
    return !mounted_ && Repair(image_) && Mount(fs_.mountOptions);
  }

 private:
  bool Mount(const std::string& options) {
    mounted_ = Sh("mount -o loop" + (options.empty() ? "" : "," + options) + " '" + image_.string() + "' '" +
                      point_.string() + "'",
                  log_) == 0;
    return mounted_;
  }
  bool Repair(const fs::path& image) const {
    // e2fsck: 0 clean, 1 and 2 repaired, 4 and above not repaired.
    return !fs_.fsck || Sh("e2fsck -fy '" + image.string() + "'", log_) < 4;
  }

  const FileSystem& fs_;
  fs::path image_, point_, log_;
  bool made_ = false, mounted_ = false;
};

// What the names of a directory hold, against the default tables.
struct Found {
  unsigned whole = 0, empty = 0;
  std::vector<std::string> bad, others;
  std::string Summary() const {
    return std::to_string(whole) + " whole, " + std::to_string(empty) + " empty, " + std::to_string(bad.size()) +
           " with other bytes, " + std::to_string(others.size()) + " other files";
  }
};

Found Examine(const fs::path& dir) {
  Found found;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return found;
  for (const std::string& name : Names(dir)) {
    const long frq = TableFrequency(name);
    if (frq < 0) {
      found.others.push_back(name);
      continue;
    }
    const std::string bytes = ReadFile(dir / name);
    if (bytes == DefaultTable(static_cast<std::uint16_t>(frq)))
      ++found.whole;
    else if (bytes.empty())
      ++found.empty;
    else
      found.bad.push_back(name);
  }
  return found;
}

// The programs: the tool itself for the default sweep (when it is built
// durable with the default settings), else the generator, which shares
// its sweep (with keep, leaving tables that already hold their bytes as
// they are).
std::vector<std::string> Program(unsigned lastFrequency, bool durable, bool keep = false) {
  if (durable && !keep && lastFrequency == 1550 && Durable && DefaultSweep()) return {TONETAB_EXE};
  const unsigned first = lastFrequency == 1550 ? 1480 : 1;
  std::vector<std::string> program = {TONETAB_GENERATOR_EXE, "--beg-freq", std::to_string(first),
                                      "--end-freq", std::to_string(lastFrequency), "--durable", durable ? "on" : "off"};
  if (keep) program.push_back("--keep-unchanged");
  return program;
}

unsigned TableCount(unsigned lastFrequency) { return lastFrequency == 1550 ? 71 : lastFrequency; }

class Crash : public testing::TestWithParam<FileSystem> {};

TEST_P(Crash, EveryTableWholeOrAbsent) {
  REQUIRE_LOOP_DEVICES();
  const FileSystem& fileSystem = GetParam();
  enum class Method { Shutdown, Copy };
  enum class Earlier { None, Synced, NotDurable };
  struct Case {
    const char* what;
    bool durable;
    Earlier earlier;  // the run before: none, a run synced to disk, or a run without durability just before
    unsigned lastFrequency;  // the sweep: 1480..1550, or 1..lastFrequency
    unsigned duringAt;       // the cut comes once this table is (re)placed; 0: after the run
    unsigned afterMs;        // or this long after the run
    Method method;
  };
  const Case cases[] = {
      {"first run, cut once a quarter of the tables is placed", true, Earlier::None, 4000, 1000, 0, Method::Shutdown},
      {"over an earlier run, cut once three quarters are placed", true, Earlier::Synced, 4000, 3000, 0,
       Method::Shutdown},
      {"first run, cut as it ends", true, Earlier::None, 1550, 0, 0, Method::Shutdown},
      {"over an earlier run, cut 2.5 s after it ends", true, Earlier::Synced, 1550, 0, 2500, Method::Copy},
      {"keeping the tables of a run without durability just before, cut as it ends", true, Earlier::NotDurable,
       1550, 0, 0, Method::Shutdown},
      {"without durability, first run, cut 2.5 s after it ends", false, Earlier::None, 1550, 0, 2500, Method::Copy},
      {"without durability, over an earlier run, cut 2.5 s after it ends", false, Earlier::Synced, 1550, 0, 2500,
       Method::Shutdown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(fileSystem.name) + ", " + c.what);
    TempDir work;
    const fs::path log = work / "log";
    Mounted disk(fileSystem, work / "image", work / "mnt", log);
    ASSERT_TRUE(disk.ok()) << ReadFile(log);
    const fs::path out = disk.point() / "out";
    fs::create_directory(out);
    const bool keep = c.earlier == Earlier::NotDurable;
    const std::vector<std::string> program = Program(c.lastFrequency, c.durable, keep);
    fs::path marker = out / (std::to_string(c.duringAt) + ".asm");
    std::uint64_t earlierMarker = 0;
    if (c.earlier != Earlier::None) {
      ASSERT_EQ(Finish(StartProgram(out, Program(c.lastFrequency, !keep))), 0);
      if (!keep) ASSERT_EQ(Sh("sync", log), 0);
      earlierMarker = Inode(marker);
    }
    const pid_t pid = StartProgram(out, program, work / "console");
    ASSERT_GT(pid, 0);
    int status = -1;
    bool cut = false;
    fs::path examined = out;
    if (c.duringAt != 0) {
      // 20 s at most.
      for (int i = 0; i < 20000; ++i) {
        const std::uint64_t now = Inode(marker);
        if (now != 0 && now != earlierMarker) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      cut = disk.Shutdown();
      status = Finish(pid);
      cut = cut && disk.Remount();
      EXPECT_TRUE(status == 0 || status == 5) << status;
    } else {
      status = Finish(pid);
      EXPECT_EQ(status, 0) << ReadFile(work / "console");
      std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMs));
      cut = c.method == Method::Shutdown ? disk.CutByShutdown() : disk.CopyTo(work / "copy");
    }
    ASSERT_TRUE(cut) << ReadFile(log);
    std::unique_ptr<Mounted> copy;
    if (c.duringAt == 0 && c.method == Method::Copy) {
      copy = std::make_unique<Mounted>(fileSystem, work / "copy", work / "copy-mnt", log, false);
      ASSERT_TRUE(copy->ok()) << ReadFile(log);
      examined = copy->point() / "out";
    }
    const Found found = Examine(examined);
    EXPECT_TRUE(found.bad.empty()) << "not whole: " << found.bad.front() << " (" << found.Summary() << ")";
    EXPECT_TRUE(found.others.empty()) << "left: " << found.others.front();
    if (c.durable) {
      EXPECT_EQ(found.empty, 0u) << found.Summary();
      if (status == 0) EXPECT_EQ(found.whole, TableCount(c.lastFrequency)) << "a run that ended with status 0";
    }
    // What each case leaves, for the record.
    std::cout << fileSystem.name << ", " << c.what << ": status " << status << "; after the cut " << found.Summary()
              << " of " << TableCount(c.lastFrequency) << " tables" << std::endl;
  }
}

// A disk whose writes fail only at writeback: the image on a tmpfs that is
// then filled, so that every block not written before fails. The run ends
// with status 5 and "Ошибка записи файла" for the first table that did not
// reach the disk; the tables before it are in place, the ones after it are
// not, and keep their earlier files; once the disk works again every file
// named like a table is whole or absent. (ext4 gets 4 KB blocks here, one
// page of the tmpfs each: a write into a page that is there and one that is
// not comes back short, which the loop device takes for success, and the
// disk would then lose data without a word.)
TEST_P(Crash, WritebackErrorIsReported) {
  REQUIRE_LOOP_DEVICES();
  FileSystem fileSystem = GetParam();
  const std::string mkfs = std::string(fileSystem.mkfs) + fileSystem.wholePages;
  fileSystem.mkfs = mkfs.c_str();
  for (const bool overEarlier : {false, true}) {
    SCOPED_TRACE(std::string(fileSystem.name) + (overEarlier ? ", over an earlier run" : ", first run"));
    TempDir work;
    const fs::path log = work / "log", backing = work / "backing";
    fs::create_directory(backing);
    const unsigned room = fileSystem.megabytes > 100 ? 80 : 40;
    ASSERT_EQ(Sh("mount -t tmpfs -o size=" + std::to_string(room) + "m tmpfs '" + backing.string() + "'", log), 0);
    struct Unmount {
      fs::path point, log;
      ~Unmount() { Sh("umount '" + point.string() + "' || umount -l '" + point.string() + "'", log); }
    } unmountBacking{backing, log};
    std::uint64_t earlier[71] = {};
    Mounted disk(fileSystem, backing / "image", work / "mnt", log);
    ASSERT_TRUE(disk.ok()) << ReadFile(log);
    const fs::path out = disk.point() / "out";
    fs::create_directory(out);
    if (overEarlier) {
      ASSERT_EQ(Finish(StartProgram(out, Program(1550, true))), 0);
      for (unsigned f = 1480; f <= 1550; ++f) earlier[f - 1480] = Inode(out / (std::to_string(f) + ".asm"));
    }
    ASSERT_EQ(Sh("sync", log), 0);
    Sh("dd if=/dev/zero of='" + (backing / "fill").string() + "' bs=1M", log);
    const int status = Finish(StartProgram(out, Program(1550, true), work / "console"));
    EXPECT_EQ(status, 5);
    // The table that failed, from the last line.
    const std::string console = ReadFile(work / "console"), failure = WriteFailure("");
    const std::size_t at = console.rfind(failure.substr(0, failure.size() - 2));
    ASSERT_NE(at, std::string::npos) << console;
    const unsigned failed = static_cast<unsigned>(std::stoul(console.substr(at + failure.size() - 2)));
    ASSERT_TRUE(failed >= 1480 && failed <= 1550) << console;
    EXPECT_EQ(console, (overEarlier ? std::string() : FirstRunReports(1480, failed + 1)) +
                           WriteFailure(std::to_string(failed) + ".asm"));
    for (unsigned f = 1480; f <= 1550; ++f) {
      const fs::path name = out / (std::to_string(f) + ".asm");
      if (f < failed)
        EXPECT_EQ(ReadFile(name), DefaultTable(static_cast<std::uint16_t>(f))) << f;
      else if (f == failed || !overEarlier)
        EXPECT_FALSE(fs::exists(name)) << f;
      else
        EXPECT_EQ(Inode(name), earlier[f - 1480]) << f << " lost its earlier table";
    }
    fs::remove(backing / "fill");
    ASSERT_TRUE(disk.Remount()) << ReadFile(log);
    const Found found = Examine(out);
    EXPECT_TRUE(found.bad.empty() && found.others.empty() && found.empty == 0) << found.Summary();
    std::cout << fileSystem.name << (overEarlier ? ", over an earlier run" : ", first run") << ": writing out "
              << failed << ".asm failed, status " << status << "; after a remount " << found.Summary() << std::endl;
  }
}

INSTANTIATE_TEST_SUITE_P(LoopMounted, Crash, testing::ValuesIn(fileSystems),
                         [](const testing::TestParamInfo<FileSystem>& info) {
                           const std::string name = info.param.name;
                           return name == "ext4" ? std::string("Ext4")
                                  : name == "xfs" ? std::string("Xfs")
                                                  : std::string("Ext4WithoutJournal");
                         });

}  // namespace
