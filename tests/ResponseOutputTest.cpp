// What the response program writes: its text pieces, the CSV, the summary's
// groups, the picture's frame, and each file whole or not at all.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "response/ResponseCsv.h"
#include "response/ResponseFile.h"
#include "response/ResponseSummary.h"
#include "response/ResponseSvg.h"

namespace {

// A sink that collects into a string, taking at most limit bytes in all.
struct Collect {
  std::string text;
  // npos is the largest size_t, so unless a test lowers the limit no piece is refused.
  std::size_t limit = std::string::npos;
  // Counts refused calls too, since it is raised before the limit is checked.
  int takes = 0;
};

// A piece is taken whole or not at all: one that would pass the limit adds nothing, so text never
// grows beyond limit.
bool CollectTake(void* context, const char* bytes, std::size_t n) {
  Collect& c = *static_cast<Collect*>(context);
  ++c.takes;
  if (c.text.size() + n > c.limit) return false;
  c.text.append(bytes, n);
  return true;
}

// The sink's context points at this object's own collected, so a copy would go on writing into the
// original. Use it in place.
struct Sink {
  Collect collected;
  TextSink sink;
  Sink() {
    sink.take = CollectTake;
    sink.context = &collected;
  }
  // The sink may still hold bytes in its buffer, so they are flushed before the text is read. The
  // flush's result is dropped here; a test of failure calls SinkFlush itself.
  std::string Text() {
    SinkFlush(sink);
    return collected.text;
  }
};

TEST(TextSink, PiecesAndFailure) {
  Sink s;
  // Rounds to zero at two decimals, and must come out as 0.00 without the minus sign.
  SinkFixed(s.sink, -0.0001, 2);
  SinkPuts(s.sink, " ");
  SinkFixed(s.sink, 17.275, 1);
  SinkPuts(s.sink, " ");
  // 3 * 0.1 is not exactly 0.3 in binary; the number must still print as 1421.7, with no tail of
  // rounding digits.
  SinkNumber(s.sink, 1421.4 + 3 * 0.1);
  SinkPuts(s.sink, " ");
  SinkXml(s.sink, "a<b & \"c\">");
  EXPECT_EQ(s.Text(), "0.00 17.3 1421.7 a&lt;b &amp; &quot;c&quot;&gt;");

  // More than the buffer holds goes on in pieces; a refused piece stops it.
  Sink big;
  const std::string line(1000, 'x');
  for (int i = 0; i < 40; ++i) SinkPuts(big.sink, line.c_str());
  EXPECT_EQ(big.Text().size(), 40000u);
  EXPECT_GT(big.collected.takes, 1);
  Sink failing;
  // Half of the 40000 bytes sent, so some piece is refused, at the latest in the final flush.
  failing.collected.limit = 20000;
  for (int i = 0; i < 40; ++i) SinkPuts(failing.sink, line.c_str());
  EXPECT_FALSE(SinkFlush(failing.sink));
  EXPECT_TRUE(failing.sink.failed);
  EXPECT_LE(failing.collected.text.size(), 20000u);
}

// A report of 3 tables at 1480, 1481, 1482 Hz and 2 inputs.
struct SmallReport {
  // Table by table, both inputs of each: table i at input j is points[i * 2 + j], so 0.8 is 1481
  // Hz at 1500.25 Hz. The values are mean, min, max.
  ResponsePoint points[6] = {{0.5f, 0.25f, 0.75f}, {0.1f, 0, 0.2f},   {0.123456789f, 0.1f, 0.2f},
                             {0.8f, 0.7f, 0.9f},   {0.3f, 0.2f, 0.4f}, {1.0f, 1.0f, 1.0f}};
  LobeFigures lobes[3];
  // Each table holds the index of its group's first table: 1480 and 1481 Hz form group 0, and 1482
  // Hz stands alone as 2.
  long groups[3] = {0, 0, 2};
  ResponseReport r;
  // The report points into this object's own arrays, so it is valid only while the object lives
  // and stays in place.
  SmallReport() {
    r.begFreq = 1480;
    r.Step = 1;
    r.Diskret = 0.0001;
    r.DiskretText = "1e-4";
    r.tables = 3;
    r.grid = InputGrid{1500, 0.25, 2};
    r.phases = 64;
    r.points = points;
    r.lobes = lobes;
    r.groups = groups;
    r.apart.pairs = 1;
    r.apart.widest = 1;
    r.apart.groups = 1;
  }
};

TEST(ResponseCsv, OneLinePerTableAndInput) {
  SmallReport small;
  // The peak of 1481 Hz at the second input, 1500.25 Hz; the others' not found.
  small.lobes[1].peakFound = true;
  // 1500 + 1 * 0.25 - 1481 gives the offset of 19.25 Hz. It belongs to the table, so both its
  // lines repeat it; a table without a peak leaves the field empty after its comma.
  small.lobes[1].peakIndex = 1;
  Sink s;
  WriteResponseCsv(s.sink, &small.r);
  EXPECT_EQ(s.Text(),
            "table_hz,input_hz,mean,min,max,peak_offset_hz\n"
            "1480,1500,0.500000,0.250000,0.750000,\n"
            "1480,1500.25,0.100000,0.000000,0.200000,\n"
            "1481,1500,0.123457,0.100000,0.200000,19.25\n"
            "1481,1500.25,0.800000,0.700000,0.900000,19.25\n"
            "1482,1500,0.300000,0.200000,0.400000,\n"
            "1482,1500.25,1.000000,1.000000,1.000000,\n");
}

TEST(ResponseSummary, GroupsAsRunsOfNeighbours) {
  SmallReport small;
  // Tables 0 to 2 are an unbroken run, written with dots; 3 and 5 share group 3 around table 4, so
  // they are named singly.
  long groups[6] = {0, 0, 0, 3, 4, 3};
  small.r.tables = 6;
  small.r.groups = groups;
  Sink a;
  WriteGroup(a.sink, small.r, 0);
  EXPECT_EQ(a.Text(), "1480..1482 Hz (3 tables)");
  Sink b;
  WriteGroup(b.sink, small.r, 3);
  EXPECT_EQ(b.Text(), "1483 and 1485 Hz (2 tables)");
  // Group 0 is tables 0, 1 and 3: two neighbours alone are listed by name, not as a run.
  long pairs[6] = {0, 0, 2, 0, 2, 5};
  small.r.groups = pairs;
  Sink c;
  WriteGroup(c.sink, small.r, 0);
  EXPECT_EQ(c.Text(), "1480, 1481 and 1483 Hz (3 tables)");

  // The whole summary names the set, the inputs and the group.
  small.r.tables = 3;
  // Count and groups go back to three tables before the whole summary, as points and lobes hold no
  // more than that.
  small.r.groups = small.groups;
  Sink whole;
  WriteResponseSummary(whole.sink, small.r);
  const std::string text = whole.Text();
  EXPECT_NE(text.find("3 tables, 1480 to 1482 Hz every 1 Hz, sampled every 1e-4 s"), std::string::npos) << text;
  EXPECT_NE(text.find("inputs 1500 to 1500.25 Hz every 0.25 Hz (2 frequencies), 64 phases"), std::string::npos)
      << text;
  EXPECT_NE(text.find("1 pair, up to 1 Hz apart, in 1 group:\n  1480 and 1481 Hz (2 tables)\n"), std::string::npos)
      << text;
}

TEST(ResponseSvg, BothFormsAreWholeDocumentsOfTheirSize) {
  SmallReport small;
  // The marked table over the band (0 to 5000 Hz in three inputs), with a
  // spur, drawn or not.
  const ResponsePoint band[3] = {{0.1f, 0, 0.2f}, {0.8f, 0.7f, 0.9f}, {0.0001f, 0, 0.001f}};
  small.lobes[1].peakFound = true;
  small.lobes[1].peak = 0.8f;
  // The third harmonic of the marked 1481 Hz table is 4443 Hz. Its level of 0.25 against the peak
  // of 0.8 is 20 log10(3.2) = 10.1 dB down, the figure expected in the caption.
  small.lobes[1].spur = SpurFigures{true, 4497, 0.25f, SpurLabel{SpurKind::Harmonic, 3, 1}};
  small.r.spursOverBand = true;
  // Each form is drawn twice: the first two passes without the band, the last two with it.
  const PictureForm forms[] = {PictureForm::Curves, PictureForm::HeatMap, PictureForm::Curves, PictureForm::HeatMap};
  for (int k = 0; k < 4; ++k) {
    const PictureForm form = forms[k];
    // Static, so it stays off the stack and is shared by all four passes; a later picture may find
    // an earlier one's cells in it.
    static HeatCells cells;
    const ResponsePicture picture{&small.r, form, 1, ResponseLevels(), k < 2 ? nullptr : band, InputGrid{0, 2500, 3},
                                  &cells};
    Sink s;
    WriteResponseSvg(s.sink, &picture);
    const std::string svg = s.Text();
    const PictureSize size = SizeOf(form);
    const std::string frame = "width=\"" + std::to_string(size.width) + "\" height=\"" + std::to_string(size.height) + "\"";
    // Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_NE(svg.find(frame), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_NE(svg.find("3 tables 1480..1482 Hz, Step 1 Hz, Diskret 1e-4 s"), std::string::npos);
    // Every element opened is closed: as many "<" as ">" outside the texts.
    std::size_t open = 0, close = 0;
    // This works only because angle brackets within texts are written as entities.
    for (char ch : svg) {
      open += ch == '<';
      close += ch == '>';
    }
    EXPECT_EQ(open, close);
    if (k >= 2) {
      // Its level on the plot's axis, and below the table's peak.
      EXPECT_NE(svg.find("circled: the highest spur, 4497 Hz at -"), std::string::npos);
      EXPECT_NE(svg.find(" dB (10.1 dB below the peak): harmonic, 3f = 4443 Hz"), std::string::npos);
    }
  }
}

// what must point to a std::string, the third argument of WriteWholeFile in these tests.
void WriteText(TextSink& sink, const void* what) { SinkPuts(sink, static_cast<const std::string*>(what)->c_str()); }

class ResponseFile : public testing::Test {
 protected:
  std::string Name() const { return (dir / "response.csv").string(); }
  TempDir dir;
};

TEST_F(ResponseFile, WrittenAndReplaced) {
  const std::string first = "first\n", second(100000, 'y');
  ASSERT_EQ(WriteWholeFile(Name().c_str(), WriteText, &first), 0);
  EXPECT_EQ(ReadFile(Name()), first);
  ASSERT_EQ(WriteWholeFile(Name().c_str(), WriteText, &second), 0);
  EXPECT_EQ(ReadFile(Name()), second);
  // One name in the directory: no temporary file is left beside the result.
  EXPECT_EQ(Names(dir.path()).size(), 1u);
}

// A write that fails part-way (here a file-size limit) leaves the earlier
// file as it was, and nothing beside it.
TEST_F(ResponseFile, FailedWriteKeepsTheEarlierFile) {
  const std::string first = "first\n", second(100000, 'y');
  ASSERT_EQ(WriteWholeFile(Name().c_str(), WriteText, &first), 0);
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  // Only the soft limit is lowered; the hard one stays, so the old value can be restored without
  // privilege. The 100000 bytes cannot fit in 20000.
  small.rlim_cur = 20000;
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int error = WriteWholeFile(Name().c_str(), WriteText, &second);
  // The limit holds for the whole process, so it is lifted before any check can report or read a
  // file, and before the signal's old handling returns.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(ReadFile(Name()), first);
  EXPECT_EQ(Names(dir.path()).size(), 1u);
}

TEST_F(ResponseFile, ReadOnlyFileIsKept) {
  const std::string first = "first\n", second = "second\n";
  ASSERT_EQ(WriteWholeFile(Name().c_str(), WriteText, &first), 0);
  // Renaming over a file needs write permission on the directory, not on the file, so the file's
  // own mode has to be what refuses the replacement.
  ASSERT_EQ(chmod(Name().c_str(), 0444), 0);
  EXPECT_EQ(WriteWholeFile(Name().c_str(), WriteText, &second), EACCES);
  EXPECT_EQ(ReadFile(Name()), first);
  EXPECT_EQ(Names(dir.path()).size(), 1u);
}

TEST_F(ResponseFile, DirectoryInItsPlaceIsLeft) {
  const std::string text = "text\n";
  fs::create_directory(Name());
  EXPECT_NE(WriteWholeFile(Name().c_str(), WriteText, &text), 0);
  EXPECT_TRUE(fs::is_directory(Name()));
  // The one name is the directory itself.
  EXPECT_EQ(Names(dir.path()).size(), 1u);
}

}  // namespace
