// SPDX-License-Identifier: MIT
#include <quidlet/rtl/NumberText.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// The neighbour of a positive normal value, one unit in the last place up or down.
Extended Step(Extended V, bool Up)
{
  // Works on the stored form: eight significand bytes, lowest first, then two bytes of exponent
  // and sign.
  unsigned char Bytes[10];
  ExtToBytes(V, Bytes);
  uint64_t Significand = 0;
  for (int I = 7; I >= 0; --I)
    Significand = Significand << 8 | Bytes[I];
  // The mask drops the sign bit, so the result is always positive; a negative input would lose its
  // sign.
  unsigned Exponent = Bytes[8] | (Bytes[9] & 0x7F) << 8;
  // An all-ones significand has no room to grow, so the step carries into the exponent: the value
  // after 2 - 2^-63 is 2.
  if (Up && Significand == ~0ULL) {
    Significand = 1ULL << 63;
    ++Exponent;
  } else if (!Up && Significand == 1ULL << 63) {
    // Borrowing works the other way. Below 1 (top bit only, exponent 0x3FFF) comes the all-ones
    // significand with exponent 0x3FFE, which is 1 - 2^-64.
    Significand = ~0ULL;
    --Exponent;
  } else {
    // The -1 converts to the largest 64-bit value, and the wrapping addition then subtracts one.
    Significand += Up ? 1 : -1;
  }
  return ExtFromBits(Significand, Exponent);
}

struct TWriteCase {
  Extended Value;
  const char* Text;
};

class WritesNumberText : public ::testing::TestWithParam<TWriteCase> {};

TEST_P(WritesNumberText, InTheGeneralFormat)
{
  EXPECT_EQ(FloatToStr(GetParam().Value, '.'), GetParam().Text);
}

// The notation is chosen after rounding: 1e15 - 0.1 has 16 digits, rounds to 1000000000000000 and
// is therefore written "1E15". Exponents carry no plus sign or padding, and minus zero loses its
// sign.
INSTANTIATE_TEST_SUITE_P(Table, WritesNumberText, ::testing::Values(
  TWriteCase{12.5L, "12.5"}, TWriteCase{-2.5L, "-2.5"}, TWriteCase{1200, "1200"},
  TWriteCase{1.0L / 3, "0.333333333333333"}, TWriteCase{2.0L / 3, "0.666666666666667"},
  TWriteCase{0.0001L, "0.0001"}, TWriteCase{0.00001L, "1E-5"}, TWriteCase{1.5e-7L, "1.5E-7"},
  TWriteCase{1e15L - 1, "999999999999999"}, TWriteCase{1e15L - 0.1L, "1E15"},
  TWriteCase{1e15L, "1E15"}, TWriteCase{1.23456789012345678e17L, "1.23456789012346E17"},
  TWriteCase{1e300L, "1E300"}, TWriteCase{-0.0L, "0"}),
  [](const auto& Info) { return "Case" + std::to_string(Info.index); });

// Denormals are written as "0", while the smallest normal value keeps its digits. Both infinities
// give the same unsigned "INF". The value one step below 0.0001 rounds to 0.0001 and so stays in
// plain notation, although it is itself under the limit.
INSTANTIATE_TEST_SUITE_P(Boundaries, WritesNumberText, ::testing::Values(
  TWriteCase{0, "0"}, TWriteCase{1, "1"}, TWriteCase{-1, "-1"}, TWriteCase{0.1L, "0.1"},
  TWriteCase{100, "100"}, TWriteCase{1.5e14L, "150000000000000"}, TWriteCase{1e16L, "1E16"},
  TWriteCase{12345678901234.5L, "12345678901234.5"}, TWriteCase{0.00015L, "0.00015"},
  TWriteCase{-0.00012345L, "-0.00012345"}, TWriteCase{1e-4L * 0.999999999999999L, "9.99999999999999E-5"},
  TWriteCase{Step(0.0001L, false), "0.0001"}, TWriteCase{Step(1e15L, false), "1E15"},
  TWriteCase{Step(1, false), "1"}, TWriteCase{Step(1, true), "1"},
  TWriteCase{1e-300L, "1E-300"}, TWriteCase{-1.25e-10L, "-1.25E-10"},
  TWriteCase{123456789012345678901234567890.0L, "1.23456789012346E29"},
  TWriteCase{9.999999999999995e20L, "1E21"}, TWriteCase{9.99999999999994e-10L, "9.99999999999994E-10"},
  TWriteCase{std::numeric_limits<Extended>::max(), "1.18973149535723E4932"}, TWriteCase{-std::numeric_limits<Extended>::max(), "-1.18973149535723E4932"},
  TWriteCase{std::numeric_limits<Extended>::min(), "3.36210314311209E-4932"}, TWriteCase{-std::numeric_limits<Extended>::min(), "-3.36210314311209E-4932"},
  TWriteCase{std::numeric_limits<Extended>::min() / 2, "0"}, TWriteCase{-std::numeric_limits<Extended>::denorm_min(), "0"},
  TWriteCase{std::numeric_limits<Extended>::infinity(), "INF"},
  TWriteCase{-std::numeric_limits<Extended>::infinity(), "INF"},
  TWriteCase{std::numeric_limits<Extended>::quiet_NaN(), "NAN"},
  TWriteCase{-std::numeric_limits<Extended>::quiet_NaN(), "NAN"}),
  [](const auto& Info) { return "Case" + std::to_string(Info.index); });

