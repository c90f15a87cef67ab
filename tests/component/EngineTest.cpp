// SPDX-License-Identifier: MIT
// The calculator engine and its input rules against a plain in-memory
// display: no window system.

#include <quidlet/InputRules.h>

#include <quidlet/rtl/NumberText.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

// Drives the calculator engine and its key rules with no window. This class keeps the display in a
// string and turns characters or keypad tags into rules from the shared table, whose actions the
// engine then applies. The fixture fixes the decimal separator, because the engine reads its
// operands from display text. Error tests take a snapshot of display, accumulator, pending
// operation and new-entry flag, and compare it afterwards to show that a failed calculation
// changed nothing. The remaining tests check the rule table and single actions.
class TMemoryCalculator : public TCalculatorInput {
public:
  String Display = "0";

  String DisplayText() const override { return Display; }
  void SetDisplayText(const String& Value) override { Display = Value; }

  // Keys pressed while the keypad is open, through the real rules.
  void Keys(const std::string& Sequence)
  {
    for (char Key : Sequence) {
      // Passing false means the character did not come from the decimal key. Characters are
      // widened one by one, so sequences must be plain ASCII.
      const TInputRule& Rule = CharRule(static_cast<char16_t>(Key), false);
      // Fails both when the character has no popup action and when the engine leaves the action to
      // its host. FAIL returns from this helper only, so the calling test still runs on.
      if (Rule.Popup == iaNone || !ApplyAction(Rule.Popup, Rule.Key))
        FAIL() << "no calculator key " << Key;
    }
  }

  // Keypad buttons, by their tags.
  void Click(std::initializer_list<int> Tags)
  {
    for (int Tag : Tags) {
      // Reads the Keypad action of a row where Keys reads Popup. The two can differ for the same
      // function, as clearing does.
      const TInputRule& Rule = KeypadRule(Tag);
      if (Rule.Keypad == iaNone || !ApplyAction(Rule.Keypad, Rule.Key))
        FAIL() << "no calculator key with tag " << Tag;
    }
  }
};

struct TState {
  String Display;
  Extended Accumulator;
  int32_t PendingOperation;
  bool NewEntry;
};

TState StateOf(const TMemoryCalculator& C)
{
  return {C.Display, C.Accumulator, C.PendingOperation, C.NewEntry};
}

void ExpectSameState(const TState& Before, const TMemoryCalculator& C)
{
  EXPECT_EQ(Before.Display, C.Display);
  // Compares the ten bytes that hold an Extended's value, leaving out the padding after them,
  // whose content is not defined. Unlike ==, this also tells -0 from 0.
  EXPECT_EQ(0, std::memcmp(&Before.Accumulator, &C.Accumulator, 10)) << "accumulator changed";
  EXPECT_EQ(Before.PendingOperation, C.PendingOperation);
  EXPECT_EQ(Before.NewEntry, C.NewEntry);
}

class EngineTest : public ::testing::Test {
protected:
  void SetUp() override { SetDecimalSeparator('.'); }
  // The separator is set outside the calculator object, so one test's choice would otherwise carry
  // over into the next.
  void TearDown() override { SetDecimalSeparator(0); }
  TMemoryCalculator Calc;
};

TEST_F(EngineTest, NewCalculatorHasAdditionToZeroPending)
{
  EXPECT_FALSE(Calc.NewEntry);
  EXPECT_EQ(0.0L, Calc.Accumulator);
  // With addition to zero pending, the first operator or equals needs no special case: "7=" is
  // computed as 0 + 7. The checks below pin the numeric value of each operation code.
  EXPECT_EQ(opAdd, Calc.PendingOperation);
  EXPECT_EQ(0, opAdd);
  EXPECT_EQ(-1, opNone);
  EXPECT_EQ(1, opMultiply);
  EXPECT_EQ(2, opSubtract);
  EXPECT_EQ(3, opDivide);
}

struct TSequenceCase {
  const char* Keys;
  const char* Display;
};

class EngineSequenceTest : public EngineTest, public ::testing::WithParamInterface<TSequenceCase> {};

