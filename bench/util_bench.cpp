// RoundToInt and SubtractionCount take the same time near zero and near the 32-bit bounds,
// where a step-by-step count would take up to about 2^31 iterations.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "util/numeric.h"

namespace {

const double RoundInputs[] = {0.7, 1000.5, 1048576.25, 2147483646.5, -2147483647.5};
const int32_t CountValues[] = {100, 1000000, INT32_MAX};

void BM_RoundToInt(benchmark::State& state) {
  double x = RoundInputs[state.range(0)];
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(RoundToInt(x));
  }
  state.SetLabel(std::to_string(RoundInputs[state.range(0)]));
}
BENCHMARK(BM_RoundToInt)->DenseRange(0, 4);

void BM_SubtractionCount(benchmark::State& state) {
  int32_t value = CountValues[state.range(0)];
  int32_t step = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(step);
    benchmark::DoNotOptimize(SubtractionCount(value, step));
  }
  state.SetLabel(std::to_string(CountValues[state.range(0)]) + " by 1");
}
BENCHMARK(BM_SubtractionCount)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
