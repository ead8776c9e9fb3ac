/*
 * Turns tones and Gaussian noise into the comparator's packed bits, and gathers the responses of
 * many trials in a histogram that yields quantiles. MakeWave tabulates a tone once, so that
 * TrialBits needs only one sine and one cosine of a random phase, then two products a sample. The
 * caller draws the noise beforehand and can pass the same vector for several inputs. ClearCounts
 * must come before the first CountEnergy, and QuantileOf reads what has been counted so far.
 */
#include "response/NoisyInput.h"

#include <cmath>

namespace {
constexpr double TwoPi = 6.283185307179586;
}  // namespace

void MakeWave(const double (&t)[HalfSamples], double f, Wave& wave) {
  for (int k = 0; k < HalfSamples; ++k) {
    const double u = f * t[k];
    // Only the fraction of a turn matters: f t = 3.25 leaves 0.25, so a = pi/2, sine 1 and cosine
    // 0.
    const double a = TwoPi * (u - std::floor(u));
    wave.sine[k] = static_cast<float>(std::sin(a));
    wave.cosine[k] = static_cast<float>(std::cos(a));
  }
}

double AmplitudeOf(double snrDb) { return std::sqrt(2 * std::pow(10.0, snrDb / 10)); }

void DrawNoise(NoiseSource& n, float (&noise)[HalfSamples]) {
  for (float& z : noise) z = static_cast<float>(NextGaussian(n));
}

void ClearCounts(ResponseCounts& c) {
  for (unsigned& k : c.counts) k = 0;
  c.total = 0;
}

void CountEnergy(ResponseCounts& c, long energy) {
  const double r = std::sqrt(static_cast<double>(energy)) / HalfSamples;
  const int step = static_cast<int>(r * 512);
  // Energy 65536 gives r = 256/512 = 0.5 and step 256. A response of 1.5 or more goes into the
  // last step, so total stays the sum of the counts.
  ++c.counts[step < ResponseCounts::Steps ? step : ResponseCounts::Steps - 1];
  ++c.total;
}

double QuantileOf(const ResponseCounts& c, double p) {
  const double need = p * static_cast<double>(c.total);
  double below = 0;
  for (int k = 0; k < ResponseCounts::Steps; ++k) {
    below += c.counts[k];
    // The second condition serves p = 0, where need is 0: it passes over the empty steps before
    // the first counted response.
    if (below >= need && below > 0) return (k + 0.5) / 512;
  }
  // With nothing counted, below stays 0 and the answer is the middle of the last step.
  return (ResponseCounts::Steps - 0.5) / 512;
}

namespace {

// The samples and their bits, once the draws are made. Written once,
// compiled for the vector instructions there are (the same float
// operations, so the same bits).
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void MakeBits(const TrialInput& in, const float (&noise)[HalfSamples], int start, int span, float c1, float s1,
                     float c2, float s2, PackedBits& bits) {
  // sin(a + p) = sin a cos p + cos a sin p.
  float samples[HalfSamples];
  const float sigma = static_cast<float>(in.sigma);
  for (int k = 0; k < HalfSamples; ++k) samples[k] = sigma * noise[k];
  const int end = start + span;
  if (in.tone) {
    const Wave& w = *in.tone;
    for (int k = start; k < end; ++k) samples[k] += c1 * w.sine[k] + s1 * w.cosine[k];
  }
  if (in.second) {
    const Wave& w = *in.second;
    for (int k = start; k < end; ++k) samples[k] += c2 * w.sine[k] + s2 * w.cosine[k];
  }
  const float level = static_cast<float>(in.level);
  for (int w = 0; w < PackedWords; ++w) {
    std::uint64_t word = 0;
    // The earliest sample of a word lands in its highest bit; a sample equal to the level gives 0.
    for (int i = 0; i < 64; ++i) word |= static_cast<std::uint64_t>(samples[64 * w + i] > level) << (63 - i);
    bits[w] = word;
  }
}

void MakeBitsPortable(const TrialInput& in, const float (&noise)[HalfSamples], int start, int span, float c1,
                      float s1, float c2, float s2, PackedBits& bits) {
  MakeBits(in, noise, start, span, c1, s1, c2, s2, bits);
}

#if defined(__GNUC__) && defined(__x86_64__)
// (AVX2 without FMA.)
__attribute__((target("avx2"))) void MakeBitsAvx2(const TrialInput& in, const float (&noise)[HalfSamples], int start,
                                                  int span, float c1, float s1, float c2, float s2, PackedBits& bits) {
  MakeBits(in, noise, start, span, c1, s1, c2, s2, bits);
}
#endif

}  // namespace

void TrialBits(const TrialInput& in, const float (&noise)[HalfSamples], NoiseSource& n, PackedBits& bits) {
  double c1 = 0, s1 = 0, c2 = 0, s2 = 0;
  if (in.tone) {
    const double p = TwoPi * NextUniform(n);
    c1 = in.amplitude * std::cos(p);
    s1 = in.amplitude * std::sin(p);
  }
  if (in.second) {
    const double p = TwoPi * NextUniform(n);
    c2 = in.secondAmplitude * std::cos(p);
    s2 = in.secondAmplitude * std::sin(p);
  }
  int start = 0;
  const int span = in.span < HalfSamples ? (in.span > 0 ? in.span : 0) : HalfSamples;
  // A tone of 312 samples has 201 possible starts, 0 to 200; the + 1 admits the last one, where
  // the tone ends with the window.
  if (span < HalfSamples) start = static_cast<int>(NextUniform(n) * (HalfSamples - span + 1));
  const float f[4] = {static_cast<float>(c1), static_cast<float>(s1), static_cast<float>(c2), static_cast<float>(s2)};
#if defined(__GNUC__) && defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    MakeBitsAvx2(in, noise, start, span, f[0], f[1], f[2], f[3], bits);
    return;
  }
#endif
  MakeBitsPortable(in, noise, start, span, f[0], f[1], f[2], f[3], bits);
}
