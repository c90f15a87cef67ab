// SPDX-License-Identifier: MIT
// Rounding number text to decimal places and the display format, on text
// alone: the digits as the display shows them decide, never a binary fraction.

#include <quidlet/NumberFormat.h>

#include <gtest/gtest.h>

namespace {

TEST(RoundNumberText, HalfAwayFromZeroOnTheShownDigits)
{
  struct Case {
    const char* Text;
    int Decimals;
    const char* Rounded;
  } Cases[] = {
      {"2.675", 2, "2.68"},   // stored a little below 2.675 in binary
      {"1.005", 2, "1.01"},
      {"-2.675", 2, "-2.68"}, // away from zero on the negative side too
      {"3.33333333333333", 2, "3.33"},
      {"0.5", 0, "1"},
      {"-0.5", 0, "-1"},
      {"0.49", 0, "0"},
      {"-0.004", 2, "0"},     // never "-0"
      {"9.995", 2, "10"},     // the carry runs through every nine
      {"999.9", 0, "1000"},
      {"12", 2, "12"},        // nothing to round: no zeros padded
      {"1.20", 3, "1.2"},
      {"1.5E-5", 4, "0"},
      {"5E-5", 4, "0.0001"},
      {"1.23456789012345E20", 2, "123456789012345000000"},
      {"  7.25 ", 1, "7.3"},
      {"0.05", 1, "0.1"},
      {"0.05", 0, "0"},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(RoundNumberText(C.Text, C.Decimals, '.'), String(C.Rounded)) << C.Text << " to " << C.Decimals;
}

TEST(RoundNumberText, FollowsTheSeparatorAndRefusesWhatIsNoNumber)
{
  EXPECT_EQ(RoundNumberText("2,675", 2, ','), String("2,68"));
  for (const char* Text : {"", "-", ".", "1.2.3", "1E", "1E+", "abc", "1 2", "1E99999", "INF", "NAN"})
    EXPECT_EQ(RoundNumberText(Text, 2, '.'), std::nullopt) << Text;
  EXPECT_EQ(RoundNumberText("2.5", 0, ','), std::nullopt) << "a point is no separator in a comma region";
}

TEST(FractionDigits, CountsTheDigitsAfterTheSeparatorOnly)
{
  EXPECT_EQ(0, FractionDigits("12", '.'));
  EXPECT_EQ(0, FractionDigits("12.", '.'));
  EXPECT_EQ(3, FractionDigits("-1.234", '.'));
  EXPECT_EQ(1, FractionDigits("1.5E-7", '.'));
  EXPECT_EQ(0, FractionDigits("1.5", ','));
}

TEST(FormatNumberText, GroupingDecimalsSignsAndCurrency)
{
  TDisplayFormat Plain;
  TDisplayFormat Money;
  Money.Decimals = 2;
  Money.GroupSeparator = ',';
  Money.Prefix = "$";
  TDisplayFormat Accounting = Money;
  Accounting.NegativeInParentheses = true;
  Accounting.Prefix = "";
  Accounting.Suffix = " EUR";
  struct Case {
    const char* Text;
    const TDisplayFormat& Format;
    const char* Shown;
  } Cases[] = {
      {"1234567.891", Plain, "1234567.891"},
      {"1234567.891", Money, "$1,234,567.89"},
      {"-1234.5", Money, "-$1,234.50"},
      {"-1234.5", Accounting, "(1,234.50 EUR)"},
      {"999.999", Money, "$1,000.00"},
      {"0", Money, "$0.00"},
      {"-0.001", Money, "$0.00"},    // rounded to zero: no sign left
      {"123", Money, "$123.00"},
      {"1234", Money, "$1,234.00"},
      {"0.0001", Plain, "0.0001"},
      {"1.5E-7", Money, "$1.5E-7"},  // kept as the calculator wrote it
      {"-1E20", Accounting, "(1E20 EUR)"},
      {"12.", Money, "$12.00"},
      {"", Money, ""},               // no number: shown as it is
      {"-", Money, "-"},
      {"1.2.3", Money, "1.2.3"},
  };
  for (const Case& C : Cases) EXPECT_EQ(FormatNumberText(C.Text, C.Format, '.'), C.Shown) << C.Text;

  TDisplayFormat Comma;
  Comma.GroupSeparator = '.';
  Comma.Decimals = 2;
  EXPECT_EQ(FormatNumberText("-1234567,5", Comma, ','), "-1.234.567,50");
}

} // namespace
