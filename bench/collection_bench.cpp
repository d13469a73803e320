// Emptying and replacing a collection of N items (a menu painter's pairs of
// image lists): the time per item must not grow with N. Each benchmark reports
// its complexity against N ("BigO"), which for these should read N, not N^2.

#include <benchmark/benchmark.h>

#include "component/KelvMenu3.h"

namespace {

void Fill(TCollection& Collection, int64_t Count) {
  for (int64_t i = 0; i < Count; ++i) Collection.Add();
}

void BM_ClearCollection(benchmark::State& state) {
  TOwned<TKelvMenu> menu(new TKelvMenu(nullptr));
  TCollection& pairs = *menu->DisabledImages();
  for (auto _ : state) {
    state.PauseTiming();
    Fill(pairs, state.range(0));
    state.ResumeTiming();
    pairs.Clear();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClearCollection)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

void BM_AssignCollection(benchmark::State& state) {
  TOwned<TKelvMenu> source(new TKelvMenu(nullptr));
  TOwned<TKelvMenu> target(new TKelvMenu(nullptr));
  Fill(*source->DisabledImages(), state.range(0));
  Fill(*target->DisabledImages(), state.range(0));
  for (auto _ : state) target->DisabledImages()->Assign(source->DisabledImages());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AssignCollection)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace

BENCHMARK_MAIN();
