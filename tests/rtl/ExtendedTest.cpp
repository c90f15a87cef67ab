// SPDX-License-Identifier: MIT
#include <quidlet/rtl/Extended.h>
#include <quidlet/rtl/SysUtils.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// Checks the arithmetic helpers for Extended from two sides: which error an operation raises, and
// which value it returns. A table pairs deferred operations with an expected outcome, and one
// parameterised test runs each operation and matches the exception type and its message. Plain
// tests then compare results with constants and check the bit layout ExtFromBits produces. The
// table looks only at whether an operation raises, so exact results belong in the value tests.
const Extended Inf = std::numeric_limits<Extended>::infinity();
const Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

// Values are opaque to the optimiser so the checks run at run time.
Extended Opaque(Extended V)
{
  volatile unsigned char Box[sizeof V];
  std::memcpy(const_cast<unsigned char*>(Box), &V, sizeof V);
  std::memcpy(&V, const_cast<unsigned char*>(Box), sizeof V);
  return V;
}

enum TExpect { Ok, Overflow, Invalid, ZeroDivide };

// Op is a closure so that the operation runs inside the test body, where its exception can be
// caught, and not while the table is built. Name becomes the test's suffix, so it must be unique
// and hold only letters, digits and underscores.
struct TArithCase {
  const char* Name;
  std::function<Extended()> Op;
  TExpect Expect;
};

class CheckedArithmetic : public ::testing::TestWithParam<TArithCase> {};

TEST_P(CheckedArithmetic, RaisesWhereTheUnmaskedFpuWould)
{
  const TArithCase& C = GetParam();
  switch (C.Expect) {
  case Ok:
    EXPECT_NO_THROW(C.Op());
    break;
  case Overflow:
    // Just the expected type is caught in each branch. An exception of an unrelated type leaves
    // the test body and googletest reports it as a failure.
    try {
      C.Op();
      // Reached only when Op returned normally; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const EOverflow& E) {
      EXPECT_EQ(E.Message(), "Floating point overflow");
    }
    break;
  case Invalid:
    try {
      C.Op();
      ADD_FAILURE() << "no error";
    } catch (const EInvalidOp& E) {
      EXPECT_EQ(E.Message(), "Invalid floating point operation");
    }
    break;
  case ZeroDivide:
    try {
      C.Op();
      ADD_FAILURE() << "no error";
    } catch (const EZeroDivide& E) {
      EXPECT_EQ(E.Message(), "Floating point division by zero");
    }
    break;
  }
}

const Extended Max = std::numeric_limits<Extended>::max();

