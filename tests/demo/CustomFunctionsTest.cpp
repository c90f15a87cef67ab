// SPDX-License-Identifier: MIT
// The fifth box's custom functions, without a window.

#include "CustomFunctions.h"
#include <quidlet/rtl/NumberText.h>
#include <quidlet/rtl/SysUtils.h>

#include <gtest/gtest.h>

#include <limits>

#include <cfloat>

namespace {

// Checks CustomFunction by number: 1 squares, 2 takes the square root, and 3 and 4 convert between
// two currencies in opposite directions. The table cases go from text to number and back, so they
// compare what a user would see. The separate tests cover exact results, numbers without a
// function, and the errors for invalid or too large values.
struct Case {
  int Idx;
  const char* In;
  const char* Out;  // the display text of the result, 15 significant digits
};

// Readable test names in ctest's listing.
void PrintTo(const Case& C, std::ostream* Stream)
{
  *Stream << "function " << C.Idx << " on " << C.In;
}

class CustomFunctionCase : public testing::TestWithParam<Case> {};

TEST_P(CustomFunctionCase, GivesTheDisplayedResult) {
  const Case& C = GetParam();
  EXPECT_EQ(FloatToStr(CustomFunction(C.Idx, StrToFloat(C.In, '.')), '.'), C.Out);
}

// Results show 15 significant digits without trailing zeros: the root of 2 rounds to
// 1.41421356237310 and appears as 1.4142135623731.
INSTANTIATE_TEST_SUITE_P(
    Buttons, CustomFunctionCase,
    testing::Values(Case{1, "3", "9"}, Case{1, "-3", "9"}, Case{1, "1.5", "2.25"}, Case{2, "9", "3"},
                    Case{2, "2", "1.4142135623731"}, Case{3, "100", "116.509956643423"},
                    Case{4, "100", "85.8295744680851"}, Case{3, "40.3399", "47"}, Case{4, "47", "40.3399"},
                    Case{3, "0", "0"}, Case{4, "-100", "-85.8295744680851"}));

TEST(CustomFunction, SquareAndRootOfZeroAndOneGiveTheSameValue) {
  // The box rewrites its text only when the value changes, so these must be exact.
  for (int Idx : {1, 2})
    for (Extended V : {0.0L, 1.0L}) EXPECT_EQ(CustomFunction(Idx, V), V) << "idx " << Idx << " value " << (double)V;
}

TEST(CustomFunction, OtherNumbersLeaveTheValueAlone) {
  // A negative value also shows that none of these numbers ends up at the root, which would raise
  // an error.
  for (int Idx : {0, 5, 19, -1, 1000}) EXPECT_EQ(CustomFunction(Idx, -4.25L), -4.25L) << Idx;
}

TEST(CustomFunction, CurrencyConversionsAreInverseToFifteenDigits) {
  for (const char* Text : {"1", "12.34", "999999.99", "0.01"}) {
    const Extended V = StrToFloat(Text, '.');
    // Both orders are tried, since rounding can differ with the conversion that comes first.
    EXPECT_EQ(FloatToStr(CustomFunction(4, CustomFunction(3, V)), '.'), Text);
    EXPECT_EQ(FloatToStr(CustomFunction(3, CustomFunction(4, V)), '.'), Text);
  }
}

TEST(CustomFunction, RootOfNegativeIsInvalidOperation) {
  try {
    CustomFunction(2, -4);
    FAIL() << "no error";
  } catch (const EInvalidOp& E) {
    EXPECT_EQ(E.Message(), "Invalid floating point operation");
  }
}

TEST(CustomFunction, SquareBeyondTheRangeOverflows) {
  // The 80-bit range ends near 1.19e4932, so squaring once more, to 1e8000, must fail.
  const Extended Big = CustomFunction(1, 1e2000L);  // 1e4000 still fits the 80-bit range
  try {
    CustomFunction(1, Big);
    FAIL() << "no error";
  } catch (const EOverflow& E) {
    EXPECT_EQ(E.Message(), "Floating point overflow");
  }
  EXPECT_THROW(CustomFunction(3, std::numeric_limits<Extended>::max()), EOverflow);
  // Function 4 makes values smaller, so its result alone would fit; the expected error therefore
  // has to come from an intermediate step.
  EXPECT_THROW(CustomFunction(4, -std::numeric_limits<Extended>::max()), EOverflow);
}

}  // namespace
