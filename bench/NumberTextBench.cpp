// Number text against the C library: the same 10,000 mixed values read and
// written by our functions and by strtold / snprintf("%.15Lg") (C locale).

#include "rtl/NumberText.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int CorpusSize = 10000;

// Integers, money amounts, quotients, large and small magnitudes, about a
// third of them negative.
const std::vector<Extended>& Values()
{
  static const std::vector<Extended> V = [] {
    std::mt19937_64 Rng(2024);
    std::uniform_real_distribution<double> Unit(0.0, 1.0);
    std::vector<Extended> Out;
    Out.reserve(CorpusSize);
    for (int I = 0; I < CorpusSize; ++I) {
      Extended X;
      switch (I % 6) {
      case 0: X = static_cast<Extended>(Rng() % 1000000); break;
      case 1: X = static_cast<Extended>(Rng() % 10000000) / 100; break;
      case 2: X = static_cast<Extended>(1 + Rng() % 1000) / static_cast<Extended>(1 + Rng() % 997); break;
      case 3: X = static_cast<Extended>(1 + Rng() % 1000) / static_cast<Extended>(7) * 3.1L; break;
      case 4: X = std::pow(10.0L, static_cast<Extended>(15 + Unit(Rng) * 285)) * (1 + Unit(Rng)); break;
      default: X = std::pow(10.0L, -static_cast<Extended>(5 + Unit(Rng) * 295)) * (1 + Unit(Rng)); break;
      }
      if (Rng() % 3 == 0)
        X = -X;
      Out.push_back(X);
    }
    return Out;
  }();
  return V;
}

// The display texts of the values: what the calculator reads back.
const std::vector<std::string>& Texts()
{
  static const std::vector<std::string> T = [] {
    std::vector<std::string> Out;
    for (Extended X : Values())
      Out.push_back(FloatToStr(X, '.'));
    return Out;
  }();
  return T;
}

void BM_Read_StrToFloat(benchmark::State& State)
{
  const auto& T = Texts();
  for (auto _ : State)
    for (const std::string& S : T)
      benchmark::DoNotOptimize(StrToFloat(S, '.'));
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(T.size()));
}

void BM_Read_strtold(benchmark::State& State)
{
  const auto& T = Texts();
  for (auto _ : State)
    for (const std::string& S : T)
      benchmark::DoNotOptimize(std::strtold(S.c_str(), nullptr));
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(T.size()));
}

void BM_Write_FloatToStr(benchmark::State& State)
{
  const auto& V = Values();
  for (auto _ : State)
    for (Extended X : V)
      benchmark::DoNotOptimize(FloatToStr(X, '.'));
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(V.size()));
}

void BM_Write_snprintf(benchmark::State& State)
{
  const auto& V = Values();
  char Buf[64];
  for (auto _ : State)
    for (Extended X : V) {
      benchmark::DoNotOptimize(std::snprintf(Buf, sizeof Buf, "%.15Lg", X));
      benchmark::ClobberMemory();
    }
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(V.size()));
}

BENCHMARK(BM_Read_StrToFloat);
BENCHMARK(BM_Read_strtold);
BENCHMARK(BM_Write_FloatToStr);
BENCHMARK(BM_Write_snprintf);

} // namespace

BENCHMARK_MAIN();
