// A mask as the bytes of its table, without a disk: every byte value's line,
// the label and period lines.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "TestSupport.h"
#include "output/TableText.h"

namespace {

// The 128 data lines of a mask, made here with printf's %x.
std::string ExpectedLines(const ToneMask mask) {
  std::string s;
  for (int i = 0; i < ToneMaskSize; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "\t\tdb\t0%xh\r\n", mask[i]);
    s += line;
  }
  return s;
}

// Bytes 0..127 in one mask, 128..255 in the other: every value once.
TEST(TableText, EveryByteValueAsAnAssemblerHexNumber) {
  for (int half : {0, 128}) {
    ToneMask mask;
    for (int i = 0; i < ToneMaskSize; ++i) mask[i] = static_cast<std::uint8_t>(half + i);
    char out[TableSize];
    const std::size_t n = TableText("HEAD\r\n", 6, mask, out);
    EXPECT_EQ(std::string(out, n), "HEAD\r\n" + ExpectedLines(mask)) << "values from " << half;
  }
}

TEST(TableHead, LabelLinesThenThePeriodLine) {
  struct Case {
    const char* label;
    double period;
    std::string head;
  };
  const Case cases[] = {
      {"F_1477:\n", 0.0001, "F_1477:\r\n" + PeriodHead + "100" + PeriodTail + "\r\n"},
      {"; \x92\xA0\xA1\xAB\xA8\xE6\xA0\nF_1:\n", 0.000125,
       "; \x92\xA0\xA1\xAB\xA8\xE6\xA0\r\nF_1:\r\n" + PeriodHead + "125" + PeriodTail + "\r\n"},
      {"", 0.0000004, PeriodHead + "0000000" + PeriodTail + "\r\n"},
      {"no line end", 2.5, "no line end" + PeriodHead + "2500000" + PeriodTail + "\r\n"},
  };
  for (const Case& c : cases) {
    char head[LabelMax + LineSize];
    const std::size_t n = TableHead(c.label, c.period, head);
    EXPECT_EQ(std::string(head, n), c.head) << c.label;
  }
}

// A label of LabelMax bytes as written fits, one byte more does not; the
// largest period's 99 digits fit the line.
TEST(TableHead, LimitsOfTheLabelAndThePeriod) {
  char head[LabelMax + LineSize];
  const std::string fits = std::string(LabelMax - 2, 'x') + "\n";
  EXPECT_EQ(TableHead(fits.c_str(), 0.0001, head), LabelMax + PeriodHead.size() + 3 + PeriodTail.size() + 2);
  const std::string over = std::string(LabelMax - 1, 'x') + "\n";
  EXPECT_EQ(TableHead(over.c_str(), 0.0001, head), 0u);
  const std::size_t n = TableHead("", 9.99999999999999985e92, head);
  EXPECT_EQ(n, PeriodHead.size() + 99 + PeriodTail.size() + 2);
}

}  // namespace