TEST_P(EngineSequenceTest, ShowsResult)
{
  Calc.Keys(GetParam().Keys);
  EXPECT_EQ(GetParam().Display, Calc.Display) << "keys " << GetParam().Keys;
}

// An operator first completes the pending operation with whatever is displayed, even if nothing
// new was typed: "5++" gives 0 + 5 = 5, then 5 + 5 = 10. Equals leaves nothing pending, so a
// second one only reloads the display: "2*==" stays at 4. Percent turns the display into that
// share of the accumulator: "50*10%" shows 5 and equals gives 50 * 5 = 250, while "3-%" shows 3%
// of 3.
INSTANTIATE_TEST_SUITE_P(Sequences, EngineSequenceTest, ::testing::Values(
  TSequenceCase{"7=", "7"},
  TSequenceCase{"5++", "10"},
  TSequenceCase{"2*=", "4"},
  TSequenceCase{"2*==", "4"},
  TSequenceCase{"12+3==", "15"},
  TSequenceCase{"10-4=", "6"},
  TSequenceCase{"4-10=", "-6"},
  TSequenceCase{"8/2=", "4"},
  TSequenceCase{"1/3=", "0.333333333333333"},
  TSequenceCase{"2/3=", "0.666666666666667"},
  // Equals loads the displayed 15 digits, so the rounding shows...
  TSequenceCase{"1/3=*3=", "0.999999999999999"},
  // ...while a chain keeps the full Extended result.
  TSequenceCase{"1/3*3=", "1"},
  TSequenceCase{"200+10%", "20"},
  TSequenceCase{"200+10%=", "220"},
  TSequenceCase{"50*10%=", "250"},
  TSequenceCase{"3-%", "0.09"}));

TEST_F(EngineTest, OperatorArmsItsCodeAndStartsNewEntry)
{
  Calc.Keys("6");
  Calc.DoSubtract();
  EXPECT_EQ(opSubtract, Calc.PendingOperation);
  EXPECT_TRUE(Calc.NewEntry);
  EXPECT_EQ(6.0L, Calc.Accumulator);
  Calc.Keys("2");
  Calc.DoEquals();
  EXPECT_EQ(opNone, Calc.PendingOperation);
  EXPECT_EQ(4.0L, Calc.Accumulator);
  EXPECT_EQ("4", Calc.Display);
}

TEST_F(EngineTest, PercentChangesOnlyTheDisplay)
{
  Calc.Keys("200+10");
  Calc.DoPercent();
  EXPECT_EQ("20", Calc.Display);
  EXPECT_EQ(200.0L, Calc.Accumulator);
  // The addition stays pending with 200 accumulated, so a following equals gives 200 + 20 = 220.
  EXPECT_EQ(opAdd, Calc.PendingOperation);
  EXPECT_FALSE(Calc.NewEntry);
}

TEST_F(EngineTest, PercentFactorIsTheTenBytes)
{
  const Extended Factor = TCalculatorEngine::PercentFactor();
  EXPECT_EQ(ExtFromBits(0xA3D70A3D70A3D70AULL, 0x3FF8), Factor);
  EXPECT_EQ(0.01L, Factor); // the nearest Extended to 0.01
}

TEST_F(EngineTest, EmptyDisplayReadsAsZero)
{
  Calc.Keys("5+");
  Calc.Display = "";
  Calc.DoEquals();
  EXPECT_EQ("5", Calc.Display);

  Calc.Display = "";
  // 5 is still accumulated here, and an empty display read as zero makes this 0% of 5.
  Calc.DoPercent();
  EXPECT_EQ("0", Calc.Display);
}

TEST_F(EngineTest, UnknownPendingCodeLoadsTheOperand)
{
  Calc.Accumulator = 40.0L;
  // 7 matches none of the operation codes. Evaluate then drops the 40 and takes the displayed 9,
  // but leaves the code as it is; setting it to opNone is up to DoEquals.
  Calc.PendingOperation = 7;
  Calc.Display = "9";
  Calc.Evaluate();
  EXPECT_EQ(9.0L, Calc.Accumulator);
  EXPECT_EQ(7, Calc.PendingOperation);
  EXPECT_TRUE(Calc.NewEntry);
}

