// SPDX-License-Identifier: MIT
// Each arithmetic operation on the software Extended beside the x87's, in
// one run: the same 1024 operand pairs (values a calculator meets: money
// amounts, quotients, large and small magnitudes) through both.

#include <quidlet/rtl/Extended.h>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#if defined(QUIDLET_X87_LONG_DOUBLE)

namespace {

// Times one operation per benchmark over a shared operand table, for long double and TSoftExtended
// alike. Each BM_ function hands a lambda to Run, which fetches the table for its type before the
// timed loop and applies the lambda to successive pairs. The table is built once per type from a
// fixed seed, so both sides draw the same random sequence.
template <typename T>
const std::vector<T>& Operands()
{
  static const std::vector<T> Values = [] {
    std::mt19937_64 Rng(5);
    std::vector<T> V;
    for (int I = 0; I < 2048; ++I) {
      const double Magnitude = static_cast<double>(Rng() % 100000000) / 100;
      const int Scale = static_cast<int>(Rng() % 41) - 20;
      // The added 0.01 keeps a zero magnitude from becoming a zero divisor in the division
      // benchmarks.
      T X = T(Magnitude + 0.01);
      // Scale runs from -20 to 20; at -2, for example, 5.01 is divided by ten twice, giving about
      // 0.0501.
      for (int K = 0; K < (Scale < 0 ? -Scale : Scale); ++K)
        X = Scale < 0 ? X / T(10) : X * T(10);
      V.push_back(Rng() % 3 ? X : -X);
    }
    return V;
  }();
  return Values;
}

template <typename T, typename F>
void Run(benchmark::State& State, F Op)
{
  const std::vector<T>& V = Operands<T>();
  for (auto _ : State) {
    for (size_t I = 0; I + 1 < V.size(); I += 2) {
      T R = Op(V[I], V[I + 1]);
      benchmark::DoNotOptimize(R);
    }
  }
  // Counts operations, not passes: 2048 values make 1024 per iteration.
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(V.size() / 2));
}

template <typename T>
void BM_Add(benchmark::State& S) { Run<T>(S, [](T A, T B) { return A + B; }); }
template <typename T>
void BM_Sub(benchmark::State& S) { Run<T>(S, [](T A, T B) { return A - B; }); }
template <typename T>
void BM_Mul(benchmark::State& S) { Run<T>(S, [](T A, T B) { return A * B; }); }
template <typename T>
void BM_Div(benchmark::State& S) { Run<T>(S, [](T A, T B) { return A / B; }); }
// Negative operands are negated first, so the root is always taken of a positive value; the sign
// test is timed too.
template <typename T>
void BM_Sqrt(benchmark::State& S) { Run<T>(S, [](T A, T) { return ExtRawSqrt(ExtSignBit(A) ? -A : A); }); }
template <typename T>
void BM_Less(benchmark::State& S) { Run<T>(S, [](T A, T B) { return A < B ? A : B; }); }
template <typename T>
void BM_ToDouble(benchmark::State& S) { Run<T>(S, [](T A, T) { return T(static_cast<double>(A)); }); }
template <typename T>
void BM_FromInt64(benchmark::State& S) { Run<T>(S, [](T A, T) { return T(static_cast<long long>(A)); }); }

// Checked operations: the calculator's own path.
void BM_ExtAdd(benchmark::State& S) { Run<Extended>(S, [](Extended A, Extended B) { return ExtAdd(A, B); }); }
void BM_ExtMul(benchmark::State& S) { Run<Extended>(S, [](Extended A, Extended B) { return ExtMul(A, B); }); }
void BM_ExtDiv(benchmark::State& S) { Run<Extended>(S, [](Extended A, Extended B) { return ExtDiv(A, B); }); }

// #F turns the function name into the label, so BM_Add is listed as BM_Add/x87 and BM_Add/soft.
#define BOTH(F) \
  BENCHMARK_TEMPLATE(F, long double)->Name(#F "/x87"); \
  BENCHMARK_TEMPLATE(F, TSoftExtended)->Name(#F "/soft");
BOTH(BM_Add)
BOTH(BM_Sub)
BOTH(BM_Mul)
BOTH(BM_Div)
BOTH(BM_Sqrt)
BOTH(BM_Less)
BOTH(BM_ToDouble)
BOTH(BM_FromInt64)
BENCHMARK(BM_ExtAdd);
BENCHMARK(BM_ExtMul);
BENCHMARK(BM_ExtDiv);

} // namespace

#endif

// Stays outside the #if so that the program still has a main where the x87 type is not available.
BENCHMARK_MAIN();