// Values given as text, to pin the digits around the rounding places.
struct TTextCase {
  const char* In;
  const char* Out;
};

class RoundsInTwoSteps : public ::testing::TestWithParam<TTextCase> {};

TEST_P(RoundsInTwoSteps, EighteenDigitsThenFifteen)
{
  // The text is read first, so the writer sees the nearest Extended and not the typed decimal. For
  // 1.000000000000005 the error is at most 2^-64, about 5e-20, so rounding to 18 digits restores
  // ...500 and the second rounding meets a true tie.
  EXPECT_EQ(FloatToStr(StrToFloat(GetParam().In, '.'), '.'), GetParam().Out) << GetParam().In;
}

// Traced for 1000000000000004995: the 18-digit step ties between ...499 and ...500 and takes the
// even ...500, which the 15-digit cut rounds up to 1.00000000000001E18. With 4985 the tie goes to
// ...498, which is below half, so the cut leaves 1E18.
INSTANTIATE_TEST_SUITE_P(Cases, RoundsInTwoSteps, ::testing::Values(
  // 16th digit 5 exactly: half up, not to even.
  TTextCase{"1.000000000000005", "1.00000000000001"}, TTextCase{"1.000000000000015", "1.00000000000002"},
  TTextCase{"0.000099999999999999949", "9.99999999999999E-5"},
  TTextCase{"0.000099999999999999951", "0.0001"},
  TTextCase{"999999999999999.49", "999999999999999"}, TTextCase{"999999999999999.5", "1E15"},
  // Exact integers whose 19th digit is a tie at 18 digits: to even there,
  // which decides the 15-digit cut.
  TTextCase{"1000000000000004995", "1.00000000000001E18"},
  TTextCase{"1000000000000004985", "1E18"}),
  [](const auto& Info) { return "Case" + std::to_string(Info.index); });

TEST(WritesNumberText, DiffersFromStraightFifteenDigitRounding)
{
  // The value's digits run 1.234567890123444|99|96...: the 18-digit step
  // rounds ...4499.96 up to ...4500, and the cut then rounds the 16th digit up.
  const Extended V = StrToFloat("1.2345678901234449996", '.');
  char Straight[64];
  // printf rounds once from the exact value: after fifteen digits the rest begins 4999, below
  // half, so the last digit stays 4. This shows that the two methods really differ for this input.
  std::snprintf(Straight, sizeof Straight, "%.15Lg", static_cast<long double>(V));
  EXPECT_STREQ(Straight, "1.23456789012344");
  EXPECT_EQ(FloatToStr(V, '.'), "1.23456789012345");
}

TEST(WritesNumberText, PowersOfTenAndNeighboursAcrossTheRange)
{
  // Every power of ten from 1E-4931 to 1E4932 and both neighbours write as
  // the power itself; the notation switches at 1E-4 and 1E15.
  for (int P = -4931; P <= 4932; ++P) {
    const std::string Text = "1E" + std::to_string(P);
    const Extended V = StrToFloat(Text, '.');
    std::string Expected = Text;
    // Plain notation covers exponents -4 to 14: P = 3 gives "1000" and P = -4 gives "0." plus
    // three zeros and "1".
    if (P >= 0 && P < 15)
      Expected = "1" + std::string(P, '0');
    else if (P < 0 && P >= -4)
      Expected = "0." + std::string(-P - 1, '0') + "1";
    // ASSERT ends the test at the first bad power, which keeps one fault from printing thousands
    // of failures.
    ASSERT_EQ(FloatToStr(V, '.'), Expected);
    // A neighbour differs by about one part in 10^19, too little to survive rounding to 15 digits.
    ASSERT_EQ(FloatToStr(Step(V, false), '.'), Expected);
    if (V < std::numeric_limits<Extended>::max()) {
      ASSERT_EQ(FloatToStr(Step(V, true), '.'), Expected);
    }
  }
}

TEST(WritesNumberText, WrittenTextReadsBackAndIsStable)
{
  for (const Extended V : std::initializer_list<Extended>{1.0L / 3, 2.0L / 3, 1e15L - 1, 0.0001L, std::numeric_limits<Extended>::max(), std::numeric_limits<Extended>::min() * 1.5L, -1e-300L}) {
    const String Text = FloatToStr(V, '.');
    // Compares texts, not values, because fifteen digits can't restore every Extended. The maximum
    // can be included since its written form is rounded down and so reads back without overflow.
    EXPECT_EQ(FloatToStr(StrToFloat(Text, '.'), '.'), Text);
  }
}

} // namespace