using TOperation = void (TCalculatorEngine::*)();

TEST_F(EngineTest, ConversionErrorLeavesEverything)
{
  const TOperation Operations[] = {&TCalculatorEngine::DoAdd, &TCalculatorEngine::DoSubtract,
    &TCalculatorEngine::DoMultiply, &TCalculatorEngine::DoDivide, &TCalculatorEngine::DoEquals,
    &TCalculatorEngine::DoPercent, &TCalculatorEngine::Evaluate};
  for (TOperation Operation : Operations) {
    // A new calculator for each operation, so that a change made by one cannot hide in the
    // snapshot of the next.
    TMemoryCalculator C;
    C.Keys("7*");
    C.Display = "1.2.3";
    // The display was set directly, so the flag is cleared by hand, as typing a digit would have
    // done after "7*".
    C.NewEntry = false;
    const TState Before = StateOf(C);
    try {
      (C.*Operation)();
      ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& E) {
      EXPECT_EQ("'1.2.3' is not a valid floating point value", E.Message());
    }
    ExpectSameState(Before, C);
  }
}

TEST_F(EngineTest, LoneMinusIsAConversionError)
{
  // Reachable from the keys: changing the sign of an empty display, or deleting the 5 of "-5",
  // leaves a lone minus.
  Calc.Display = "-";
  EXPECT_THROW(Calc.DoAdd(), EConvertError);
  EXPECT_EQ("-", Calc.Display);
  EXPECT_EQ(opAdd, Calc.PendingOperation);
}

// A calculation that cannot be completed is reported with the matching error
// and changes nothing, on every operation that completes one.
struct TEvaluationErrorCase {
  const char* Name;
  const char* Accumulated; // display when the operation is armed
  TOperation Armed;
  const char* Operand; // display when it is completed
  const char* Message;
};

// Handlers are tried in order, so the expected class has to come before the general Exception,
// which reports any other library error by its class name.
template <typename E>
bool Raises(TMemoryCalculator& C, TOperation Operation, const char* Message)
{
  try {
    (C.*Operation)();
  } catch (const E& Error) {
    EXPECT_EQ(Message, Error.Message());
    return true;
  } catch (const Exception& Other) {
    ADD_FAILURE() << "raised " << Other.ClassName() << ": " << Other.Message();
    return false;
  }
  ADD_FAILURE() << "no error";
  return false;
}

// The message alone selects the exception class; any text other than the two named here is
// expected as EInvalidOp.
bool RaisesMatching(TMemoryCalculator& C, TOperation Operation, const char* Message)
{
  const String Text = Message;
  if (Text == "Floating point overflow") return Raises<EOverflow>(C, Operation, Message);
  if (Text == "Floating point division by zero") return Raises<EZeroDivide>(C, Operation, Message);
  return Raises<EInvalidOp>(C, Operation, Message);
}