// RepeatedSquare goes 1e600, 1e1200, 1e2400, 1e4800 and raises on the fifth product, 1e9600, past
// the limit of about 1.19e4932. Neighbouring values near Max are 2^16320 apart, so adding 1 rounds
// back to Max without overflow. Infinity over zero is an exact infinity, not a zero divide, and
// results too small to represent raise nothing.
INSTANTIATE_TEST_SUITE_P(Cases, CheckedArithmetic, ::testing::Values(
  TArithCase{"MaxPlusMax", [] { return ExtAdd(Opaque(Max), Opaque(Max)); }, Overflow},
  TArithCase{"MinusMaxMinusMax", [] { return ExtSub(Opaque(-Max), Opaque(Max)); }, Overflow},
  TArithCase{"MaxTimesTwo", [] { return ExtMul(Opaque(Max), Opaque(2)); }, Overflow},
  TArithCase{"RepeatedSquare", [] { Extended V = 1e300L; for (int I = 0; I < 10; ++I) V = ExtMul(V, V); return V; }, Overflow},
  TArithCase{"MaxOverHalf", [] { return ExtDiv(Opaque(Max), Opaque(0.5L)); }, Overflow},
  TArithCase{"MaxPlusTinyRoundsBack", [] { return ExtAdd(Opaque(Max), Opaque(1)); }, Ok},
  TArithCase{"InfMinusInf", [] { return ExtAdd(Opaque(Inf), Opaque(-Inf)); }, Invalid},
  TArithCase{"InfSubInf", [] { return ExtSub(Opaque(Inf), Opaque(Inf)); }, Invalid},
  TArithCase{"ZeroTimesInf", [] { return ExtMul(Opaque(0), Opaque(Inf)); }, Invalid},
  TArithCase{"ZeroOverZero", [] { return ExtDiv(Opaque(0), Opaque(-0.0L)); }, Invalid},
  TArithCase{"InfOverInf", [] { return ExtDiv(Opaque(Inf), Opaque(Inf)); }, Invalid},
  TArithCase{"SqrtOfNegative", [] { return ExtSqrt(Opaque(-4)); }, Invalid},
  TArithCase{"SqrtOfMinusInf", [] { return ExtSqrt(Opaque(-Inf)); }, Invalid},
  TArithCase{"NaNOperandAdd", [] { return ExtAdd(Opaque(NaN), Opaque(1)); }, Invalid},
  TArithCase{"NaNOperandMul", [] { return ExtMul(Opaque(1), Opaque(NaN)); }, Invalid},
  TArithCase{"NaNOperandDiv", [] { return ExtDiv(Opaque(NaN), Opaque(1)); }, Invalid},
  TArithCase{"NaNOperandSqrt", [] { return ExtSqrt(Opaque(NaN)); }, Invalid},
  TArithCase{"OneOverZero", [] { return ExtDiv(Opaque(1), Opaque(0)); }, ZeroDivide},
  TArithCase{"MinusOneOverMinusZero", [] { return ExtDiv(Opaque(-1), Opaque(-0.0L)); }, ZeroDivide},
  TArithCase{"InfOverZeroIsInf", [] { return ExtDiv(Opaque(Inf), Opaque(0)); }, Ok},
  TArithCase{"InfPlusInf", [] { return ExtAdd(Opaque(Inf), Opaque(Inf)); }, Ok},
  TArithCase{"InfTimesTwo", [] { return ExtMul(Opaque(Inf), Opaque(2)); }, Ok},
  TArithCase{"SqrtOfMinusZero", [] { return ExtSqrt(Opaque(-0.0L)); }, Ok},
  TArithCase{"UnderflowToDenormal", [] { return ExtMul(Opaque(std::numeric_limits<Extended>::min()), Opaque(0.25L)); }, Ok},
  TArithCase{"UnderflowToZero", [] { return ExtDiv(Opaque(std::numeric_limits<Extended>::min()), Opaque(1e300L)); }, Ok}),
  [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CheckedArithmeticValues, ResultsAreTheRoundedExtendedResults)
{
  EXPECT_EQ(ExtAdd(Opaque(0.1L), Opaque(0.2L)), 0.1L + 0.2L);
  EXPECT_EQ(ExtSub(Opaque(1), Opaque(3)), -2);
  EXPECT_EQ(ExtMul(Opaque(1.5L), Opaque(-4)), -6);
  EXPECT_EQ(ExtDiv(Opaque(1), Opaque(3)), 1.0L / 3);
  EXPECT_EQ(ExtSqrt(Opaque(2)), std::sqrt(2.0L));
  EXPECT_EQ(ExtDiv(Opaque(5), Opaque(Inf)), 0);
  // The minimum normal is 2^-16382, so a quarter of it, 2^-16384, is a denormal that is still
  // represented exactly.
  EXPECT_EQ(ExtMul(Opaque(std::numeric_limits<Extended>::min()), Opaque(0.25L)), std::numeric_limits<Extended>::min() / 4);
  EXPECT_EQ(ExtDiv(Opaque(-std::numeric_limits<Extended>::min()), Opaque(1e300L)), 0);
  // Minus zero compares equal to 0, so the comparison above cannot see the sign; this one can.
  EXPECT_TRUE(ExtSignBit(ExtDiv(Opaque(-std::numeric_limits<Extended>::min()), Opaque(1e300L))));
  // 64-bit significand in use: 2^64 + 1 is not representable, 2^63 + 1 is.
  EXPECT_EQ(ExtAdd(Opaque(9223372036854775808.0L), Opaque(1)), 9223372036854775809.0L);
  // From 2^64 on, neighbours are 2 apart, so 2^64 + 1 is a tie and goes down to the even
  // significand.
  EXPECT_EQ(ExtAdd(Opaque(18446744073709551616.0L), Opaque(1)), 18446744073709551616.0L);
  // Ties round to even.
  EXPECT_EQ(ExtAdd(Opaque(18446744073709551616.0L), Opaque(3)), 18446744073709551620.0L);
}

TEST(ExtFromBits, BuildsThePercentConstantByteForByte)
{
  // The first argument is the significand with its explicit top bit, the second the sign and
  // biased exponent. Here 0x3FF8 - 0x3FFF = -7 and the significand stands for about 1.28, giving
  // 1.28 / 128 = 0.01.
  const Extended Percent = ExtFromBits(0xA3D70A3D70A3D70AULL, 0x3FF8);
  const unsigned char Expected[10] = {0x0A, 0xD7, 0xA3, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0xF8, 0x3F};
  // Only ten bytes carry the value; the rest of an Extended's storage is padding and must stay out
  // of the comparison.
  EXPECT_EQ(std::memcmp(&Percent, Expected, 10), 0);
  EXPECT_EQ(Percent, 0.01L); // the nearest Extended to 0.01
  EXPECT_EQ(ExtFromBits(0x8000000000000000ULL, 0x3FFF), 1);
  // 0x7FFE is the highest exponent of a finite value, since 0x7FFF is kept for infinities and
  // NaNs.
  EXPECT_EQ(ExtFromBits(0xFFFFFFFFFFFFFFFFULL, 0x7FFE), std::numeric_limits<Extended>::max());
  EXPECT_EQ(ExtFromBits(1, 0), std::numeric_limits<Extended>::denorm_min());
}

} // namespace
