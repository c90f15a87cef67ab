// SPDX-License-Identifier: MIT
#include <quidlet/rtl/NumberText.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Checks how decimal text is read into Extended: accepted spellings, correct rounding, rejected
// texts and the choice of decimal separator. One table feeds texts to StrToFloat and compares
// value and sign; another expects both StrToFloat and TryStrToFloat to refuse. Nearly all calls
// pass the separator explicitly, so they don't depend on the regional setting. The last test
// changes the process-wide separator and has to put it back for the tests that follow.
struct TReadCase {
  const char* Text;
  Extended Value;
};

class ReadsNumberText : public ::testing::TestWithParam<TReadCase> {};

TEST_P(ReadsNumberText, ToTheNearestExtended)
{
  const TReadCase& C = GetParam();
  const Extended V = StrToFloat(C.Text, '.');
  EXPECT_EQ(V, C.Value) << C.Text;
  // 0 and -0 compare equal, so only this check tells "-0", "-." and "-1E-4999" from their positive
  // forms.
  EXPECT_EQ(ExtSignBit(V), ExtSignBit(C.Value)) << C.Text;
}

// A lone point counts as zero and an exponent mark without digits as exponent 0. The range applies
// to the whole number, not the written exponent: 37 decimal places with E4937 give 1e4900. At the
// bottom, the texts ending in 3013 and 3012 lie just above and just below half of the smallest
// denormal, so one rounds up to it and the other to 0.
INSTANTIATE_TEST_SUITE_P(Grammar, ReadsNumberText, ::testing::Values(
  TReadCase{"12", 12}, TReadCase{" 12 ", 12}, TReadCase{"   -12.5   ", -12.5L},
  TReadCase{"+7", 7}, TReadCase{".", 0}, TReadCase{"-.", -0.0L}, TReadCase{"5.", 5},
  TReadCase{".5", 0.5L}, TReadCase{"-0", -0.0L}, TReadCase{"1E", 1}, TReadCase{"1e+", 1},
  TReadCase{"1E-", 1}, TReadCase{"2e3", 2000}, TReadCase{"2.5E-3", 0.0025L},
  TReadCase{".E5", 0}, TReadCase{"0001.2000", 1.2L},
  TReadCase{"1E0000000000000000000000000003", 1000},
  TReadCase{"1E600", 1e600L}, TReadCase{"1E4000", 1e4000L}, TReadCase{"-1E-4000", -1e-4000L},
  TReadCase{"0.0000000000000000000000000000000000001E4937", 1e4900L},
  TReadCase{"1E4932", 1e4932L},
  TReadCase{"1.18973149535723176502E4932", std::numeric_limits<Extended>::max()},
  TReadCase{"1.18973149535723176505E4932", std::numeric_limits<Extended>::max()}, // just below the halfway point to 2^16384
  TReadCase{"3.36210314311209350626E-4932", std::numeric_limits<Extended>::min()},
  TReadCase{"3.6451995318824746025E-4951", std::numeric_limits<Extended>::denorm_min()},
  TReadCase{"1.8225997659412373013E-4951", std::numeric_limits<Extended>::denorm_min()},
  TReadCase{"1.8225997659412373012E-4951", 0}, TReadCase{"-1E-4999", -0.0L},
  TReadCase{"1.68105157155604675313E-4932", std::numeric_limits<Extended>::min() / 2},
  TReadCase{"18446744073709551615", 18446744073709551615.0L},
  TReadCase{"18446744073709551617", 18446744073709551616.0L}, // tie, to even
  TReadCase{"18446744073709551619", 18446744073709551620.0L}, // tie, to even (up)
  TReadCase{"18446744073709551617.000000000000000000000001", 18446744073709551618.0L},
  TReadCase{"0.1", 0.1L}, TReadCase{"0.01", 0.01L}, TReadCase{"123456.78", 123456.78L}),
  [](const auto& Info) { return "Case" + std::to_string(Info.index); });

