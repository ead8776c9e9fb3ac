// The other forms of a table (GNU as, C, raw), their placement, the per-table
// label, the sets' indexes; and what the compilers and assemblers make of
// them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "SetIndex.h"
#include "Sweep.h"
#include "TestSupport.h"
#include "output/Formats.h"

namespace {

// A mask whose bytes are 0, 1, ..., 127: every position tells itself apart.
struct CountingMask {
  ToneMask bytes;
  CountingMask() {
    // Byte i holds i, save the last, which holds 0xFF in place of 127 and so has its top bit set.
    // GasLines and CItems spell out the same rule by themselves; the three must change together.
    for (int i = 0; i < ToneMaskSize; ++i) bytes[i] = static_cast<std::uint8_t>(i == 127 ? 0xFF : i);
  }
};

// The default period of 0.0001 s is the 100 us written in GasComment, so a test that compares with
// GasComment has to keep it.
TableStyle Style(TableFormat format, const char* label, double period = 0.0001) {
  TableStyle style;
  style.format = format;
  style.label = label;
  style.period = period;
  return style;
}

// Makes a whole table in the two steps the formatter needs: the head first, then the head with the
// mask's bytes. A refused head becomes the text "(refused)", so a test can expect a refusal with
// the same string comparison as a table.
std::string Table(const TableStyle& style) {
  static char head[TableSize], out[TableSize];
  const std::size_t headLen = FormatHead(style, head);
  if (headLen == TableHeadFailed) return "(refused)";
  CountingMask mask;
  // The string is built with its length, since a raw table contains NUL bytes, and it is a copy,
  // so the next call may overwrite the static buffers.
  return std::string(out, FormatTable(style, head, headLen, mask.bytes, out));
}

// The C header's text, with a refusal turned into "(refused)" as in Table. No mask is needed,
// because the declaration holds none of the table's bytes.
std::string Declaration(const TableStyle& style) {
  static char out[TableSize];
  const std::size_t n = FormatCDeclaration(style, out);
  return n == TableHeadFailed ? "(refused)" : std::string(out, n);
}

// The 128 data lines expected of a GNU as table, written here without the formatter so that the
// two can disagree. Byte 10 gives the line .byte 0x0a, with a tab before and after the directive.
std::string GasLines() {
  std::string lines;
  for (int i = 0; i < 128; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "\t.byte\t0x%02x\n", i == 127 ? 0xFF : i);
    lines += line;
  }
  return lines;
}

// The initialiser expected in a C table: 16 rows of 8 items. The first item of a row gets a second
// leading space, and item 127 (127 % 8 is 7) ends its row with a line end, so the closing brace
// starts a line of its own.
std::string CItems() {
  std::string body;
  for (int i = 0; i < 128; ++i) {
    // An item such as " 0x0a," is 6 characters and the NUL makes 7, so 8 bytes are enough.
    char item[8];
    std::snprintf(item, sizeof item, " 0x%02x,", i == 127 ? 0xFF : i);
    body += (i % 8 == 0 ? " " : "") + std::string(item) + (i % 8 == 7 ? "\n" : "");
  }
  return body;
}

const char GasComment[] =
    "/* sampling period 100 us; 64 sine bytes, then 64 cosine bytes, earliest sample in bit 7 */\n";

// An empty section and an alignment of 1 add no directive. In the row with both set, the section
// is pushed before anything else and popped after the .size line, because ". - T" measures the
// table only while the assembler is still in T's section.
TEST(Formats, GnuAsPlacedAndSizedWhereTheLabelIsASymbol) {
  const struct {
    const char* label;
    const char* section;
    unsigned align;
    bool global;
    std::string before, after;  // around the label, the comment and the data lines
  } cases[] = {
      {"tone_1480:\n", "", 1, false, "\t.type tone_1480, %object\n", "\t.size tone_1480, . - tone_1480\n"},
      {"tone_1480:", "", 1, true, "\t.global tone_1480\n\t.type tone_1480, %object\n",
       "\t.size tone_1480, . - tone_1480\n"},
      {"T:\n", ".rodata.tones", 64, true,
       "\t.pushsection .rodata.tones,\"a\"\n\t.balign 64\n\t.global T\n\t.type T, %object\n",
       "\t.size T, . - T\n\t.popsection\n"},
      // Not a symbol: the table as it always was, placed as asked.
      {"; T\nT:\n", "", 1, false, "", ""},
      {"T: /* x */\n", ".data", 2, false, "\t.pushsection .data,\"a\"\n\t.balign 2\n", "\t.popsection\n"},
  };
  for (const auto& c : cases) {
    TableStyle style = Style(TableFormat::Gas, c.label);
    style.section = c.section;
    style.align = c.align;
    style.global = c.global;
    // The label is expected exactly as given: where it has no line end of its own, as in
    // "tone_1480:", the comment follows on the same line.
    EXPECT_EQ(Table(style), c.before + c.label + GasComment + GasLines() + c.after) << c.label;
  }
}