TEST_F(EngineTest, EvaluationErrorsAreReportedAndChangeNothing)
{
  // A nonzero number over zero is a division by zero, but zero over zero is an invalid operation,
  // whatever the signs. 1.1E4932 still fits below Extended's maximum of about 1.19E4932, while
  // twice that does not.
  const TEvaluationErrorCase Cases[] = {
    {"5 / 0", "5", &TCalculatorEngine::DoDivide, "0", "Floating point division by zero"},
    {"5 / -0", "5", &TCalculatorEngine::DoDivide, "-0", "Floating point division by zero"},
    {"-5 / -0", "-5", &TCalculatorEngine::DoDivide, "-0", "Floating point division by zero"},
    {"-5 / empty", "-5", &TCalculatorEngine::DoDivide, "", "Floating point division by zero"},
    {"0 / 0", "0", &TCalculatorEngine::DoDivide, "0", "Invalid floating point operation"},
    {"0 / -0", "0", &TCalculatorEngine::DoDivide, "-0", "Invalid floating point operation"},
    {"1E4000 * 1E4000", "1E4000", &TCalculatorEngine::DoMultiply, "1E4000", "Floating point overflow"},
    {"-1E4000 * 1E4000", "-1E4000", &TCalculatorEngine::DoMultiply, "1E4000", "Floating point overflow"},
    {"1.1E4932 + 1.1E4932", "1.1E4932", &TCalculatorEngine::DoAdd, "1.1E4932", "Floating point overflow"},
    {"-1.1E4932 - 1.1E4932", "-1.1E4932", &TCalculatorEngine::DoSubtract, "1.1E4932", "Floating point overflow"},
    {"1E4000 / 1E-4000", "1E4000", &TCalculatorEngine::DoDivide, "1E-4000", "Floating point overflow"},
  };
  const TOperation Completions[] = {&TCalculatorEngine::DoEquals, &TCalculatorEngine::DoAdd,
    &TCalculatorEngine::DoSubtract, &TCalculatorEngine::DoMultiply, &TCalculatorEngine::DoDivide,
    &TCalculatorEngine::Evaluate};
  // Runs 11 cases against 6 completing operations. The operation armed earlier decides the error;
  // the completing one must neither alter it nor arm itself.
  for (const TEvaluationErrorCase& Case : Cases)
    for (TOperation Completion : Completions) {
      SCOPED_TRACE(Case.Name);
      TMemoryCalculator C;
      C.Display = Case.Accumulated;
      // With nothing pending, arming simply loads the displayed number. The default pending
      // addition would calculate 0 + operand first.
      C.PendingOperation = opNone;
      (C.*Case.Armed)();
      C.Display = Case.Operand;
      C.NewEntry = false;
      const TState Before = StateOf(C);
      EXPECT_TRUE(RaisesMatching(C, Completion, Case.Message));
      ExpectSameState(Before, C);
      // A second try meets the same error: repeated "=" changes nothing either.
      EXPECT_TRUE(RaisesMatching(C, Completion, Case.Message));
      ExpectSameState(Before, C);
    }
}

TEST_F(EngineTest, AfterAnErrorANewOperandGoesOn)
{
  Calc.Keys("5/0");
  EXPECT_THROW(Calc.DoEquals(), EZeroDivide);
  EXPECT_EQ("0", Calc.Display);
  EXPECT_EQ(5.0L, Calc.Accumulator);
  EXPECT_EQ(opDivide, Calc.PendingOperation);
  // The failed division is still pending with 5 accumulated, and typing 2 replaces the displayed
  // "0", so this completes 5 / 2.
  Calc.Keys("2=");
  EXPECT_EQ("2.5", Calc.Display);
  EXPECT_EQ(opNone, Calc.PendingOperation);
}

TEST_F(EngineTest, RepeatedMultiplicationOverflowsOnceTheRangeIsPassed)
{
  Calc.Display = "1E1000";
  // The first call computes 0 + 1E1000 and arms multiplication. Each later call squares the value,
  // because the display then equals the accumulator; the step after 1E4000 would be 1E8000, beyond
  // the range.
  Calc.DoMultiply();
  Calc.DoMultiply(); // 1E2000
  Calc.DoMultiply(); // 1E4000
  EXPECT_EQ("1E4000", Calc.Display);
  const TState Before = StateOf(Calc);
  EXPECT_TRUE(RaisesMatching(Calc, &TCalculatorEngine::DoMultiply, "Floating point overflow"));
  ExpectSameState(Before, Calc);
  EXPECT_TRUE(RaisesMatching(Calc, &TCalculatorEngine::DoEquals, "Floating point overflow"));
  ExpectSameState(Before, Calc);
}

TEST_F(EngineTest, UnderflowStaysSilent)
{
  Calc.Display = "1E-4000";
  Calc.DoDivide();
  Calc.Display = "1E4000";
  // 1E-4000 / 1E4000 would be 1E-8000, too small for an Extended, so the result becomes zero
  // without an error.
  Calc.DoEquals();
  EXPECT_EQ("0", Calc.Display);
  EXPECT_EQ(opNone, Calc.PendingOperation);
}

