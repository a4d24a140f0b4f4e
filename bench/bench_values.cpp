// The exact digits a value peek spells out, against the display form every tile already pays
// for, at powers of two from the named magnitudes to far past anything a game reaches.

#include <benchmark/benchmark.h>

#include <string>

#include "core/BigNum.h"
#include "core/ExactDigits.h"

namespace {

BigNum PowerOfTwo(int64_t k) {
  BigNum value(1);
  for (int64_t i = 0; i < k; ++i)
    value *= 2;
  return value;
}

// The baseline: the tile's text of the same value.
void BM_DisplayForm(benchmark::State& state) {
  const BigNum value = PowerOfTwo(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(value.ToString());
}
BENCHMARK(BM_DisplayForm)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_ExactDigits(benchmark::State& state) {
  const BigNum value = PowerOfTwo(state.range(0));
  std::size_t digits = 0;
  for (auto _ : state) {
    const std::string text = core::ExactDigits(value);
    digits = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["chars"] = static_cast<double>(digits);
}
BENCHMARK(BM_ExactDigits)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