TEST(Formats, CDefinitionIncludesItsDeclaration) {
  // A period of 0.000125 s has to come out as 125 us in the declaration's comment, and the array's
  // name is the label without its colon.
  TableStyle style = Style(TableFormat::C, "tone_1480:", 0.000125);
  style.cHeader = "1480.h";
  EXPECT_EQ(Table(style), "#include \"1480.h\"\n\nconst unsigned char tone_1480[128] = {\n" + CItems() + "};\n");
  // Set once the definition has been checked: the extra include belongs in the declaration, and
  // the definition gets it through cHeader.
  style.cInclude = "<avr/pgmspace.h>";
  EXPECT_EQ(Declaration(style),
            "#ifndef TONETAB_tone_1480_H\n#define TONETAB_tone_1480_H\n#include <avr/pgmspace.h>\n\n"
            "/* One-bit tone reference table, sampling period 125 us:\n"
            "   64 sine bytes, then 64 cosine bytes, earliest sample in bit 7. */\n"
            "#ifdef __cplusplus\nextern \"C\" {\n#endif\n"
            "extern const unsigned char tone_1480[128];\n"
            "#ifdef __cplusplus\n}\n#endif\n\n#endif\n");
}

TEST(Formats, CAttributesOnTheDefinitionPlacementOnBoth) {
  const struct {
    const char* attributes;
    const char* section;
    unsigned align;
    const char* want;
    const char* declared;  // the placement alone
  } cases[] = {
      {"", "", 1, "", ""},
      {"PROGMEM", "", 1, " PROGMEM", ""},
      {"", ".rodata.tones", 1, " __attribute__((section(\".rodata.tones\")))",
       " __attribute__((section(\".rodata.tones\")))"},
      {"", "", 4096, " __attribute__((aligned(4096)))", " __attribute__((aligned(4096)))"},
      {"__attribute__((used))", "t$", 2, " __attribute__((used)) __attribute__((section(\"t$\"))) __attribute__((aligned(2)))",
       " __attribute__((section(\"t$\"))) __attribute__((aligned(2)))"},
  };
  // The row with everything set fixes the order: the caller's attributes, then the section, then
  // the alignment. The declaration repeats the last two and leaves the caller's attributes out.
  for (const auto& c : cases) {
    TableStyle style = Style(TableFormat::C, "T:\n");
    style.cAttributes = c.attributes;
    style.section = c.section;
    style.align = c.align;
    const std::string want = c.want;
    // Only the line that varies is searched for. The array's name before and the " = {" after hold
    // both ends, so a missing, extra or misplaced attribute makes the search fail.
    EXPECT_NE(Table(style).find("const unsigned char T[128]" + want + " = {\n"), std::string::npos) << want;
    EXPECT_NE(Declaration(style).find(std::string("extern const unsigned char T[128]") + c.declared + ";\n"), std::string::npos)
        << want;
  }
}

TEST(Formats, RawBytesAlone) {
  const std::string t = Table(Style(TableFormat::Bin, "ignored:\n"));
  CountingMask mask;
  // The length is given because the mask's first byte is 0: a string made from the pointer alone
  // would be empty.
  EXPECT_EQ(t, std::string(reinterpret_cast<const char*>(mask.bytes), ToneMaskSize));
}