TEST_F(EngineTest, PercentOverflowRaisesAndChangesNothing)
{
  Calc.Display = "1E4000";
  Calc.DoAdd();
  Calc.Display = "1E4000";
  Calc.NewEntry = false;
  const TState Before = StateOf(Calc);
  try {
    // 1E4000 percent of 1E4000 would be 1E7998, so the result is out of range even after the
    // factor of 0.01.
    Calc.DoPercent();
    ADD_FAILURE() << "no overflow";
  } catch (const EOverflow& E) {
    EXPECT_EQ("Floating point overflow", E.Message());
  }
  ExpectSameState(Before, Calc);
}

TEST_F(EngineTest, UsesTheRegionalSeparator)
{
  SetDecimalSeparator(',');
  Calc.Display = "1,5";
  Calc.DoAdd();
  Calc.Display = "2,25";
  Calc.DoEquals();
  // The comma has to work both ways: in reading the two operands and in writing the result.
  EXPECT_EQ("3,75", Calc.Display);
  EXPECT_EQ(3.75L, Calc.Accumulator);
}

// The table itself: a row that shadows another or a keypad key without its
// row would silently change what a key does.
TEST(InputRulesTableTest, EveryKeyHasOneRowAndDigitsMatchTheirTags)
{
  std::set<char16_t> Keys;
  std::set<uint16_t> VirtualKeys;
  for (const TInputRule& Rule : InputRules()) {
    // insert().second is false for a value already in the set, which exposes a duplicate row. Zero
    // means the row has no such key and may occur many times.
    EXPECT_TRUE(Rule.Key == 0 || Keys.insert(Rule.Key).second) << "character " << int(Rule.Key) << " twice";
    EXPECT_TRUE(Rule.VirtualKey == 0 || VirtualKeys.insert(Rule.VirtualKey).second)
      << "key " << Rule.VirtualKey << " twice";
    EXPECT_TRUE(Rule.Key == 0 || Rule.VirtualKey == 0) << "a row is a character or a key, not both";
  }
  for (int Tag = ktDigit0; Tag <= ktExtra4; ++Tag) {
    SCOPED_TRACE(Tag);
    int Rows = 0;
    for (const TInputRule& Rule : InputRules())
      Rows += Rule.Tag == Tag && Rule.Keypad != iaNone;
    // Zero rows would leave a keypad button dead, and two would make the result depend on the
    // order of the table.
    EXPECT_EQ(1, Rows);
    if (Tag <= ktDigit9) {
      EXPECT_EQ(iaDigit, KeypadRule(Tag).Keypad);
      // Works because the digit tags equal their digits: tag 7 must give the character '7'.
      EXPECT_EQ(u'0' + Tag, KeypadRule(Tag).Key);
    }
  }
  // Tags outside the range still return a rule, with iaNone as its action, which is what Click
  // checks before applying it.
  EXPECT_EQ(iaNone, KeypadRule(ktExtra4 + 1).Keypad);
  EXPECT_EQ(iaNone, KeypadRule(-1).Keypad);
}

TEST_F(EngineTest, KeypadClearKeepsTheCalculationWhileTheKeyClearsAll)
{
  // The keypad's clear resets the display only, so 5 + stays pending and 3 completes it to 8. The
  // C key also drops the pending addition, so the same steps end at 3.
  Calc.Click({5, ktAdd, ktClear, 3, ktEquals});
  EXPECT_EQ("8", Calc.Display);

  TMemoryCalculator Keyboard;
  Keyboard.Keys("5+C3=");
  EXPECT_EQ("3", Keyboard.Display);
  EXPECT_EQ(opNone, Keyboard.PendingOperation);
}

struct TRuleCase {
  const char* Display;
  bool NewEntry;
  TInputAction Action;
  char16_t Key;
  const char* Shown;
  bool NewEntryAfter;
};