TEST(ReadsNumberText, LongDigitStringsRoundCorrectly)
{
  // 1 + 2^-64 is the halfway point between 1 and its successor: the tie goes
  // to 1; anything beyond it, however far down, goes up.
  const std::string Half = "1.0000000000000000000542101086242752217003726400434970855712890625";
  EXPECT_EQ(StrToFloat(Half, '.'), 1);
  // The final 1 comes after 3000 zeros, yet it breaks the tie, so a reader that drops far digits
  // fails here. The expected significand ends in 1: the successor of 1, 1 + 2^-63.
  EXPECT_EQ(StrToFloat(Half + std::string(3000, '0') + "1", '.'), ExtFromBits(0x8000000000000001ULL, 0x3FFF));
  // Turning the last 5 into 4999... puts the text just below the tie, so it must stay at 1.
  EXPECT_EQ(StrToFloat(Half.substr(0, Half.size() - 1) + "4" + std::string(3000, '9'), '.'), 1);
  // Thousands of leading and trailing zeros change nothing.
  EXPECT_EQ(StrToFloat("0." + std::string(4000, '0') + "123E4003", '.'), 123);
  EXPECT_EQ(StrToFloat("123" + std::string(4000, '0') + "E-4000", '.'), 123);
  EXPECT_EQ(StrToFloat("0." + std::string(20000, '3'), '.'), 1.0L / 3);
}

class RejectsText : public ::testing::TestWithParam<const char*> {};

TEST_P(RejectsText, WithTheConversionError)
{
  const std::string Text = GetParam();
  try {
    StrToFloat(Text, '.');
    ADD_FAILURE() << "read: " << Text;
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "'" + Text + "' is not a valid floating point value");
  }
  // 42 is a marker: a failed read must leave the caller's variable as it was.
  Extended V = 42;
  EXPECT_FALSE(TryStrToFloat(Text, V, '.'));
  EXPECT_EQ(V, 42);
}

// "-" and "E5" fail where "-." and ".E5" read, because a digit or a point is required. Spaces
// around a number are accepted but tabs are not. 1.18973149535723176506E4932 is just past the
// halfway point to 2^16384 and overflows, while the same text ending in 505 still reads as the
// maximum.
INSTANTIATE_TEST_SUITE_P(Cases, RejectsText, ::testing::Values(
  "", " ", "-", "+", "E5", "e", "-E1", "1E5000", "1E4999", "1E50000", "1.2.3", "\t1", "1\t",
  "1,000", "+-1", "--1", "1-", "1 2", "1E5.5", "1E+-5", "0x10", "INF", "NAN", "inf", "1E4933",
  "1.19E4932", "-1.19E4932", "1.18973149535723176506E4932", "1d5", "١"),
  [](const auto& Info) { return "Case" + std::to_string(Info.index); });

TEST(ReadsNumberText, TextWithNulBytesIsRejected)
{
  // The explicit length keeps the NUL in the string; built from a plain literal, it would end
  // before it.
  EXPECT_THROW(StrToFloat(std::string("1\0", 2), '.'), EConvertError);
  // The literal is split because "\01" would be one octal escape, not a NUL followed by the digit
  // 1.
  EXPECT_THROW(StrToFloat(std::string("\0" "1", 2), '.'), EConvertError);
}

TEST(DecimalSeparator, OverloadsUseTheGivenCharacter)
{
  EXPECT_EQ(StrToFloat("12,5", ','), 12.5L);
  EXPECT_EQ(StrToFloat(",", ','), 0);
  EXPECT_THROW(StrToFloat("12.5", ','), EConvertError);
  EXPECT_THROW(StrToFloat("1,2,3", ','), EConvertError);
  EXPECT_EQ(FloatToStr(-2.5L, ','), "-2,5");
  EXPECT_EQ(FloatToStr(1.5e-7L, ','), "1,5E-7");
}

TEST(DecimalSeparator, SetDecimalSeparatorOverridesAndZeroRestores)
{
  // Remembered first, so the final check holds whatever separator the machine's locale gives.
  const char Regional = DecimalSeparator();
  SetDecimalSeparator(',');
  EXPECT_EQ(DecimalSeparator(), ',');
  EXPECT_EQ(StrToFloat("3,25"), 3.25L);
  EXPECT_EQ(FloatToStr(3.25L), "3,25");
  Extended V = 0;
  EXPECT_TRUE(TryStrToFloat("0,5", V));
  EXPECT_EQ(V, 0.5L);
  // The EXPECT checks above don't leave the test when they fail, so a wrong result still gets here
  // and the override doesn't leak into later tests.
  SetDecimalSeparator(0);
  EXPECT_EQ(DecimalSeparator(), Regional);
}

} // namespace
