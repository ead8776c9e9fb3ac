// The other forms of a table (GNU as, C, raw) and the per-table label.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Sweep.h"
#include "output/Formats.h"

namespace {

// A mask whose bytes are 0, 1, ..., 127: every position tells itself apart.
struct CountingMask {
  ToneMask bytes;
  CountingMask() {
    for (int i = 0; i < ToneMaskSize; ++i) bytes[i] = static_cast<std::uint8_t>(i == 127 ? 0xFF : i);
  }
};

std::string Table(TableFormat format, const char* label, double period) {
  TableStyle style;
  style.format = format;
  style.label = label;
  style.period = period;
  static char head[TableSize], out[TableSize];
  const std::size_t headLen = FormatHead(style, head);
  if (headLen == TableHeadFailed) return "(refused)";
  CountingMask mask;
  return std::string(out, FormatTable(format, head, headLen, mask.bytes, out));
}

TEST(Formats, GnuAsLinesAfterTheLabel) {
  const std::string t = Table(TableFormat::Gas, "tone_1480:\n", 0.0001);
  const std::string head =
      "tone_1480:\n/* sampling period 100 us; 64 sine bytes, then 64 cosine bytes, earliest sample in bit 7 */\n";
  ASSERT_EQ(t.substr(0, head.size()), head);
  std::string lines;
  for (int i = 0; i < 127; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "\t.byte\t0x%02x\n", i);
    lines += line;
  }
  EXPECT_EQ(t.substr(head.size()), lines + "\t.byte\t0xff\n");
}

TEST(Formats, CHeaderNamedAfterTheLabel) {
  const std::string t = Table(TableFormat::C, "tone_1480:", 0.000125);
  const std::string head =
      "/* One-bit tone reference table, sampling period 125 us:\n"
      "   64 sine bytes, then 64 cosine bytes, earliest sample in bit 7. */\n"
      "static const unsigned char tone_1480[128] = {\n";
  ASSERT_EQ(t.substr(0, head.size()), head);
  std::string body;
  for (int i = 0; i < 128; ++i) {
    char item[8];
    std::snprintf(item, sizeof item, " 0x%02x,", i == 127 ? 0xFF : i);
    body += (i % 8 == 0 ? " " : "") + std::string(item) + (i % 8 == 7 ? "\n" : "");
  }
  EXPECT_EQ(t.substr(head.size()), body + "};\n");
}

TEST(Formats, RawBytesAlone) {
  const std::string t = Table(TableFormat::Bin, "ignored:\n", 0.0001);
  CountingMask mask;
  EXPECT_EQ(t, std::string(reinterpret_cast<const char*>(mask.bytes), ToneMaskSize));
}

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
      EXPECT_EQ(n, 0u) << c.label;
      EXPECT_EQ(Table(TableFormat::C, c.label, 0.0001), "(refused)") << c.label;
    } else {
      EXPECT_EQ(std::string(name, n), c.name) << c.label;
    }
  }
}

TEST(Formats, Extensions) {
  EXPECT_STREQ(TableExtension(TableFormat::Db), ".asm");
  EXPECT_STREQ(TableExtension(TableFormat::Gas), ".s");
  EXPECT_STREQ(TableExtension(TableFormat::C), ".h");
  EXPECT_STREQ(TableExtension(TableFormat::Bin), ".bin");
}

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
  char small[8];
  EXPECT_TRUE(LabelForFrequency("T@FREQ@", "@FREQ@", 1480, small, sizeof small));
  EXPECT_TRUE(LabelForFrequency("TT@FREQ@:", "@FREQ@", 1480, small, sizeof small));
  EXPECT_FALSE(LabelForFrequency("TTT@FREQ@:", "@FREQ@", 1480, small, sizeof small));
}

}  // namespace
