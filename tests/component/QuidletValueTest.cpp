// SPDX-License-Identifier: MIT
// A box's decimals and limits, through typed keys, the keypad, the extra
// keys, pastes and the focus; and both settings through stored forms.

#include "QuidletFixture.h"

#include <quidlet/NumberFormat.h>
#include <quidlet/TabForm.h>
#include <quidlet/classlib/Buttons.h>
#include <quidlet/classlib/FormReader.h>
#include <quidlet/classlib/FormText.h>
#include <quidlet/classlib/FormWriter.h>
#include <quidlet/classlib/StdCtrls.h>

#include <QClipboard>
#include <QImage>
#include <QWidget>
#include <QGuiApplication>

#include <memory>

namespace {

// The tests drive one box through typed keys, keypad clicks, pasted text and focus moves, then
// compare its text, the formatted text and the messages that Shown() has gathered. Messages add up
// within a test, so each expected count includes the earlier ones. Rounding is checked first, then
// the limits, then the format painted while the box lacks the focus. The stream tests at the end
// do without the fixture: they write a form holding a box, read it back from both stored forms,
// and feed the reader bad settings.
class QuidletValueTest : public QuidletFixture {
protected:
  // The button has no parent and serves only as the sender whose Tag picks the key, so the keypad
  // need not be open.
  void Click(int Tag)
  {
    TSpeedButton Button(nullptr);
    Button.SetTag(Tag);
    Box->KeypadButtonClick(&Button);
  }
  // This overwrites the real system clipboard and does not restore it.
  void Paste(const char* Text)
  {
    QGuiApplication::clipboard()->setText(Text);
    Box->PasteFromClipboard();
  }
};

TEST_F(QuidletValueTest, ResultsAreRoundedOnTheShownDigits)
{
  // 107/40 is 2.675 and 201/200 is 1.005. Neither has an exact binary form, so rounding the raw
  // binary value could drop the half; the expected results round the decimal digits, half away
  // from zero.
  Box->SetDecimals(2);
  struct Case {
    const char* Keys;
    const char* Shown;
  } Cases[] = {
      {"C107/40=", "2.68"},   // 2.675
      {"C201/200=", "1.01"},  // 1.005
      {"C10/3=", "3.33"},
      {"C-10/3=", "-3.33"},
      {"C10/3+", "3.33"},     // an operator shows a rounded result too
      {"C200+1.25%", "2.5"},
      {"C0.01/3=", "0"},
  };
  // Each key string starts with C, so no case inherits the operand or pending operator of the one
  // before.
  for (const Case& C : Cases) {
    Type(C.Keys);
    EXPECT_EQ(C.Shown, Box->Text()) << C.Keys;
  }
  // The rounded value, not the full quotient, carries on.
  Type("C10/3*3=");
  // 3.33 * 3 is 9.99, while the unrounded quotient would have given 10.
  EXPECT_EQ("9.99", Box->Text());
  // 50% of 5 is 2.5, which becomes 3 with no decimals; rounding half to even would give 2.
  Box->SetDecimals(0);
  Type("C5+50%");
  EXPECT_EQ("3", Box->Text()) << "2.5";
  EXPECT_TRUE(Shown().empty());
}

TEST_F(QuidletValueTest, ADigitThatWouldLengthenTheFractionDoesNothing)
{
  Box->SetDecimals(2);
  Type("1.234");
  EXPECT_EQ("1.23", Box->Text());
  SetCaret(0);
  Type("5");
  EXPECT_EQ("51.23", Box->Text()) << "digits before the separator still go in";
  // The caret was last set before the separator, yet the keypad's 7 must not turn up there as
  // 571.23.
  Click(ktDigit0 + 7);
  EXPECT_EQ("51.23", Box->Text()) << "nor does the keypad's digit";
  // Replacing a selected fraction digit keeps the length.
  Box->SetSelStart(4);
  // Offset 4 in 51.23 is the final 3, so the 9 takes its place and two decimals remain.
  Box->SetSelLength(1);
  Type("9");
  EXPECT_EQ("51.29", Box->Text());
  // With no decimals the separator itself is still accepted; only the digit after it is refused.
  Box->SetDecimals(0);
  Type("C7.");
  Type("5");
  EXPECT_EQ("7.", Box->Text());
  // -1 lifts the limit, so the same key now extends the "7." left in the box.
  Box->SetDecimals(-1);
  Type("5");
  EXPECT_EQ("7.5", Box->Text());
}

TEST_F(QuidletValueTest, ExtraKeysAndPastesAreRoundedToo)
{
  Box->SetDecimals(2);
  // 1 * 1.005 lands on a half at the third decimal, so the handler's result shows whether it is
  // rounded by the same rule as the keys.
  Box->OnExtraButtonClick = [](TObject*, int, Extended& Value) { Value = ExtMul(Value, 1.005L); };
  Type("C1");
  Click(ktExtra1);
  EXPECT_EQ("1.01", Box->Text());
  // The currency sign and the group separator are dropped before 1234.565 is rounded.
  Paste("$1,234.565");
  EXPECT_EQ("1234.57", Box->Text());
  // Parentheses mark a negative number: -0.004 rounds to zero, and its sign has to go with it.
  Paste("(0.004)");
  EXPECT_EQ("0", Box->Text()) << "no \"-0\"";
  EXPECT_TRUE(Shown().empty());
}

TEST_F(QuidletValueTest, DecimalsOutsideTheirRangeAreRefused)
{
  // These are the nearest values outside -1 to 18. A refused call must leave the old setting, here
  // the default -1.
  for (int Bad : {-2, 19}) {
    EXPECT_THROW(Box->SetDecimals(Bad), EInvalidOperation) << Bad;
    EXPECT_EQ(-1, Box->Decimals());
  }
}

TEST_F(QuidletValueTest, AResultOutsideTheLimitsIsRefusedAndChangesNothing)
{
  Box->SetMinValue(0);
  Box->SetMaxValue(1000000);
  // The sum is 1000001, one above the maximum. Refusing it must keep the operand, the accumulator
  // and the pending addition, or the correction below would have nothing to continue from.
  Type("999999+2");
  Type("=");
  ASSERT_EQ(1u, Shown().size());
  EXPECT_EQ("Value must be between 0 and 1,000,000.", Shown()[0]);
  EXPECT_EQ("2", Box->Text());
  EXPECT_EQ(999999.0L, Box->Accumulator);
  EXPECT_EQ(opAdd, Box->PendingOperation);
  // Corrected, the calculation goes on.
  Press(Qt::Key_Backspace);
  // 999999 + 1 equals the maximum exactly, so the limits are inclusive.
  Type("1=");
  EXPECT_EQ("1000000", Box->Text());
  EXPECT_EQ(1u, Shown().size());

  // Return completes the calculation as "=" does, and 5 - 6 gives -1.
  Type("C5-6");
  Press(Qt::Key_Return);
  EXPECT_EQ(2u, Shown().size()) << "below the minimum";
  EXPECT_EQ("6", Box->Text());

  Box->OnExtraButtonClick = [](TObject*, int, Extended& Value) { Value = ExtMul(Value, 1000000); };
  Type("C3");
  // Click calls the handler directly, so the exception reaches the test instead of ending up as a
  // shown message.
  EXPECT_THROW(Click(ktExtra1), ERangeError) << "an extra key's result";
  EXPECT_EQ("3", Box->Text());

  Type("C200+");
  Type("900%");
  EXPECT_EQ("1800", Box->Text()) << "inside";
  // 900% of 200 is 1800, which passed under the old maximum and fails under this one. Both
  // operands lie inside the limits, so only the result can cause the message.
  Box->SetMaxValue(1000);
  Type("C200+");
  Type("900%");
  EXPECT_EQ(3u, Shown().size()) << "percent";
  EXPECT_EQ("900", Box->Text());
}

TEST_F(QuidletValueTest, AnEntryOutsideIsReportedWhenCompletedOrLeftOnce)
{
  Box->SetMinValue(-10);
  Box->SetMaxValue(10.5);
  // A second control is needed to take the focus, since the box reports an entry when it is left.
  auto* Edit = new TEdit(Form);
  Edit->SetParent(Form);
  Edit->SetBounds(10, 60, 100, 21);
  Box->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Box->Focused(); }));
  Type("12");
  EXPECT_FALSE(Box->HasAcceptableInput());
  EXPECT_TRUE(Shown().empty()) << "typing is not checked";
  Type("+");
  ASSERT_EQ(1u, Shown().size()) << "an operator completes the entry";
  EXPECT_EQ("Value must be between -10 and 10.5.", Shown()[0]);
  EXPECT_EQ("12", Box->Text());

  // The operator's report does not use up the one made on leaving, so the count rises to two.
  Edit->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Edit->Focused(); }));
  EXPECT_EQ(2u, Shown().size()) << "leaving the box reports it";
  EXPECT_EQ("12", Box->Text()) << "the text stays for correction, never clamped";
  // Coming back and leaving without an edit must not report the same entry again.
  Box->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Box->Focused(); }));
  Edit->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Edit->Focused(); }));
  EXPECT_EQ(2u, Shown().size()) << "once per entry";

  Box->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Box->Focused(); }));
  // With everything selected, the 9 replaces the 12 instead of making 129.
  Box->SelectAll();
  Type("9");
  EXPECT_TRUE(Box->HasAcceptableInput());
  Edit->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Edit->Focused(); }));
  EXPECT_EQ(2u, Shown().size());

  Box->SetText("abc");
  EXPECT_FALSE(Box->HasAcceptableInput()) << "no number";
  // Both limits at zero mean no limits, not a range that admits only zero.
  Box->SetMinValue(0);
  Box->SetMaxValue(0);
  Box->SetText("-99999");
  EXPECT_TRUE(Box->HasAcceptableInput()) << "no limits";
}