// A label gives a name when it is one C identifier and a colon, with at most one line end after
// it. A leading digit, a missing colon, a space, a comment line before it or a second line end
// means refusal.
TEST(Formats, CArrayNameFromTheLabel) {
  const struct {
    const char* label;
    const char* name;  // nullptr: refused
  } cases[] = {
      {"F_1477:\n", "F_1477"}, {"tone:", "tone"},     {"_x9:\n", "_x9"},      {"9tone:", nullptr},
      {"tone", nullptr},       {"tone:\n\n", nullptr}, {"; c\ntone:", nullptr}, {"to ne:", nullptr},
      {":", nullptr},          {"", nullptr},
  };
  for (const auto& c : cases) {
    char name[LabelMax + 1];
    const std::size_t n = CSymbolOfLabel(c.label, name);
    if (c.name == nullptr) {
      // A length of 0 is the refusal, and the definition and the declaration must then both be
      // refused too, as neither can be written without a name.
      EXPECT_EQ(n, 0u) << c.label;
      EXPECT_EQ(Table(Style(TableFormat::C, c.label)), "(refused)") << c.label;
      EXPECT_EQ(Declaration(Style(TableFormat::C, c.label)), "(refused)") << c.label;
    } else {
      EXPECT_EQ(std::string(name, n), c.name) << c.label;
    }
  }
}

TEST(Formats, TablesThatWouldOverrunTheirBufferAreRefused) {
  // The longest symbol, its directives and its size line: over TableSize.
  const std::string label = std::string(LabelMax - 1, 'T') + ":";
  // The label is LabelMax bytes long, colon included. With .global on, the symbol stands five
  // times in the text: in .global, in .type, in the label itself and twice in .size.
  TableStyle gas = Style(TableFormat::Gas, label.c_str());
  gas.global = true;
  EXPECT_EQ(Table(gas), "(refused)");
  // Without a symbol the same length is the table as it always was.
  const std::string plain = ";" + std::string(LabelMax - 1, 'T');
  // Equally long, but the leading semicolon makes it no symbol: the text stands once, without
  // directives, and fits.
  EXPECT_EQ(Table(Style(TableFormat::Gas, plain.c_str())), plain + GasComment + GasLines());
}

// Two marks side by side are both replaced, an unfinished mark stays as it is, and 0 still gives
// one digit. 65535 is the largest frequency the type holds.
TEST(LabelForFrequency, EveryMarkBecomesTheDigits) {
  const struct {
    const char* label;
    std::uint16_t freq;
    const char* want;
  } cases[] = {
      {"F_@FREQ@:\n", 1480, "F_1480:\n"},
      {"@FREQ@@FREQ@", 7, "77"},
      {"; @FREQ@ Hz\nT@FREQ@:\n", 65535, "; 65535 Hz\nT65535:\n"},
      {"F_1477:\n", 1480, "F_1477:\n"},
      {"@FREQ", 0, "@FREQ"},
      {"@FREQ@", 0, "0"},
  };
  for (const auto& c : cases) {
    char out[64];
    ASSERT_TRUE(LabelForFrequency(c.label, "@FREQ@", c.freq, out, sizeof out)) << c.label;
    EXPECT_STREQ(out, c.want);
  }
  // Room for 7 characters and the NUL. "T1480" takes 6 bytes, "TT1480:" takes exactly 8 and still
  // passes, and "TTT1480:" would take 9 and is refused.
  char small[8];
  EXPECT_TRUE(LabelForFrequency("T@FREQ@", "@FREQ@", 1480, small, sizeof small));
  EXPECT_TRUE(LabelForFrequency("TT@FREQ@:", "@FREQ@", 1480, small, sizeof small));
  EXPECT_FALSE(LabelForFrequency("TTT@FREQ@:", "@FREQ@", 1480, small, sizeof small));
}

