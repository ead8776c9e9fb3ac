// The tone masks: the known tables (which fix the packing, earliest sample
// in bit 7, as well as the bits), the bits every mask has.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mask/CreateMask.h"

namespace {

std::vector<std::uint8_t> Bytes(const ToneMask mask, int from, int count) {
  return std::vector<std::uint8_t>(mask + from, mask + from + count);
}

struct KnownStart {
  std::uint16_t frq;
  std::vector<std::uint8_t> sine;    // from byte 0
  std::vector<std::uint8_t> cosine;  // from byte 64
};

TEST(CreateMask, KnownTablesAtTheDefaultPeriod) {
  const KnownStart cases[] = {
      {1480,
       {0x71, 0xe3, 0x87, 0x0e, 0x3c, 0x70, 0xe1, 0xc7, 0x8e, 0x1c, 0x38, 0xf1, 0xc3, 0x87, 0x1e, 0x38},
       {0xc3, 0x8f, 0x1c, 0x38, 0x71, 0xe3, 0x87, 0x0e, 0x3c, 0x78, 0xe1, 0xc7, 0x8f, 0x1c, 0x38, 0xf1}},
      {1550, {0x71, 0xc7, 0x8e, 0x3c, 0x71, 0xc3, 0x8e, 0x1c}, {0xc7, 0x8e, 0x38, 0x71, 0xc3, 0x8e, 0x1c, 0x71}},
  };
  for (const KnownStart& c : cases) {
    ToneMask mask;
    CreateMask(c.frq, 0.0001, mask);
    EXPECT_EQ(Bytes(mask, 0, static_cast<int>(c.sine.size())), c.sine) << c.frq << " Hz";
    EXPECT_EQ(Bytes(mask, 64, static_cast<int>(c.cosine.size())), c.cosine) << c.frq << " Hz";
  }
}

// 0.15 cycle per sample: the bits repeat every 20 samples, the bytes every 5,
// and the samples on zero crossings give 0 whatever the sign of the tiny value.
TEST(CreateMask, PeriodicTableAt1500Hz) {
  const std::uint8_t sine[5] = {0x71, 0xc3, 0x87, 0x1c, 0x38};
  const std::uint8_t cosine[5] = {0xc3, 0x8e, 0x1c, 0x38, 0xe1};
  ToneMask mask;
  CreateMask(1500, 0.0001, mask);
  for (int j = 0; j < 64; ++j) {
    EXPECT_EQ(mask[j], sine[j % 5]) << "sine byte " << j;
    EXPECT_EQ(mask[64 + j], cosine[j % 5]) << "cosine byte " << j;
  }
}

// No sample of the default sweep lies near a threshold edge (its sines and
// cosines all keep 0.0002 from it), so the fast decision takes them all.
TEST(CreateMask, TheDefaultSweepNeedsNoExactPhase) {
  MaskStats stats;
  for (unsigned f = 1480; f <= 1550; ++f) {
    ToneMask mask;
    CreateMask(static_cast<std::uint16_t>(f), 0.0001, mask, &stats);
  }
  EXPECT_EQ(stats.redone, 0u);
}

// sin 0 = 0 is not above the threshold, cos 0 = 1 is: at every frequency
// and period the sine half starts with a 0 bit and the cosine half with a 1.
TEST(CreateMask, FirstSineBitClearFirstCosineBitSetEverywhere) {
  for (double period : {0.0001, 0.000125, 1.0 / 44100}) {
    for (unsigned f = 0; f <= 65535; f += (f < 2000 ? 1 : 97)) {
      ToneMask mask;
      CreateMask(static_cast<std::uint16_t>(f), period, mask);
      ASSERT_EQ(mask[0] & 0x80, 0) << f << " Hz, period " << period;
      ASSERT_EQ(mask[64] & 0x80, 0x80) << f << " Hz, period " << period;
    }
  }
}

// Every call overwrites the whole mask, whatever it held.
TEST(CreateMask, OverwritesEveryByte) {
  ToneMask clean, dirty;
  for (int i = 0; i < 128; ++i) {
    clean[i] = 0x00;
    dirty[i] = 0xA5;
  }
  CreateMask(0, 0.0001, clean);
  CreateMask(0, 0.0001, dirty);
  EXPECT_EQ(Bytes(clean, 0, 128), Bytes(dirty, 0, 128));
  // 0 Hz: the sine is 0 everywhere, the cosine 1.
  EXPECT_EQ(Bytes(dirty, 0, 64), std::vector<std::uint8_t>(64, 0x00));
  EXPECT_EQ(Bytes(dirty, 64, 64), std::vector<std::uint8_t>(64, 0xFF));
}

}  // namespace
