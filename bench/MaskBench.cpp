// CreateMask per sample over a spread of frequencies, the sample-by-sample
// computation beside it, and CreateFile writing one table.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Settings.h"
#include "mask/CreateMask.h"
#include "PlainMask.h"
#include "output/CreateFile.h"

namespace {

constexpr int SamplesPerMask = 1024;

// Frequencies 1 to 65535 Hz, every 257th, at the period of the argument.
template <void (*Fill)(std::uint16_t, double, ToneMask)>
void Masks(benchmark::State& state, double period) {
  ToneMask mask;
  unsigned f = 1;
  for (auto _ : state) {
    Fill(static_cast<std::uint16_t>(f), period, mask);
    benchmark::DoNotOptimize(mask);
    f = f + 257 > 65535 ? 1 + (f + 257) % 65535 : f + 257;
  }
  state.SetItemsProcessed(state.iterations() * SamplesPerMask);
  // Seconds per sample, shown with its unit prefix ("2.1n" is 2.1 ns).
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * SamplesPerMask,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Fast(std::uint16_t frq, double period, ToneMask mask) { CreateMaskAt(frq, period, mask); }
void Plain(std::uint16_t frq, double period, ToneMask mask) { CreateMaskPlain(frq, period, mask); }

void BM_CreateMask(benchmark::State& state) { Masks<Fast>(state, 0.0001); }
void BM_CreateMask44k(benchmark::State& state) { Masks<Fast>(state, 1.0 / 44100); }
// A long period, where more samples are decided from the exact phase.
void BM_CreateMaskLongPeriod(benchmark::State& state) { Masks<Fast>(state, 123.456789); }
void BM_CreateMaskPlain(benchmark::State& state) { Masks<Plain>(state, 0.0001); }

// One table written, the earlier one deleted first, in a directory of its
// own, without durability (what durability costs is measured on whole
// sweeps, by bench/compare.sh).
void BM_CreateFile(benchmark::State& state) {
  char dir[] = "/tmp/tonetab-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::string name = std::string(dir) + "/1480.asm";
  ToneMask mask;
  CreateMask(1480, mask);
  // An earlier file to delete, so that nothing is printed.
  if (std::FILE* f = std::fopen(name.c_str(), "wb")) std::fclose(f);
  TableStyle plain = {TableFormat::Db, LabelString, Diskret, false, false};
  for (auto _ : state) {
    if (!CreateFile(name.c_str(), mask, plain)) state.SkipWithError("cannot write the table");
  }
  unlink(name.c_str());
  rmdir(dir);
}

}  // namespace

BENCHMARK(BM_CreateMask);
BENCHMARK(BM_CreateMask44k);
BENCHMARK(BM_CreateMaskLongPeriod);
BENCHMARK(BM_CreateMaskPlain);
BENCHMARK(BM_CreateFile);
