// SPDX-License-Identifier: MIT
// The software Extended against the x87: the same operands through both, the
// same bits and the same error expected. Runs where long double is the x87
// format (x86, x86-64).
//
// The suite runs a short pass. The long run is one command, the number of
// operand pairs per kind of operand in the environment:
//
//   QUIDLET_CROSSCHECK_PAIRS=2000000 build/tests/rtl/rtl_tests --gtest_filter='ExtendedCrossCheck.*'
//
// Its figures (each pair goes through add, subtract, multiply, divide, both
// square roots, six comparisons, negation and the conversions, checked and
// unchecked): see bench/HISTORY.md, "Software Extended".

#include <quidlet/rtl/ExtendedChecked.h>
#include <quidlet/rtl/UInt128.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>

#if defined(QUIDLET_X87_LONG_DOUBLE)

namespace {

using TSoft = TSoftExtended;
using TX87 = long double;

struct TBits {
  uint64_t Significand;
  uint16_t SignExponent;
  bool operator==(const TBits&) const = default;
};

TBits BitsOf(TX87 V)
{
  TBits B;
  std::memcpy(&B.Significand, &V, 8);
  std::memcpy(&B.SignExponent, reinterpret_cast<const unsigned char*>(&V) + 8, 2);
  return B;
}
TBits BitsOf(TSoft V) { return {V.Significand(), V.SignExponent()}; }

TX87 X87(TBits B)
{
  TX87 V = 0;
  std::memcpy(&V, &B.Significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&V) + 8, &B.SignExponent, 2);
  return V;
}
TSoft Soft(TBits B) { return TSoft::FromBits(B.Significand, B.SignExponent); }

std::string Show(TBits B)
{
  std::ostringstream S;
  S << std::hex << B.SignExponent << ':' << B.Significand;
  return S.str();
}

enum class TError { None, Overflow, ZeroDivide, Invalid };

struct TOutcome {
  TError Error;
  TBits Bits;
  bool operator==(const TOutcome&) const = default;
};

template <typename F>
TOutcome Run(F Op)
{
  try {
    return {TError::None, BitsOf(Op())};
  } catch (const EOverflow&) {
    return {TError::Overflow, {}};
  } catch (const EZeroDivide&) {
    return {TError::ZeroDivide, {}};
  } catch (const EInvalidOp&) {
    return {TError::Invalid, {}};
  }
}

// Operands of every kind, from one seeded generator.
class TOperands {
public:
  explicit TOperands(uint64_t Seed) : FRandom(Seed) {}

  uint64_t Word() { return FRandom(); }
  int Below(int N) { return static_cast<int>(FRandom() % static_cast<uint64_t>(N)); }
  uint16_t Sign() { return FRandom() & 1 ? 0x8000 : 0; }

  // Any 80 bits: NaNs, unnormals and pseudo-denormals included.
  TBits AnyBits() { return {Word(), static_cast<uint16_t>(Word())}; }

  // A canonical finite value with its biased exponent in [Low, High].
  TBits Finite(int Low, int High, uint64_t Significand)
  {
    const int E = Low + Below(High - Low + 1);
    if (E <= 0)
      return {Significand >> 1, Sign()}; // a denormal
    return {Significand | 0x8000000000000000ULL, static_cast<uint16_t>(Sign() | E)};
  }

  // Significands with long runs of ones or zeros, where carries and ties live.
  uint64_t Significand()
  {
    switch (Below(6)) {
    case 0: return ~0ULL << Below(64);
    case 1: return ~0ULL >> Below(64);
    case 2: return 0x8000000000000000ULL | (1ULL << Below(64));
    case 3: return ~0ULL ^ (1ULL << Below(63));
    default: return Word();
    }
  }

  // A value of one exponent class: tiny (denormal and the lowest normals),
  // around one, huge (near overflow), anywhere, or special.
  TBits Classed()
  {
    switch (Below(7)) {
    case 0: return Finite(0, 70, Significand());
    case 1: return Finite(16383 - 70, 16383 + 70, Significand());
    case 2: return Finite(0x7FFE - 70, 0x7FFE, Significand());
    case 3: return Finite(0, 0x7FFE, Significand());
    case 4: return Finite(8192 - 70, 8192 + 70, Significand()); // squares near overflow / underflow
    case 5: return Finite(24575 - 70, 24575 + 70, Significand());
    default: return Special();
    }
  }

  TBits Special()
  {
    static const TBits List[] = {
      {0, 0}, {0, 0x8000}, {0x8000000000000000ULL, 0x7FFF}, {0x8000000000000000ULL, 0xFFFF},
      {0xC000000000000000ULL, 0xFFFF}, {0xC000000000000001ULL, 0x7FFF}, {0xA000000000000000ULL, 0x7FFF},
      {0xFFFFFFFFFFFFFFFFULL, 0x7FFE}, {0x8000000000000000ULL, 1}, {1, 0}, {0x7FFFFFFFFFFFFFFFULL, 0},
      {0x8000000000000000ULL, 0}, {0x8000000000000000ULL, 0x3FFF}, {0x4000000000000000ULL, 0x3FFF},
      {0x4000000000000000ULL, 0x7FFF}, {0, 0x7FFF}};
    TBits B = List[Below(sizeof List / sizeof List[0])];
    B.SignExponent = static_cast<uint16_t>(B.SignExponent ^ (Word() & 1 ? 0x8000 : 0));
    return B;
  }