TEST_F(EngineTest, SharedRulesChangeTheDisplay)
{
  // Only a display of exactly "0" gives way to a typed digit, so "-0" followed by 1 becomes "-01".
  // A set NewEntry makes a digit or the point start afresh, while sign change, delete and clear
  // leave the flag set.
  const TRuleCase Cases[] = {
    {"0", false, iaDigit, u'5', "5", false},
    {"12", true, iaDigit, u'3', "3", false},
    {"0.5", false, iaDigit, u'1', "0.51", false},
    {"-0", false, iaDigit, u'1', "-01", false},
    // After a result the point starts a number, keeping its zero.
    {"12", true, iaPoint, 0, "0.", false},
    {"12", false, iaPoint, 0, "12.", false},
    {"1.5", false, iaPoint, 0, "1.5", false},
    {"0", false, iaChangeSign, 0, "-0", false},
    {"-12", true, iaChangeSign, 0, "12", true},
    {"1E-5", false, iaChangeSign, 0, "-1E-5", false},
    {"", false, iaChangeSign, 0, "-", false},
    {"72", false, iaDeleteLast, 0, "7", false},
    {"5", true, iaDeleteLast, 0, "0", true},
    {"-5", false, iaDeleteLast, 0, "-", false},
    {"", false, iaDeleteLast, 0, "0", false},
    {"2\xE2\x82\xAC", false, iaDeleteLast, 0, "2", false}, // a whole UTF-8 character goes
    {"12", true, iaClearDisplay, 0, "0", true},
    {"", false, iaZeroIfEmpty, 0, "0", false},
    {"5", false, iaZeroIfEmpty, 0, "5", false},
  };
  for (const TRuleCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "action " << Case.Action << " on '" << Case.Display << "'");
    TMemoryCalculator C;
    C.Display = Case.Display;
    C.NewEntry = Case.NewEntry;
    // Differs from the opAdd of a new calculator, so an action that reset the pending operation
    // would be noticed.
    C.PendingOperation = opMultiply;
    EXPECT_TRUE(C.ApplyAction(Case.Action, Case.Key));
    EXPECT_EQ(Case.Shown, C.Display);
    EXPECT_EQ(Case.NewEntryAfter, C.NewEntry);
    EXPECT_EQ(opMultiply, C.PendingOperation);
  }
}

TEST_F(EngineTest, TheHostsActionsAreLeftToIt)
{
  for (TInputAction Action : {iaTypedDigit, iaTypedPoint, iaTypedBackspace, iaEdit, iaOpen, iaClose,
         iaEqualsThenClose, iaExtraButton, iaPressKey, iaPressFocused, iaMoveFocus}) {
    // False tells the host to handle the action itself. The '1' makes a mistake visible: an action
    // treated as a digit would turn the display into "1".
    EXPECT_FALSE(Calc.ApplyAction(Action, u'1')) << "action " << Action;
    EXPECT_EQ("0", Calc.Display);
  }
}

TEST_F(EngineTest, WhichCharactersMeanTheDecimalSeparator)
{
  struct TCase {
    char Separator;
    char16_t Key;
    // Whether the character came from the decimal key. Then a comma counts as the point under '.',
    // and a point under ','; otherwise only the separator itself does.
    bool DecimalKey;
    TInputAction Popup;
  };
  const TCase Cases[] = {
    {'.', u'.', false, iaPoint},
    {'.', u',', false, iaNone},
    {'.', u',', true, iaPoint},
    {',', u',', false, iaPoint},
    {',', u'.', false, iaNone}, // the grouping character is ignored
    {',', u'.', true, iaPoint},
  };
  for (const TCase& Case : Cases) {
    SetDecimalSeparator(Case.Separator);
    EXPECT_EQ(Case.Popup, CharRule(Case.Key, Case.DecimalKey).Popup)
      << "'" << char(Case.Key) << "' with separator '" << Case.Separator << "'"
      << (Case.DecimalKey ? " from the decimal key" : "");
  }
}

} // namespace