TEST_F(QuidletValueTest, OpeningTheKeypadIsNoLeavingTheBox)
{
  Box->SetMaxValue(10);
  Box->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Box->Focused(); }));
  // 20 is above the maximum, so a focus change mistaken for leaving the box would show a message.
  Type("20");
  Press(Qt::Key_F4);
  ASSERT_NE(nullptr, Box->Popup());
  // Queued focus events have to run first, or the check could pass before a late report.
  quidlet_test::ProcessEvents();
  EXPECT_TRUE(Shown().empty());
  quidlet_test::KeyClick(Box->Popup(), Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return Box->Popup() == nullptr; }));
  quidlet_test::ProcessEvents();
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ("20", Box->Text());
}

TEST_F(QuidletValueTest, AFormatIsShownWhileTheBoxHasNoFocusAndTheTextStaysTheNumber)
{
  auto* Edit = new TEdit(Form);
  Edit->SetParent(Form);
  Edit->SetBounds(10, 60, 100, 21);
  // The box must be without the focus here, as the first two images are to show its unfocused
  // painting.
  Edit->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Edit->Focused(); }));
  Box->SetText("-1234.5");
  EXPECT_EQ("", Box->ShownText()) << "no format by default";
  quidlet_test::ProcessEvents();
  const QImage Plain = quidlet_test::PeerWidget(Box)->grab().toImage();

  Box->SetGroupSeparatorShown(true);
  Box->SetDecimals(2);
  Box->SetPrefix("$");
  // The minus sign comes before the prefix; with parentheses, below, the sign goes and the suffix
  // stays inside them.
  EXPECT_EQ("-$1,234.50", Box->ShownText());
  Box->SetNegativeInParentheses(true);
  Box->SetPrefix("");
  Box->SetSuffix(" EUR");
  EXPECT_EQ("(1,234.50 EUR)", Box->ShownText());
  quidlet_test::ProcessEvents();
  const QImage Formatted = quidlet_test::PeerWidget(Box)->grab().toImage();
  EXPECT_NE(Plain, Formatted) << "the format is painted";
  EXPECT_EQ("-1234.5", Box->Text());
  Box->SelectAll();
  Box->CopyToClipboard();
  EXPECT_EQ(QString("-1234.5"), QGuiApplication::clipboard()->text()) << "copies the number";

  // Focused, the box shows its own text: the pixels of the plain box, caret aside.
  Box->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Box->Focused(); }));
  Box->SelectAll();
  quidlet_test::ProcessEvents();
  const QImage Focused = quidlet_test::PeerWidget(Box)->grab().toImage();
  // Focus and selection stay as they were while the settings are cleared, so equal images mean
  // that none of them affected the focused painting.
  Box->SetSuffix("");
  Box->SetNegativeInParentheses(false);
  Box->SetGroupSeparatorShown(false);
  Box->SetDecimals(-1);
  quidlet_test::ProcessEvents();
  EXPECT_EQ("", Box->ShownText());
  EXPECT_EQ(quidlet_test::PeerWidget(Box)->grab().toImage(), Focused);
  Box->SetDecimals(2);
  Box->SetSuffix(" EUR");
  Box->SetGroupSeparatorShown(true);

  // Results follow: the format follows the text.
  Type("C12*3=");
  // The box still has the focus: ShownText gives the formatted text regardless of what is painted.
  EXPECT_EQ("36.00 EUR", Box->ShownText());
  Box->SetText("abc");
  EXPECT_EQ("abc", Box->ShownText()) << "no number: shown as it is";

  // With a decimal comma the text is parsed by that comma, and the groups are parted by points.
  SetDecimalSeparator(',');
  Box->SetText("1234567,5");
  EXPECT_EQ("1.234.567,50 EUR", Box->ShownText()) << "the region's characters";
}