  // Pairs whose exact sum, product or quotient lies halfway between two
  // neighbours, or just beside it, at 64 bits or at a denormal's precision.
  void HalfwaySum(TBits& A, TBits& B)
  {
    A = Finite(1, 0x7FFE, Significand());
    const int E = (A.SignExponent & 0x7FFF) - 1 - Below(3);
    const uint64_t Small = (Word() & 7) | 1;
    B = E > 0 ? TBits{Small << 61 | 0x8000000000000000ULL, static_cast<uint16_t>(Sign() | E)} : Classed();
  }
  void HalfwayProduct(TBits& A, TBits& B)
  {
    // Odd factors of 33 bits: their product has 65 or 66 bits, the lowest set.
    const uint64_t X = (Word() >> 31) | (1ULL << 32) | 1, Y = (Word() >> 31) | (1ULL << 32) | 1;
    const int EA = 1 + Below(0x7FFE), EB = 16383 + 16383 - EA + Below(140) - 100 - Below(16383);
    A = {X << 31, static_cast<uint16_t>(Sign() | EA)};
    B = EB > 0 && EB < 0x7FFF ? TBits{Y << 31, static_cast<uint16_t>(Sign() | EB)} : Classed();
  }
  void HalfwayQuotient(TBits& A, TBits& B)
  {
    // Divided by a power of two into the denormals: the dropped bits decide.
    A = Finite(1, 200, Significand() | 1);
    B = {0x8000000000000000ULL, static_cast<uint16_t>(Sign() | (16383 + Below(130)))};
  }

private:
  std::mt19937_64 FRandom;
};

struct TMismatch {
  std::string What;
  TBits A, B;
  std::string Detail;
};

class TChecker {
public:
  std::vector<TMismatch> Mismatches;
  uint64_t Checked = 0;

  void Note(const char* What, TBits A, TBits B, const std::string& Detail)
  {
    if (Mismatches.size() < 20)
      Mismatches.push_back({What, A, B, Detail});
    else
      ++FMore;
  }

  template <typename FX, typename FS>
  void Same(const char* What, TBits A, TBits B, FX OnX87, FS OnSoft)
  {
    ++Checked;
    const TOutcome X = Run(OnX87), S = Run(OnSoft);
    if (!(X == S))
      Note(What, A, B, "x87 " + Describe(X) + ", soft " + Describe(S));
  }

  void Pair(TBits A, TBits B)
  {
    const TX87 XA = X87(A), XB = X87(B);
    const TSoft SA = Soft(A), SB = Soft(B);
    Same("ExtAdd", A, B, [&] { return checked::Add(XA, XB); }, [&] { return checked::Add(SA, SB); });
    Same("ExtSub", A, B, [&] { return checked::Sub(XA, XB); }, [&] { return checked::Sub(SA, SB); });
    Same("ExtMul", A, B, [&] { return checked::Mul(XA, XB); }, [&] { return checked::Mul(SA, SB); });
    Same("ExtDiv", A, B, [&] { return checked::Div(XA, XB); }, [&] { return checked::Div(SA, SB); });
    Same("ExtSqrt", A, A, [&] { return checked::Sqrt(XA); }, [&] { return checked::Sqrt(SA); });
    Same("+", A, B, [&] { return XA + XB; }, [&] { return SA + SB; });
    Same("-", A, B, [&] { return XA - XB; }, [&] { return SA - SB; });
    Same("*", A, B, [&] { return XA * XB; }, [&] { return SA * SB; });
    Same("/", A, B, [&] { return XA / XB; }, [&] { return SA / SB; });
    Same("sqrt", A, A, [&] { return ExtRawSqrt(XA); }, [&] { return ExtRawSqrt(SA); });
    Same("negate", A, A, [&] { return -XA; }, [&] { return -SA; });
    ++Checked;
    const int XC = (XA == XB) | (XA != XB) << 1 | (XA < XB) << 2 | (XA <= XB) << 3 | (XA > XB) << 4 |
                   (XA >= XB) << 5 | ExtIsNan(XA) << 6 | ExtIsInf(XA) << 7 | ExtIsFinite(XA) << 8;
    const int SC = (SA == SB) | (SA != SB) << 1 | (SA < SB) << 2 | (SA <= SB) << 3 | (SA > SB) << 4 |
                   (SA >= SB) << 5 | ExtIsNan(SA) << 6 | ExtIsInf(SA) << 7 | ExtIsFinite(SA) << 8;
    if (XC != SC)
      Note("comparisons", A, B, "x87 " + std::to_string(XC) + ", soft " + std::to_string(SC));
    // To double; to a 64-bit integer where the conversion is defined.
    ++Checked;
    const double XD = static_cast<double>(XA), SD = static_cast<double>(SA);
    if (std::memcmp(&XD, &SD, 8) != 0)
      Note("to double", A, A, "");
    if (XA > -9223372036854775808.0L - 1 && XA < 9223372036854775808.0L) {
      ++Checked;
      if (static_cast<long long>(XA) != static_cast<long long>(SA))
        Note("to int64", A, A, "");
    }
  }