// The index of 1000, 1005 (the step does not reach 1009) in each form.
struct IndexTexts {
  std::string header, source;
};
// Both index texts of one small sweep, with "(none)" where the formatter answers 0 because the
// form has no such text. The mark here is @F@ and not the generator's own, so the setting itself
// is what must be obeyed.
IndexTexts IndexOf(TableFormat format, const char* startPath = "", const char* attributes = "",
                   const char* section = "") {
  SweepSettings s;
  s.begFreq = 1000;
  s.endFreq = 1009;
  s.Step = 5;
  s.Diskret = 0.000125;
  s.StartPath = startPath;
  s.LabelString = "t@F@:";
  s.freqMark = "@F@";
  s.tables.format = format;
  s.tables.cAttributes = attributes;
  s.tables.section = section;
  // The index refers to s by address, so s has to stay alive through both calls. The period is
  // also passed as text, and the header is expected to repeat that text unchanged.
  const SetIndex index = {"set8k", &s, "125e-6"};
  static char out[1 << 16];
  IndexTexts texts;
  std::size_t n = FormatIndexHeader(index, out, sizeof out);
  texts.header = n == 0 ? "(none)" : std::string(out, n);
  n = FormatIndexSource(index, out, sizeof out);
  texts.source = n == 0 ? "(none)" : std::string(out, n);
  return texts;
}

// END_FREQ is the last frequency reached, 1005, and not the 1009 asked for; COUNT follows from the
// same two tables, 1000 and 1005.
const char IndexHead[] =
    "/* The tables of the set set8k, in frequency order. */\n"
    "#ifndef TONETAB_INDEX_set8k_H\n#define TONETAB_INDEX_set8k_H\n\n"
    "#define set8k_BEG_FREQ 1000u\n#define set8k_END_FREQ 1005u\n#define set8k_STEP 5u\n"
    "#define set8k_COUNT 2u\n#define set8k_DISKRET 125e-6\n";
const char ExternC[] = "#ifdef __cplusplus\nextern \"C\" {\n#endif\n";
// The last #endif closes the include guard opened in IndexHead, so a header that uses ExternC ends
// with this text.
const char ExternCEnd[] = "#ifdef __cplusplus\n}\n#endif\n\n#endif\n";

TEST(SetIndex, EveryFormNamesItsTablesInFrequencyOrder) {
  const IndexTexts db = IndexOf(TableFormat::Db), bin = IndexOf(TableFormat::Bin);
  // These two forms have nothing for a C compiler to link with, so their header stops at the
  // macros and closes the guard.
  EXPECT_EQ(db.header, std::string(IndexHead) + "\n#endif\n");
  EXPECT_EQ(bin.header, db.header);
  EXPECT_EQ(db.source, "(none)");

  // The start path has a directory, out/, and a name prefix, x_. The includes are expected to keep
  // only the prefix, since the index lies beside the tables' headers and a quoted include is
  // looked up there first.
  const IndexTexts c = IndexOf(TableFormat::C, "out/x_", "PROGMEM", ".rodata.t");
  // The index's arrays lie where plain const data does: read with ordinary
  // loads on AVR too, where the tables they point to are in program memory.
  EXPECT_EQ(c.header, std::string(IndexHead) + "\n#include \"x_1000.h\"\n#include \"x_1005.h\"\n\n" + ExternC +
                          "extern const unsigned char *const set8k_tables[set8k_COUNT];\n"
                          "extern const unsigned short set8k_freqs[set8k_COUNT];\n" + ExternCEnd);
  EXPECT_EQ(c.source, "#include \"x_index.h\"\n\nconst unsigned char *const set8k_tables[set8k_COUNT] = {\n"
                      "    t1000,\n    t1005,\n};\n\nconst unsigned short set8k_freqs[set8k_COUNT] = {\n    1000u, 1005u,\n};\n");

  // GNU as tables have no headers of their own to include, so the index header has to declare each
  // table itself.
  const IndexTexts gas = IndexOf(TableFormat::Gas);
  EXPECT_EQ(gas.header, std::string(IndexHead) + "\n" + ExternC + "extern const unsigned char t1000[128];\n" +
                            "extern const unsigned char t1005[128];\n" +
                            "extern const unsigned char *const set8k_tables[set8k_COUNT];\n" +
                            "extern const unsigned short set8k_freqs[set8k_COUNT];\n" + ExternCEnd);
  // The .dc.a directive stores an address in the target's own size, so one text serves 32-bit and
  // 64-bit assemblers, and an alignment of 8 suits both.
  EXPECT_EQ(gas.source, "/* The tables of the set set8k, in frequency order. */\n"
                        "\t.global set8k_tables\n\t.type set8k_tables, %object\n\t.balign 8\nset8k_tables:\n"
                        "\t.dc.a\tt1000\n\t.dc.a\tt1005\n\t.size set8k_tables, . - set8k_tables\n"
                        "\t.global set8k_freqs\n\t.type set8k_freqs, %object\n\t.balign 2\nset8k_freqs:\n"
                        "\t.2byte\t1000\n\t.2byte\t1005\n\t.size set8k_freqs, . - set8k_freqs\n");

  char name[NameSize];
  // Unlike the includes, the names of the files to write keep the directory of the start path. The
  // source's ending follows the form: .s for GNU as.
  SweepSettings s;
  s.StartPath = "out/x_";
  s.tables.format = TableFormat::Gas;
  ASSERT_TRUE(IndexSourceName(s, name));
  EXPECT_STREQ(name, "out/x_index.s");
  ASSERT_TRUE(IndexHeaderName(s, name));
  EXPECT_STREQ(name, "out/x_index.h");
}

