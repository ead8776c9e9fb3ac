// The detector's response: the default sweep's 71 tables against 2,000
// input frequencies at 64 phases each (one iteration is the whole sweep),
// and its parts: the input bits of one frequency, and the counts of one
// table against them.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "Limits.h"
#include "mask/CreateMask.h"
#include "response/Detection.h"
#include "response/ResponseSweep.h"
#include "response/Threshold.h"

namespace {

// The detection's working storage (4 MB), for every test here.
DetectionWork detectionWork;

constexpr int Tables = 71;
constexpr long Inputs = 2000;
constexpr int Phases = 64;

PackedTable tables[Tables];
ResponsePoint points[Tables * Inputs];

void MakeTables() {
  for (int i = 0; i < Tables; ++i) {
    ToneMask mask;
    CreateMask(static_cast<std::uint16_t>(1480 + i), 0.0001, mask);
    PackTable(mask, tables[i]);
  }
}

// 71 x 2,000 x 64: the inputs 1415..1615 Hz every 0.1 Hz.
void BM_ResponseSweep(benchmark::State& state) {
  MakeTables();
  const InputGrid grid{1415, 0.1, Inputs};
  for (auto _ : state) {
    ResponseSweep(tables, Tables, 0.0001, grid, Phases, points);
    benchmark::DoNotOptimize(points);
  }
  state.counters["per_response"] = benchmark::Counter(static_cast<double>(state.iterations()) * Tables * Inputs * Phases,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_InputBits(benchmark::State& state) {
  double t[HalfSamples];
  SampleTimes(0.0001, t);
  PackedBits bits[ResponsePhasesMax];
  double g = 1415;
  for (auto _ : state) {
    InputBits(t, g, Phases, bits);
    benchmark::DoNotOptimize(bits);
    g = g > 1615 ? 1415 : g + 0.1;
  }
}

void BM_RespondOneTable(benchmark::State& state) {
  MakeTables();
  double t[HalfSamples];
  SampleTimes(0.0001, t);
  PackedBits bits[ResponsePhasesMax];
  InputBits(t, 1500.3, Phases, bits);
  ResponsePoint out;
  for (auto _ : state) {
    RespondTables(tables + 20, 1, bits, Phases, &out, 1);
    benchmark::DoNotOptimize(out);
  }
}

// The detection probability of the default set's 71 tables at their own
// tones, 31 SNRs (-20 to 10 dB) and 10,000 trials each, with the strongest
// table found in every trial: one iteration is the whole of it.
Wave waves[Tables];
long detected[Tables * 31];
long notNearest[31];

void BM_DetectionSweep(benchmark::State& state) {
  MakeTables();
  double t[HalfSamples];
  SampleTimes(0.0001, t);
  for (int i = 0; i < Tables; ++i) MakeWave(t, 1480 + i, waves[i]);
  DetectionSetup setup;
  setup.tables = tables;
  setup.count = Tables;
  setup.waves = waves;
  setup.snrFrom = -20;
  setup.snrStep = 1;
  setup.snrCount = 31;
  setup.threshold = RayleighThreshold(1e-3);
  setup.trials = 10000;
  for (auto _ : state) {
    NoiseSource n;
    SeedNoise(n, 1);
    SimulateDetection(setup, n, detected, notNearest, detectionWork);
    benchmark::DoNotOptimize(detected);
  }
  state.counters["per_decision"] = benchmark::Counter(static_cast<double>(state.iterations()) * Tables * 31 * 10000,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_DetectionSweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResponseSweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InputBits);
BENCHMARK(BM_RespondOneTable);