  // From a double and from 64-bit integers, exact both ways.
  void Conversions(uint64_t W)
  {
    Checked += 3;
    double D;
    std::memcpy(&D, &W, 8);
    if (!(BitsOf(static_cast<TX87>(D)) == BitsOf(TSoft(D))))
      Note("from double", {W, 0}, {}, "");
    const long long I = static_cast<long long>(W >> (W & 63));
    if (!(BitsOf(static_cast<TX87>(I)) == BitsOf(TSoft(I))) || !(BitsOf(static_cast<TX87>(-I)) == BitsOf(TSoft(-I))))
      Note("from int64", {W, 0}, {}, "");
    if (!(BitsOf(static_cast<TX87>(W)) == BitsOf(TSoft(W))))
      Note("from uint64", {W, 0}, {}, "");
  }

  std::string Report() const
  {
    std::string S;
    for (const TMismatch& M : Mismatches)
      S += M.What + "(" + Show(M.A) + ", " + Show(M.B) + "): " + M.Detail + "\n";
    if (FMore)
      S += "... and " + std::to_string(FMore) + " more\n";
    return S;
  }

private:
  static std::string Describe(const TOutcome& O)
  {
    switch (O.Error) {
    case TError::Overflow: return "EOverflow";
    case TError::ZeroDivide: return "EZeroDivide";
    case TError::Invalid: return "EInvalidOp";
    case TError::None: break;
    }
    return Show(O.Bits);
  }
  uint64_t FMore = 0;
};

uint64_t PairsPerKind()
{
  const char* Env = std::getenv("QUIDLET_CROSSCHECK_PAIRS");
  return Env && *Env ? std::strtoull(Env, nullptr, 10) : 20000;
}

TEST(ExtendedCrossCheck, SpecialValuesPairwise)
{
  TOperands Ops(1);
  TChecker C;
  std::vector<TBits> All;
  for (int I = 0; I < 400; ++I)
    All.push_back(I < 200 ? Ops.Special() : Ops.Classed());
  for (const TBits& A : All)
    for (const TBits& B : All)
      C.Pair(A, B);
  EXPECT_TRUE(C.Mismatches.empty()) << C.Report();
}

TEST(ExtendedCrossCheck, RandomOperandsOfEveryKind)
{
  const uint64_t N = PairsPerKind();
  TOperands Ops(2);
  TChecker C;
  for (uint64_t I = 0; I < N; ++I) {
    C.Pair(Ops.AnyBits(), Ops.AnyBits());
    C.Pair(Ops.Classed(), Ops.Classed());
    TBits A, B;
    Ops.HalfwaySum(A, B);
    C.Pair(A, B);
    Ops.HalfwayProduct(A, B);
    C.Pair(A, B);
    Ops.HalfwayQuotient(A, B);
    C.Pair(A, B);
    C.Conversions(Ops.Word());
  }
  RecordProperty("operations", std::to_string(C.Checked));
  EXPECT_TRUE(C.Mismatches.empty()) << C.Report();
}

// The 128-bit helpers' portable halves against the compiler's 128-bit type.
TEST(ExtendedCrossCheck, PortableWideArithmetic)
{
#if defined(__SIZEOF_INT128__)
  std::mt19937_64 R(3);
  for (int I = 0; I < 200000; ++I) {
    const uint64_t A = R() >> (R() & 63), B = R() >> (R() & 63) | 1;
    uint64_t Lo;
    const uint64_t Hi = Mul64Portable(A, B, Lo);
    const TBuiltinUInt128 P = static_cast<TBuiltinUInt128>(A) * B;
    ASSERT_EQ(Hi, static_cast<uint64_t>(P >> 64));
    ASSERT_EQ(Lo, static_cast<uint64_t>(P));
    const uint64_t High = A % B, Low = R();
    uint64_t Rem;
    const uint64_t Q = Div128Portable(High, Low, B, Rem);
    const TBuiltinUInt128 N = (static_cast<TBuiltinUInt128>(High) << 64) | Low;
    ASSERT_EQ(Q, static_cast<uint64_t>(N / B)) << High << ' ' << Low << ' ' << B;
    ASSERT_EQ(Rem, static_cast<uint64_t>(N % B));
  }
#else
  GTEST_SKIP() << "no 128-bit integer type to compare with";
#endif
}

} // namespace

#endif