// The host's compilers and binary tools, run in dir; a missing one skips
// the test (fails it where TONETAB_REQUIRE_HOSTS=1).
bool Installed(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}
// This has to be a macro: FAIL and GTEST_SKIP return from the function they stand in, so from a
// helper function they would not end the test. The do-while makes it a single statement.
#define NEED(tool)                                                                                  \
  do {                                                                                              \
    if (!Installed(tool)) {                                                                         \
      const char* require = std::getenv("TONETAB_REQUIRE_HOSTS");                                   \
      if (require != nullptr && std::string(require) == "1") FAIL() << tool << " is not installed"; \
      GTEST_SKIP() << tool << " is not installed";                                                  \
    }                                                                                               \
  } while (0)

// Runs a command in dir and answers its output, or a text starting with "(failed)" when its status
// is not 0. Comparing with an empty string therefore checks that it succeeded and printed no
// warning. The output file is removed so that it does not stay among the test's files.
std::string Shell(const TempDir& dir, const std::string& command) {
  const fs::path out = dir / "command.out";
  const int status = std::system(("cd '" + dir.path().string() + "' && " + command + " > command.out 2>&1").c_str());
  std::string text = ReadFile(out);
  fs::remove(out);
  return status == 0 ? text : "(failed) " + command + ":\n" + text;
}

// The expected mask as 256 lower-case hex digits, the form in which the compiled test program
// prints a table.
std::string MaskBytes(std::uint16_t f, double period) {
  ToneMask mask;
  CreateMask(f, period, mask);
  std::string hex;
  for (int i = 0; i < ToneMaskSize; ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02x", mask[i]);
    hex += b;
  }
  return hex;
}

TEST(FormatsCompiled, COneCopyFromTwoUnitsAndTheIndexAtRunTime) {
  NEED("cc");
  NEED("nm");
  TempDir dir;
  ASSERT_EQ(RunTool(dir.path(), TONETAB_GENERATOR_EXE, "", "",
                    "--format c --beg-freq 1000 --end-freq 1010 --step 5 --diskret 0.000125 --label 't@FREQ@:' "
                    "--index set8k --c-attributes '__attribute__((used))' --section .rodata.tones --align 8 --quiet")
                .status,
            0);
  // Each unit includes a table twice and the index, which includes it again.
  const std::string unit =
      "#include \"1005.h\"\n#include \"1005.h\"\n#include \"index.h\"\n"
      "const unsigned char *FROM(void) { return t1005; }\n";
  // The two units differ only in their function's name, since two functions of one name could not
  // be linked into the same image.
  std::string a = unit, b = unit;
  a.replace(a.find("FROM"), 4, "from_a");
  b.replace(b.find("FROM"), 4, "from_b");
  WriteFile(dir / "a.c", a);
  WriteFile(dir / "b.c", b);
  // The program checks what it can see only when run: status 3 if the two units got different
  // addresses for one table, and a nonzero status if the first table is not on a multiple of 8.
  // Shell turns either into "(failed)", which the comparison with want then reports.
  WriteFile(dir / "main.c",
            "#include <stdio.h>\n#include \"index.h\"\n"
            "const unsigned char *from_a(void);\nconst unsigned char *from_b(void);\n"
            "int main(void) {\n  unsigned i, k;\n  if (from_a() != from_b()) return 3;\n"
            "  for (i = 0; i < set8k_COUNT; ++i) {\n    printf(\"%u \", set8k_freqs[i]);\n"
            "    for (k = 0; k < 128; ++k) printf(\"%02x\", set8k_tables[i][k]);\n    printf(\"\\n\");\n  }\n"
            "  return ((unsigned long)set8k_tables[0] % 8) != 0;\n}\n");
  const std::string build = Shell(dir,
                                "cc -std=c99 -Wall -Wextra -Wpedantic -Werror -o image 1000.c 1005.c 1010.c "
                                "index.c a.c b.c main.c");
  ASSERT_EQ(build, "");
  // One definition of each table in the image, 128 bytes.
  const std::string symbols = Shell(dir, "nm -S image | grep -w 't1005'");
  EXPECT_EQ(std::count(symbols.begin(), symbols.end(), '\n'), 1) << symbols;
  // 0x80 is 128 bytes, and R marks a global symbol in read-only data. The 16-digit size is how nm
  // prints it for a 64-bit object.
  EXPECT_NE(symbols.find(" 0000000000000080 R t1005"), std::string::npos) << symbols;
  std::string want;
  for (std::uint16_t f = 1000; f <= 1010; f += 5) want += std::to_string(f) + " " + MaskBytes(f, 0.000125) + "\n";
  EXPECT_EQ(Shell(dir, "./image"), want);
  // C++ units see the same symbols.
  if (Installed("c++")) {
    WriteFile(dir / "c.cc", "#include \"index.h\"\nconst unsigned char *from_cc() { return set8k_tables[1]; }\n");
    // U marks a symbol left for the linker to find. The count of 1 shows that the C++ unit asks
    // for it under the plain name the C source defines.
    EXPECT_EQ(Shell(dir, "c++ -c c.cc -o c.o && nm c.o | grep -c 'U set8k_tables'"), "1\n");
  }
}

