// The exact digits a value peek spells out, against the display form every tile already pays
// for, at powers of two from the named magnitudes to far past anything a game reaches; and the
// cost of one addition on the exact path of whole counts and on the path across magnitudes.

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

// One addition as the counters make it: a whole count plus one (the exact path), and a block
// value plus a far smaller one (the path through the magnitudes).
void BM_AddOneToACount(benchmark::State& state) {
  BigNum count(2499);
  for (auto _ : state) {
    BigNum next = count + BigNum(1);
    benchmark::DoNotOptimize(next);
  }
}
BENCHMARK(BM_AddOneToACount);

void BM_AddAcrossMagnitudes(benchmark::State& state) {
  const BigNum big = PowerOfTwo(100);
  for (auto _ : state) {
    BigNum next = big + BigNum(1024);
    benchmark::DoNotOptimize(next);
  }
}
BENCHMARK(BM_AddAcrossMagnitudes);

}  // namespace
