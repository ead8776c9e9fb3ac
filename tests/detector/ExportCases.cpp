// Writes the cases the detector is checked with, as C: the tables of three
// sets, the input bits of a grid of tones and phases taken from the response
// program's own input range, and the response model's Cs and Cc for every
// table and input.
//   detector_export OUT.c [--small]
// --small: fewer inputs, for targets with little memory.
#include <cstdio>
#include <cstring>
#include <vector>

#include "mask/CreateMask.h"
#include "mask/SampleTimes.h"
#include "Limits.h"
#include "response/Detector.h"
#include "response/DetectorSteps.h"
#include "response/InputRange.h"

namespace {

// The frequency loop in main includes both ends, so {1000, 1100, 20, ...} gives 6 tables; step
// must not be 0, or that loop would never end.
struct Set {
  unsigned beg, end, step;
  double period;
};

// The default set, an 8 kHz set, and one sampled below its tones (aliases).
constexpr Set Sets[] = {{1480, 1550, 1, 0.0001}, {1000, 1100, 20, 0.000125}, {1005, 1035, 10, 0.001}};
// Sizes the per-set arrays in main and the rows written to case_sets, so it has to agree with Sets
// and with CASE_SETS on the C side.
constexpr int SetCount = 3;
constexpr int Phases = 64;
// Indices into the Phases entries InputBits is asked for, so each must stay below Phases.
constexpr int PhasesTaken[] = {0, 21, 40, 63};

void Bytes(std::FILE* f, const std::uint8_t* bytes, int n) {
  std::fputs("\n {", f);
  for (int i = 0; i < n; ++i) std::fprintf(f, "%s0x%02x,", i % 16 ? "" : "\n  ", bytes[i]);
  std::fputs("},", f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: detector_export OUT.c [--small]\n", stderr);
    return 2;
  }
  const bool small = argc > 2 && std::strcmp(argv[2], "--small") == 0;
  const long inputsPerSet = small ? 5 : 24;
  static PackedBits bits[Phases];
  static double t[HalfSamples];
  // A vector cannot hold a bare array as its element, hence the struct around the table.
  struct Mask {
    ToneMask bytes;
  };
  std::vector<Mask> masks;
  std::vector<PackedTable> packed;
  std::vector<std::uint8_t> inputs;
  std::vector<int> expected;
  int firstTable[SetCount], tables[SetCount], firstInput[SetCount], inputCount[SetCount];
  for (int i = 0; i < SetCount; ++i) {
    const Set& s = Sets[i];
    firstTable[i] = static_cast<int>(packed.size());
    for (unsigned freq = s.beg; freq <= s.end; freq += s.step) {
      masks.emplace_back();
      CreateMask(static_cast<std::uint16_t>(freq), s.period, masks.back().bytes);
      packed.emplace_back();
      PackTable(masks.back().bytes, packed.back());
    }
    tables[i] = static_cast<int>(packed.size()) - firstTable[i];
    // Every few steps of the program's own input range.
    double lo = 0, hi = 0;
    DefaultRange(s.beg, s.end, s.period, &lo, &hi);
    // The point limit is shared among the set's tables, so a set without tables would divide by
    // zero here.
    const double step = DefaultStep(lo, hi, s.period, ResponsePointsMax / tables[i]);
    const double from = StartOnStep(lo, step);
    const long count = InputCount(from, EndOnStep(hi, step), step, 1000000);
    // Starting half a stride in centres the picks: a count of 1000 with 24 wanted gives stride 41
    // and n = 20, 61, ... 963. Short ranges fall back to stride 1 and may yield more than
    // inputsPerSet.
    const long stride = count / inputsPerSet > 0 ? count / inputsPerSet : 1;
    SampleTimes(s.period, t);
    firstInput[i] = static_cast<int>(inputs.size() / 64);
    for (long n = stride / 2; n < count; n += stride) {
      InputBits(t, from + static_cast<double>(n) * step, Phases, bits);
      for (int j : PhasesTaken) {
        // Unpacks each 64-bit word from its top byte down, whatever the host's byte order: b = 9
        // takes word 1 shifted right by 48.
        for (int b = 0; b < 64; ++b) inputs.push_back(static_cast<std::uint8_t>(bits[j][b / 8] >> (56 - 8 * (b % 8))));
        // Tables vary fastest, so the pair for input m and table k of a set starts 2 * (m * tables
        // + k) after the set's offset.
        for (int k = 0; k < tables[i]; ++k) {
          const Agreement a = Agree(packed[firstTable[i] + k], bits[j]);
          expected.push_back(a.sine);
          expected.push_back(a.cosine);
        }
      }
    }
    inputCount[i] = static_cast<int>(inputs.size() / 64) - firstInput[i];
  }

  std::FILE* f = std::fopen(argv[1], "w");
  if (!f) {
    std::perror(argv[1]);
    return 2;
  }
  std::fputs("/* Written by detector_export: the response model's cases. */\n#include \"cases.h\"\n", f);
  std::fputs("const unsigned char case_tables[][128] CASE_ALIGNED CASE_DATA = {", f);
  for (const Mask& m : masks) Bytes(f, m.bytes, ToneMaskSize);
  std::fputs("\n};\nconst unsigned char case_inputs[][64] CASE_DATA = {", f);
  for (std::size_t n = 0; n < inputs.size(); n += 64) Bytes(f, &inputs[n], 64);
  std::fputs("\n};\nconst int16_t case_expected[] CASE_DATA = {", f);
  for (std::size_t n = 0; n < expected.size(); ++n) std::fprintf(f, "%s%d,", n % 16 ? "" : "\n  ", expected[n]);
  std::fputs("\n};\nconst struct case_set case_sets[CASE_SETS] = {\n", f);
  long offset = 0;
  for (int i = 0; i < SetCount; ++i) {
    std::fprintf(f, "  {%d, %d, %d, %d, %ld, %uu},\n", firstTable[i], tables[i], firstInput[i], inputCount[i], offset,
                 Sets[i].beg);
    // Counts single numbers, two per table and input: 71 tables with 20 inputs move the next set's
    // offset on by 2840.
    offset += 2L * tables[i] * inputCount[i];
  }
  std::fputs("};\n", f);
  // Read before fclose, after which the stream may not be used; fclose itself can still fail while
  // flushing, so both results count.
  const bool ok = std::ferror(f) == 0;
  if (std::fclose(f) != 0 || !ok) {
    std::fprintf(stderr, "detector_export: cannot write %s\n", argv[1]);
    return 2;
  }
  return 0;
}