// A symbol's line of nm -S: address, size, type letter (size ~0: not found).
struct NmSymbol {
  unsigned long address = 0, size = ~0ul;
  char type = '?';
};
// Reads a line such as "00000040 00000080 T tone_1481" as address 64, size 128, type T. Lines
// without an address and a size, such as those of undefined symbols, do not yield the four fields
// and are passed over.
NmSymbol SymbolIn(const std::string& nm, const std::string& name) {
  std::istringstream lines(nm);
  NmSymbol found;
  for (std::string line; std::getline(lines, line);) {
    char type = 0, symbol[256] = "";
    unsigned long address = 0, size = 0;
    // The width of 255 leaves room for the NUL in symbol.
    if (std::sscanf(line.c_str(), "%lx %lx %c %255s", &address, &size, &type, symbol) == 4 && name == symbol)
      found = {address, size, type};
  }
  return found;
}

TEST(FormatsCompiled, GnuAsSizeTypeAndAlignmentInTheObject) {
  const char* const assemblers[][2] = {{"as", "nm"}, {"arm-none-eabi-as", "arm-none-eabi-nm"}};
  int used = 0;
  for (const auto& tools : assemblers) {
    // A missing pair is passed over and not a reason to skip, as the other may still be there;
    // used tells afterwards whether any pair ran.
    if (!Installed(tools[0]) || !Installed(tools[1])) continue;
    ++used;
    SCOPED_TRACE(tools[0]);
    const std::string as = tools[0], nm = tools[1];
    TempDir dir;
    ASSERT_EQ(RunTool(dir.path(), TONETAB_GENERATOR_EXE, "", "",
                      "--format gas --beg-freq 1480 --end-freq 1482 --label 'tone_@FREQ@:\\n' --align 64 --index tg "
                      "--quiet")
                  .status,
              0);
    // One byte before the table: the alignment moves it to 64.
    WriteFile(dir / "one.s", "\t.byte 1\n\t.include \"1481.s\"\n\t.byte 2\n");
    ASSERT_EQ(Shell(dir, as + " one.s -o one.o && " + as + " index.s -o index.o"), "");
    const std::string table = Shell(dir, nm + " -S one.o");
    const NmSymbol t = SymbolIn(table, "tone_1481");
    // The lone byte is at 0, so the next multiple of 64 is 0x40, where the table must start; its
    // size of 0x80 does not count the padding or the byte after it.
    EXPECT_EQ(t.address, 0x40u) << table;
    EXPECT_EQ(t.size, 0x80u) << table;
    EXPECT_EQ(t.type, 'T') << table;
    const std::string index = Shell(dir, nm + " -S index.o");
    const NmSymbol freqs = SymbolIn(index, "tg_freqs"), tables = SymbolIn(index, "tg_tables");
    // Three frequencies of two bytes each, for 1480, 1481 and 1482.
    EXPECT_EQ(freqs.size, 6u) << index;
    EXPECT_EQ(freqs.type, 'T') << index;
    EXPECT_EQ(tables.address % 64, 0u) << index;
    // The size of an address depends on the assembler's target: three tables make 12 bytes at 4
    // each or 24 at 8 each.
    EXPECT_EQ(tables.size % 3, 0u) << index;
    EXPECT_NE(index.find("U tone_1480"), std::string::npos) << index;
  }
  // With no usable pair, as or nm is missing, so one of these two lines ends the test as skipped
  // or failed and not as passed with nothing checked.
  if (used == 0) {
    NEED("as");
    NEED("nm");
  }
}

