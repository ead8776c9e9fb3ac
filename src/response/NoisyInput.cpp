#include "response/NoisyInput.h"

#include <cmath>

namespace {
constexpr double TwoPi = 6.283185307179586;
float samples[HalfSamples];
}  // namespace

void MakeWave(const double (&t)[HalfSamples], double f, Wave& wave) {
  for (int k = 0; k < HalfSamples; ++k) {
    const double u = f * t[k];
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
  ++c.counts[step < ResponseCounts::Steps ? step : ResponseCounts::Steps - 1];
  ++c.total;
}

double QuantileOf(const ResponseCounts& c, double p) {
  const double need = p * static_cast<double>(c.total);
  double below = 0;
  for (int k = 0; k < ResponseCounts::Steps; ++k) {
    below += c.counts[k];
    if (below >= need && below > 0) return (k + 0.5) / 512;
  }
  return (ResponseCounts::Steps - 0.5) / 512;
}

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
  const int span = in.span < HalfSamples ? in.span : HalfSamples;
  if (span < HalfSamples) start = static_cast<int>(NextUniform(n) * (HalfSamples - span + 1));
  // sin(a + p) = sin a cos p + cos a sin p.
  for (int k = 0; k < HalfSamples; ++k) {
    float x = 0;
    if (k >= start && k < start + span) {
      if (in.tone) x += static_cast<float>(c1) * in.tone->sine[k] + static_cast<float>(s1) * in.tone->cosine[k];
      if (in.second) x += static_cast<float>(c2) * in.second->sine[k] + static_cast<float>(s2) * in.second->cosine[k];
    }
    samples[k] = x;
  }
  const float sigma = static_cast<float>(in.sigma);
  for (int k = 0; k < HalfSamples; ++k) samples[k] += sigma * noise[k];
  const float level = static_cast<float>(in.level);
  for (int w = 0; w < PackedWords; ++w) {
    std::uint64_t word = 0;
    for (int i = 0; i < 64; ++i) word = (word << 1) | static_cast<std::uint64_t>(samples[64 * w + i] > level);
    bits[w] = word;
  }
}