class TValueForm : public TForm {
  QUIDLET_OBJECT(TValueForm, TForm)
public:
  using TForm::TForm;
};

// Nothing is published because the tests find the box by its component name, not through a field.
QUIDLET_PUBLISHED(TValueForm, B)
{
  (void)B;
}

// The caller owns the form. If reading throws, the unique_ptr frees the partly filled form.
std::unique_ptr<TForm> ReadForm(const std::vector<uint8_t>& Bytes)
{
  auto Form = std::make_unique<TValueForm>(nullptr);
  ReadComponentFromStream(Form.get(), Bytes);
  return Form;
}

// Gives null if the component is absent or of another class; the form keeps ownership.
TQuidlet* BoxOf(TForm* Form) { return dynamic_cast<TQuidlet*>(Form->FindComponent("Quidlet1")); }

TEST(QuidletValueStream, SettingsRoundTripThroughBinaryAndTextForms)
{
  auto Original = std::make_unique<TValueForm>(nullptr);
  auto* Box = new TQuidlet(Original.get());
  // BoxOf looks the copy up by this name.
  Box->SetName("Quidlet1");
  Box->SetParent(Original.get());
  // Settings still at their defaults must be left out of the stored form.
  const String Defaults = ObjectBinaryToText(WriteComponentToStream(Original.get()));
  EXPECT_EQ(String::npos, Defaults.find("Decimals")) << Defaults;
  EXPECT_EQ(String::npos, Defaults.find("MinValue")) << Defaults;
  EXPECT_EQ(String::npos, Defaults.find("MaxValue")) << Defaults;
  for (const char* Name : {"MemoryKeys", "ShowPendingOperation", "GroupSeparatorShown", "Prefix", "Suffix",
                           "NegativeInParentheses"})
    EXPECT_EQ(String::npos, Defaults.find(Name)) << Name;

  Box->SetDecimals(2);
  // -12.5 is exact in binary, so the copy can be compared for equality.
  Box->SetMinValue(-12.5L);
  Box->SetMaxValue(1e6L);
  Box->CalculatorLook()->SetMemoryKeys(true);
  Box->SetShowPendingOperation(true);
  Box->SetGroupSeparatorShown(true);
  Box->SetPrefix("$ ");
  Box->SetSuffix(" USD");
  Box->SetNegativeInParentheses(true);
  const std::vector<uint8_t> Written = WriteComponentToStream(Original.get());
  const String Text = ObjectBinaryToText(Written);
  EXPECT_NE(String::npos, Text.find("    Decimals = 2\n")) << Text;
  EXPECT_NE(String::npos, Text.find("    MinValue = -12.5\n")) << Text;
  EXPECT_NE(String::npos, Text.find("    MaxValue = 1000000.0\n")) << Text;
  EXPECT_NE(String::npos, Text.find("    CalculatorLook.MemoryKeys = True\n")) << Text;
  // The first pass reads the binary form directly, the second one rebuilt from the text, so a loss
  // in either conversion shows.
  for (const auto& Bytes : {Written, ObjectTextToBinary(Text)}) {
    std::unique_ptr<TForm> Copy = ReadForm(Bytes);
    TQuidlet* Read = BoxOf(Copy.get());
    ASSERT_NE(nullptr, Read);
    EXPECT_EQ(2, Read->Decimals());
    EXPECT_EQ(-12.5L, Read->MinValue());
    EXPECT_EQ(1e6L, Read->MaxValue());
    EXPECT_TRUE(Read->CalculatorLook()->MemoryKeys());
    EXPECT_TRUE(Read->ShowPendingOperation());
    EXPECT_TRUE(Read->GroupSeparatorShown());
    EXPECT_EQ("$ ", Read->Prefix());
    EXPECT_EQ(" USD", Read->Suffix());
    EXPECT_TRUE(Read->NegativeInParentheses());
  }
}

TEST(QuidletValueStream, BadSettingsFailWithAClearError)
{
  struct Case {
    const char* Line;
    const char* Message;
  } Cases[] = {
      {"Decimals = 40", "Decimals must be between -1 and 18"},
      {"MinValue = 'low'", "MinValue"},
      {"MaxValue = True", "MaxValue"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Line);
    // The bad line lands inside the box's own object, where its settings are read.
    const String Text = String("object ValueForm: TValueForm\n  object Quidlet1: TQuidlet\n    ") + C.Line +
                        "\n  end\nend\n";
    // The message has to be examined, so the exception is caught here; one of another type escapes
    // and fails the test.
    try {
      ReadForm(ObjectTextToBinary(Text));
      ADD_FAILURE() << "read without an error";
    } catch (const EReadError& E) {
      EXPECT_NE(String::npos, E.Message().find(C.Message)) << E.Message();
    }
  }
}

} // namespace