TEST(FormatsCompiled, AvrTablesInProgramMemory) {
  NEED("avr-gcc");
  NEED("avr-nm");
  NEED("avr-objcopy");
  NEED("avr-size");
  TempDir dir;
  ASSERT_EQ(RunTool(dir.path(), TONETAB_GENERATOR_EXE, "", "",
                    "--format c --beg-freq 1000 --end-freq 1001 --label 't@FREQ@:' --c-include avr/pgmspace.h "
                    "--c-attributes PROGMEM --index tv --quiet")
                .status,
            0);
  WriteFile(dir / "main.c",
            "#include \"index.h\"\nvolatile unsigned char sink;\nint main(void) {\n  unsigned i, k;\n"
            "  for (i = 0; i < tv_COUNT; ++i) {\n"
            "    const unsigned char *t = tv_tables[i];\n"
            "    for (k = 0; k < 128; ++k) sink = pgm_read_byte(&t[k]);\n  }\n  return 0;\n}\n");
  ASSERT_EQ(Shell(dir, "avr-gcc -mmcu=atmega32u4 -Os -std=c99 -Wall -Wextra -Werror -o fw.elf 1000.c 1001.c index.c "
                       "main.c && avr-objcopy -O binary -j .text fw.elf flash.bin"),
            "");
  // The tables in flash; in SRAM only the index (read with plain loads, as
  // the detector reads its bank's tables): a pointer and a frequency, two
  // bytes each, per table.
  EXPECT_EQ(Shell(dir, "avr-size fw.elf | awk 'NR == 2 { print $2 }'"), "8\n");
  const std::string symbols = Shell(dir, "avr-nm -S fw.elf");
  const std::string flash = ReadFile(dir / "flash.bin");
  for (std::uint16_t f : {1000, 1001}) {
    const NmSymbol t = SymbolIn(symbols, "t" + std::to_string(f));
    EXPECT_EQ(t.type, 'T') << symbols;
    // SymbolIn leaves the size at ~0 for a symbol it did not find, so this stops the test before
    // the address is used.
    ASSERT_EQ(t.size, 128u) << symbols;
    ASSERT_LE(t.address + 128, flash.size());
    ToneMask mask;
    CreateMask(f, 0.0001, mask);
    // flash.bin is the .text section alone, which starts at address 0 on this chip, so a symbol's
    // address is also its offset in the file.
    EXPECT_EQ(flash.substr(t.address, 128), std::string(reinterpret_cast<const char*>(mask), 128)) << f;
  }
  // D is initialised data, which AVR start-up code copies to SRAM, where plain loads can read it.
  EXPECT_EQ(SymbolIn(symbols, "tv_tables").type, 'D') << symbols;
  EXPECT_EQ(SymbolIn(symbols, "tv_freqs").type, 'D') << symbols;
}

