/*
 * Measures how each table responds to the others' tones and groups the tables whose tones are
 * confused. ToneMatrix comes first and fills the matrix; GroupTables then tests each pair in it
 * with CannotTellApart and joins the matches in a union-find forest held in the caller's group
 * array. The matrix is laid out by table, then tone, and both steps rely on that.
 */
#include "response/TellApart.h"

#include "Limits.h"

namespace {

// 10^(-1/20): 1 dB down.
constexpr double OneDecibelDown = 0.89125093813374556;


long RootOf(long* group, long i) {
  while (group[i] != i) {
    // Shortens the path while walking it: with 5 linked to 3 and 3 to 1, entry 5 now points to 1.
    // Links run to lower indexes, so the walk ends at a root.
    group[i] = group[group[i]];
    i = group[i];
  }
  return i;
}

}  // namespace

void ToneMatrix(const PackedTable* tables, long count, double begFreq, double step, double period, int phases,
                float* matrix) {
  double t[HalfSamples];
  SampleTimes(period, t);
  // The fixed arrays bound the arguments: phases at most ResponsePhasesMax, count at most
  // ResponsePairTablesMax.
  PackedBits bits[ResponsePhasesMax];
  ResponsePoint column[ResponsePairTablesMax];  // every table's response to table b's tone
  for (long b = 0; b < count; ++b) {
    // The input bits depend on the tone alone, so they are made once for each tone and shared by
    // the tables.
    InputBits(t, begFreq + static_cast<double>(b) * step, phases, bits);
    RespondTables(tables, count, bits, phases, column, 1);
    for (long a = 0; a < count; ++a) matrix[a * count + b] = column[a].mean;
  }
}

bool CannotTellApart(const float* matrix, long count, long a, long b) {
  const auto at = [matrix, count](long x, long g) { return static_cast<double>(matrix[x * count + g]); };
  // With an own response of 0.8, the other table has to reach about 0.713. Both directions must
  // hold, so the order of a and b does not matter.
  return at(a, b) >= at(b, b) * OneDecibelDown && at(b, a) >= at(a, a) * OneDecibelDown;
}

ApartFigures GroupTables(const float* matrix, long count, long* group) {
  ApartFigures f;
  for (long i = 0; i < count; ++i) group[i] = i;
  for (long a = 0; a < count; ++a) {
    for (long b = a + 1; b < count; ++b) {
      if (!CannotTellApart(matrix, count, a, b)) continue;
      // Pairs are counted even when already in one group: if 0 matches 1 and 1 matches 2, but 0
      // does not match 2, there are two pairs, a widest of 1 and one group.
      ++f.pairs;
      f.widest = b - a > f.widest ? b - a : f.widest;
      const long ra = RootOf(group, a), rb = RootOf(group, b);
      // The lower index stays the root, so every group is named by its first table.
      if (ra < rb) group[rb] = ra;
      if (rb < ra) group[ra] = rb;
    }
  }
  for (long i = 0; i < count; ++i) {
    group[i] = RootOf(group, i);
    if (group[i] != i) continue;
    // The root is the lowest index of its group, so other members can only come later; the first
    // one found counts the group once.
    for (long j = i + 1; j < count; ++j) {
      if (RootOf(group, j) == i) {
        ++f.groups;
        break;
      }
    }
  }
  return f;
}
