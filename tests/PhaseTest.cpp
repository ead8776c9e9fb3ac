// The phase rule computed in integer arithmetic: against the x87 where the
// host has one, and against phases the x87 computed where it does not.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "TestSupport.h"
#include "mask/Extended.h"
#include "mask/Phase.h"

namespace {

// Phases computed by the x87 (frq, time, phase as bit patterns): normal and
// subnormal times and results, the largest periods the settings accept, and
// long sums of common periods.
TEST(ExtendedPhase, MatchesPhasesComputedByTheX87) {
  struct Case {
    unsigned frq;
    std::uint64_t time, phase;
  };
  const Case cases[] = {
      {1, 0x3f1a36e2eb1c432dull, 0x3f4496b7c53c5b02ull},     {1480, 0x3faa29c779a6b50bull, 0x407db2f4b043b2ebull},
      {65535, 0x3faa29c779a6b50bull, 0x40d48c57dced537bull}, {65535, 0x0000000000000001ull, 0x0000000000064879ull},
      {3, 0x0000000000000001ull, 0x0000000000000013ull},     {65535, 0x0000000000000002ull, 0x00000000000c90f1ull},
      {1, 0x0010000000000000ull, 0x003921fb54442d18ull},     {7, 0x00003cbf65c15df5ull, 0x000a6fd22f65bcb9ull},
      {65535, 0x53ce9f35689ae87bull, 0x54f80cce5d54914full}, {12345, 0x40e215a12ca57a78ull, 0x41e5677432547b84ull},
      {54321, 0x41537e4bc587258eull, 0x42796150f774fbd5ull}, {2, 0x3fe0000000000000ull, 0x401921fb54442d18ull},
      {65535, 0x3ff0000000000000ull, 0x411921e23248d8d4ull}, {40000, 0x3f5a485cd7b900afull, 0x407932bca67c5a8cull},
      {1, 0x0000000000000064ull, 0x0000000000000274ull},     {65535, 0x01ba784379d99db4ull, 0x02e4c9fbd7bc6391ull},
      {1023, 0x3fb05a1cac083127ull, 0x4079a91ba1cf3fffull},  {32768, 0x3f9a36e2eb1c432dull, 0x40b496b7c53c5b02ull},
      {0, 0x3ff0000000000000ull, 0x0000000000000000ull},     {65535, 0x0000000000000000ull, 0x0000000000000000ull},
      // Ties, which go to the even neighbour.
      {5017, 0x3fa6e2eb1c432ca6ull, 0x409604441ad942b4ull},  {22545, 0x3c160090dbed5ab6ull, 0x3d27c753184ac8a0ull},
      {61258, 0x6d2c5c5263d81934ull, 0x6e54d2047c61d9a2ull}, {40319, 0x563b5a6696800116ull, 0x575a6f01ed3b8058ull},
      {59981, 0x3f7a36e2eb1c432dull, 0x40a2d7f54f8f7e58ull}, {60650, 0x3f872474538ef34eull, 0x40b0d2264e6fcb4aull},
  };
  for (const Case& c : cases) {
    const double x = ExtendedPhase(static_cast<std::uint16_t>(c.frq), FromBits(c.time));
    EXPECT_EQ(x, FromBits(c.phase)) << c.frq << " Hz at " << FromBits(c.time) << " s: " << std::hexfloat << x;
  }
}

#if TONETAB_HAS_X87
// Random times over the whole double range (every exponent, subnormals
// included) and every kind of frequency: the integer products round exactly
// as the x87 does, the double rounding included.
TEST(ExtendedPhase, SameAsTheX87OverTheWholeRange) {
  std::mt19937_64 random(20261220);
  int differ = 0;
  for (int i = 0; i < 3000000; ++i) {
    const std::uint64_t bits = random() & 0x7FFFFFFFFFFFFFFFull;
    const double t = FromBits(bits);
    if (!(t < 1e300)) continue;
    const std::uint16_t frq = static_cast<std::uint16_t>(i % 4 == 0 ? random() : random() % 4096);
    const double native = NativePhase(frq, t), soft = ExtendedPhase(frq, t);
    if (native != soft && ++differ <= 5)
      ADD_FAILURE() << frq << " Hz at " << std::hexfloat << t << ": x87 " << native << ", integer " << soft;
  }
  EXPECT_EQ(differ, 0);
}
#endif

}  // namespace