TEST(FormatsCompiled, TwoSetsIndexesInOneUnit) {
  NEED("cc");
  for (const char* format : {"db", "bin", "gas", "c"}) {
    SCOPED_TRACE(format);
    TempDir dir;
    fs::create_directory(dir / "a");
    fs::create_directory(dir / "b");
    // The same file names, the same frequencies, other symbols.
    const std::string args = std::string("--quiet --format ") + format + " --beg-freq 1000 --end-freq 1002 --index ";
    ASSERT_EQ(RunTool(dir.path(), TONETAB_GENERATOR_EXE, "", "", args + "a --label 'a@FREQ@:' --start-path a/").status, 0);
    ASSERT_EQ(RunTool(dir.path(), TONETAB_GENERATOR_EXE, "", "", args + "b --label 'b@FREQ@:' --start-path b/").status, 0);
    // Including a's index twice tries its guard. The array type gets size -1, which does not
    // compile, unless both counts are equal and are 3, so the counts are checked without running
    // anything.
    WriteFile(dir / "both.c",
              "#include \"a/index.h\"\n#include \"b/index.h\"\n#include \"a/index.h\"\n"
              "typedef char same_count[a_COUNT == b_COUNT && a_COUNT == 3u ? 1 : -1];\n"
              "double period(void) { return a_DISKRET + b_DISKRET; }\n"
              "unsigned last(void) { return a_END_FREQ + b_BEG_FREQ + a_STEP; }\n");
    EXPECT_EQ(Shell(dir, "cc -std=c99 -Wall -Wextra -Wpedantic -Werror -c both.c -o both.o"), "");
  }
}

TEST(FormatsCompiled, GnuAsIndexLinkedForArm) {
  NEED("arm-none-eabi-as");
  NEED("arm-none-eabi-ld");
  NEED("arm-none-eabi-nm");
  NEED("arm-none-eabi-objcopy");
  TempDir dir;
  ASSERT_EQ(RunTool(dir.path(), TONETAB_GENERATOR_EXE, "", "",
                    "--format gas --beg-freq 1480 --end-freq 1490 --step 5 --label 'tone_@FREQ@:\\n' --index tg "
                    "--section .rodata.tones --align 4 --quiet")
                .status,
            0);
  // The objects are linked out of frequency order on purpose of the check: the index must hold the
  // right addresses wherever the tables end up. The -e 0 gives the linker an entry address, as
  // there is no start symbol.
  ASSERT_EQ(Shell(dir, "for f in 1480 1485 1490 index; do arm-none-eabi-as $f.s -o $f.o || exit 1; done && "
                       "arm-none-eabi-ld -e 0 -o image.elf index.o 1490.o 1480.o 1485.o && arm-none-eabi-objcopy -O binary image.elf image.bin"),
            "");
  const std::string symbols = Shell(dir, "arm-none-eabi-nm -S image.elf");
  const std::string image = ReadFile(dir / "image.bin");
  const NmSymbol tables = SymbolIn(symbols, "tg_tables"), freqs = SymbolIn(symbols, "tg_freqs");
  ASSERT_EQ(tables.size, 12u) << symbols;
  ASSERT_EQ(freqs.size, 6u) << symbols;
  // The image holds these objects alone: it starts at the lowest of their symbols.
  unsigned long base = tables.address;
  for (const char* name : {"tg_freqs", "tone_1480", "tone_1485", "tone_1490"})
    base = std::min(base, SymbolIn(symbols, name).address);
  // Reads a little-endian number from the image, highest byte first: the bytes c8 05 give 0x05c8,
  // which is 1480. Addresses become offsets by taking off base, and at() throws for one past the
  // image's end.
  auto word = [&](unsigned long at, int bytes) {
    unsigned long v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(image.at(at - base + i));
    return v;
  };
  int i = 0;
  for (std::uint16_t f = 1480; f <= 1490; f += 5, ++i) {
    const NmSymbol t = SymbolIn(symbols, "tone_" + std::to_string(f));
    // (The index's six bytes of frequencies leave the table after it two bytes off.)
    EXPECT_EQ(t.address % 4, 0u) << symbols;
    // Entry i of the index must be the linked address of the table of the i-th frequency, so i and
    // f have to advance together in the loop.
    EXPECT_EQ(word(tables.address + 4 * i, 4), t.address) << f;
    EXPECT_EQ(word(freqs.address + 2 * i, 2), f);
    ToneMask mask;
    CreateMask(f, 0.0001, mask);
    EXPECT_EQ(image.substr(t.address - base, 128), std::string(reinterpret_cast<const char*>(mask), 128)) << f;
  }
}

}  // namespace
