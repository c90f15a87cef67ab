// SPDX-License-Identifier: MIT
// Number text against the C library: the same 10,000 mixed values read and
// written by our functions and by strtold / snprintf("%.15Lg") (C locale);
// then long texts (10 to 3000 significant digits) of six kinds, read by both.

#include "../tests/rtl/HalfwayTexts.h"
#include <quidlet/rtl/NumberText.h>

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
      long double X;
      switch (I % 6) {
      case 0: X = static_cast<long double>(Rng() % 1000000); break;
      case 1: X = static_cast<long double>(Rng() % 10000000) / 100; break;
      case 2: X = static_cast<long double>(1 + Rng() % 1000) / static_cast<long double>(1 + Rng() % 997); break;
      case 3: X = static_cast<long double>(1 + Rng() % 1000) / static_cast<long double>(7) * 3.1L; break;
      case 4: X = std::pow(10.0L, static_cast<long double>(15 + Unit(Rng) * 285)) * (1 + Unit(Rng)); break;
      default: X = std::pow(10.0L, -static_cast<long double>(5 + Unit(Rng) * 295)) * (1 + Unit(Rng)); break;
      }
      if (Rng() % 3 == 0)
        X = -X;
      Out.push_back(Extended(X)); // the same values on both paths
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

// One pass over a set of texts, out of line so that callgrind can count it
// alone (--toggle-collect='*ReadAllOurs*' or '*ReadAllStrtold*').
__attribute__((noinline)) void ReadAllOurs(const std::vector<std::string>& T)
{
  for (const std::string& S : T)
    benchmark::DoNotOptimize(StrToFloat(S, '.'));
}

__attribute__((noinline)) void ReadAllStrtold(const std::vector<std::string>& T)
{
  for (const std::string& S : T)
    benchmark::DoNotOptimize(std::strtold(S.c_str(), nullptr));
}

void BM_Read_StrToFloat(benchmark::State& State)
{
  const auto& T = Texts();
  for (auto _ : State)
    ReadAllOurs(T);
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(T.size()));
}

void BM_Read_strtold(benchmark::State& State)
{
  const auto& T = Texts();
  for (auto _ : State)
    ReadAllStrtold(T);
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
      benchmark::DoNotOptimize(std::snprintf(Buf, sizeof Buf, "%.15Lg", static_cast<long double>(X)));
      benchmark::ClobberMemory();
    }
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(V.size()));
}

// Long texts. Random kinds: an integer of N digits, and a fraction whose point
// follows the third digit. Halfway kinds: exact halfway points between two
// Extended values with N significant digits, integers ((2M+1) * 2^K) and
// fractions ((2M+1) * 2^-T); near-halfway kinds move the last digit of those by
// one, alternately up and down, the closest a text of N digits gets to a
// halfway point without being one.
enum class TKind { Int, Frac, HalfInt, HalfFrac, NearInt, NearFrac };
constexpr const char* KindNames[] = {"Int", "Frac", "HalfInt", "HalfFrac", "NearInt", "NearFrac"};
constexpr int LongLengths[] = {10, 20, 100, 300, 1000, 3000};
constexpr int LongSetSize = 32;

std::vector<std::string> LongTexts(TKind Kind, int Digits)
{
  std::mt19937_64 Rng(static_cast<uint64_t>(Digits) * 16 + static_cast<uint64_t>(Kind));
  std::vector<std::string> Out;
  for (int I = 0; I < LongSetSize; ++I) {
    std::string T;
    switch (Kind) {
    case TKind::Int:
    case TKind::Frac:
      T += static_cast<char>('1' + Rng() % 9);
      while (static_cast<int>(T.size()) < Digits)
        T += static_cast<char>('0' + Rng() % 10);
      if (Kind == TKind::Frac)
        T.insert(3, 1, '.');
      break;
    case TKind::HalfInt: T = halfway::IntegerHalfway(Rng(), static_cast<size_t>(Digits)); break;
    case TKind::HalfFrac: T = halfway::FractionHalfway(Rng(), static_cast<size_t>(Digits)); break;
    case TKind::NearInt: T = halfway::Nudged(halfway::IntegerHalfway(Rng(), static_cast<size_t>(Digits)), I % 2); break;
    case TKind::NearFrac: T = halfway::Nudged(halfway::FractionHalfway(Rng(), static_cast<size_t>(Digits)), I % 2); break;
    }
    Out.push_back(T);
  }
  return Out;
}

template <bool Ours>
void BM_Long(benchmark::State& State, TKind Kind, int Digits)
{
  const std::vector<std::string> T = LongTexts(Kind, Digits);
  for (const std::string& S : T)
    if (StrToFloat(S, '.') != Extended(std::strtold(S.c_str(), nullptr))) {
      State.SkipWithError(("read differently: " + S).c_str());
      return;
    }
  for (auto _ : State) {
    if constexpr (Ours)
      ReadAllOurs(T);
    else
      ReadAllStrtold(T);
  }
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(T.size()));
}

void RegisterLongTexts()
{
  for (int Digits : LongLengths)
    for (int K = 0; K < 6; ++K) {
      const TKind Kind = static_cast<TKind>(K);
      if (Digits < 20 && Kind != TKind::Int && Kind != TKind::Frac)
        continue; // a halfway point has at least 20 significant digits
      const std::string Name = std::string("BM_Long/") + KindNames[K] + "/" + std::to_string(Digits);
      benchmark::RegisterBenchmark((Name + "/StrToFloat").c_str(), BM_Long<true>, Kind, Digits);
      benchmark::RegisterBenchmark((Name + "/strtold").c_str(), BM_Long<false>, Kind, Digits);
    }
}

BENCHMARK(BM_Read_StrToFloat);
BENCHMARK(BM_Read_strtold);
BENCHMARK(BM_Write_FloatToStr);
BENCHMARK(BM_Write_snprintf);

} // namespace

int main(int argc, char** argv)
{
  RegisterLongTexts();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
