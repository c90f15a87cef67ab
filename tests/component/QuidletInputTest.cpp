// SPDX-License-Identifier: MIT
// The key and keypad rules of TQuidlet, driven by real key events where the
// input is typed into the box.

#include "QuidletFixture.h"

#include <quidlet/classlib/Buttons.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Checks how digits, points, operators, clearing and deletion change the display and the
// calculator state kept in Accumulator, PendingOperation and NewEntry. Input takes three paths:
// Type and Press send real key events to the box, PopupKey and PopupKeyDown call the handlers used
// for an open popup, and Click calls the keypad handler. The paths share the state, so a test may
// start a calculation on one and finish it on another. A conversion error from a typed key lands
// in the Shown list, while one from a direct call is thrown into the test.
class QuidletInputTest : public QuidletFixture {
protected:
  // A keypad button as the popup's keypad has them: identified by its Tag.
  void Click(int Tag)
  {
    // Tags 0 to 9 are the digits, 10 to 13 are + - * /, 14 changes the sign, 15 is the point, 16
    // clears, 17 is =, 18 is %, and the extra buttons start at 19.
    TSpeedButton Button(nullptr);
    Button.SetTag(Tag);
    Box->KeypadButtonClick(&Button);
  }
  void PopupKey(Char Key)
  {
    // The form lives for this call alone, so a test that waits for the popup to close has to pass
    // a longer-lived form of its own.
    TForm Popup(nullptr);
    Box->CalculatorKeyPress(&Popup, Key);
  }
  void PopupKeyDown(Word Key)
  {
    TForm Popup(nullptr);
    Box->CalculatorKeyDown(&Popup, Key, TShiftState());
  }
};

TEST_F(QuidletInputTest, TypedCalculationsFromKeys)
{
  Type("1/3=");
  EXPECT_EQ("0.333333333333333", Box->Text());
  // After "=" the calculation goes on from the 15 digits shown, so the product falls short of 1.
  // In the chained 1/3*3 below, the quotient is not cut to the display first, and the result is 1.
  Type("*3=");
  EXPECT_EQ("0.999999999999999", Box->Text());
  Type("C1/3*3=");
  EXPECT_EQ("1", Box->Text());
  Type("9-3");
  Press(Qt::Key_Return);
  EXPECT_EQ("6", Box->Text());
  // The percentage is taken of the pending left operand: 10% of 200 shows 20, and "=" then adds
  // it.
  Type("200+10%");
  EXPECT_EQ("20", Box->Text());
  Type("=");
  EXPECT_EQ("220", Box->Text());
  EXPECT_TRUE(Shown().empty());
}

TEST_F(QuidletInputTest, DigitStartsNumberWithCaretAfterIt)
{
  Type("5");
  EXPECT_EQ("5", Box->Text());
  EXPECT_EQ(1, Box->SelStart());
  EXPECT_EQ(0, Box->SelLength());
  EXPECT_FALSE(Box->NewEntry);
  Type("7");
  EXPECT_EQ("57", Box->Text());
  // Once a number is in progress, digits go in at the caret, so the 8 lands in front of 57.
  SetCaret(0);
  Type("8");
  EXPECT_EQ("857", Box->Text());
}

// A point where a new number starts begins it as "0.", on all three paths;
// within a number the paths keep their own point rules.
TEST_F(QuidletInputTest, PointStartsANewNumberWithZero)
{
  enum TPath { Typed, PopupKeys, Keypad };
  struct TCase {
    const char* Name;
    const char* Before; // typed first, to reach the state
    const char* AfterPoint;
    const char* Digits;
    const char* Result; // after the digits and "="
  };
  // "after an error" ends in 0 and not 0.5 because the failed division is still pending: 0/0.5 is
  // 0. "after an operator" gives 5 + 0.5.
  const TCase Cases[] = {
    {"after a result", "12+3=", "0.", "25", "0.25"},
    {"after C", "5+C", "0.", "5", "0.5"},
    {"after an operator", "5+", "0.", "5", "5.5"},
    {"after an error", "0/=", "0.", "5", "0"},
    {"in a new box", "", "0.", "5", "0.5"},
    {"within a number", "12", "12.", "5", "12.5"},
  };
  for (TPath Path : {Typed, PopupKeys, Keypad})
    for (const TCase& C : Cases) {
      SCOPED_TRACE(testing::Message() << C.Name << ", path " << Path);
      // A new box for every row keeps a pending operation or error state from leaking into the
      // next.
      delete Box;
      Box = MakeBox();
      Type(C.Before);
      // Taking the expected error here empties the list, so the check at the end of the row sees
      // later errors alone.
      EXPECT_EQ(quidlet_test::TakeShownErrors().size(), String(C.Name) == "after an error" ? 1u : 0u);
      auto Enter = [&](Char Key) {
        if (Path == Typed)
          Type(QString(QChar(Key)));
        else if (Path == PopupKeys)
          PopupKey(Key);
        else
          Click(Key == u'.' ? 15 : Key - u'0');
      };
      Enter(u'.');
      EXPECT_EQ(C.AfterPoint, Box->Text());
      EXPECT_FALSE(Box->NewEntry);
      if (Path == Typed) {
        EXPECT_EQ(static_cast<int>(String(C.AfterPoint).size()), Box->SelStart());
        EXPECT_EQ(0, Box->SelLength());
      }
      for (const char* D = C.Digits; *D; ++D) Enter(Char(*D));
      Type("=");
      EXPECT_EQ(C.Result, Box->Text());
      EXPECT_TRUE(Shown().empty());
    }
}

TEST_F(QuidletInputTest, MinusIsTheSubtractOperator)
{
  // The minus is applied to the 0 already shown, so 4 then gives 0 - 4; the key does not start a
  // negative number.
  Type("-");
  EXPECT_EQ("0", Box->Text());
  EXPECT_EQ(opSubtract, Box->PendingOperation);
  Type("4=");
  EXPECT_EQ("-4", Box->Text());
}

TEST_F(QuidletInputTest, BackspaceAndDeleteInTheBox)
{
  Box->SetText("7");
  // Nothing stands to the left of the caret, yet a single character is still replaced by "0", with
  // the caret put after it.
  SetCaret(0);
  Press(Qt::Key_Backspace);
  EXPECT_EQ("0", Box->Text());
  EXPECT_EQ(1, Box->SelStart());

  Box->SetText("72");
  SetCaret(2);
  Press(Qt::Key_Backspace);
  EXPECT_EQ("7", Box->Text());

  // The two keys differ on a full selection: Backspace leaves the box empty, while Delete resets
  // it to "0".
  Box->SetText("72");
  Box->SelectAll();
  Press(Qt::Key_Backspace);
  EXPECT_EQ("", Box->Text());

  Box->SetText("72");
  Box->SelectAll();
  Press(Qt::Key_Delete);
  EXPECT_EQ("0", Box->Text());

  Box->SetText("72");
  SetCaret(0);
  Press(Qt::Key_Delete);
  EXPECT_EQ("2", Box->Text());
}

TEST_F(QuidletInputTest, KeyDownHandlerCanSwallowDelete)
{
  // A key set to 0 by the handler is dropped, so neither the reset to "0" nor an ordinary deletion
  // takes place.
  Box->OnKeyDown = [](TObject*, Word& Key, TShiftState) {
    if (Key == VK_DELETE)
      Key = 0;
  };
  Box->SetText("72");
  Box->SelectAll();
  Press(Qt::Key_Delete);
  EXPECT_EQ("72", Box->Text());
}

TEST_F(QuidletInputTest, OtherCharactersAreDiscarded)
{
  std::vector<Char> Received;
  // The box applies its rules before calling the handler, so a discarded character arrives as 0.
  Box->OnKeyPress = [&](TObject* Sender, Char& Key) {
    EXPECT_EQ(Box, Sender);
    Received.push_back(Key);
  };
  Box->SetText("12");
  SetCaret(2);
  Type("a Z");
  Press(Qt::Key_Escape);
  EXPECT_EQ("12", Box->Text());
  // Without this check the loop would pass even if the handler had never been called.
  ASSERT_FALSE(Received.empty());
  for (Char Key : Received)
    EXPECT_EQ(Char(0), Key);

  Received.clear();
  Type("3");
  EXPECT_EQ("123", Box->Text());
  EXPECT_EQ(std::vector<Char>{u'3'}, Received);

  // A digit that starts a number never reaches OnKeyPress.
  Received.clear();
  Type("+4");
  EXPECT_EQ("4", Box->Text());
  EXPECT_EQ(std::vector<Char>{Char(0)}, Received); // only the "+" arrived, as #0
}

TEST_F(QuidletInputTest, TypedClearEndsTheCalculationKeypadClearDoesNot)
{
  Type("5+");
  // The keypad's clear resets the number and keeps the pending addition, so 3 completes 5 + 3. The
  // typed c ends the calculation, and "=" then leaves the 3 as it is.
  Click(16);
  EXPECT_EQ("0", Box->Text());
  EXPECT_EQ(opAdd, Box->PendingOperation);
  Type("3=");
  EXPECT_EQ("8", Box->Text());

  Type("5+c3=");
  EXPECT_EQ("3", Box->Text());
  Type("C");
  EXPECT_EQ("0", Box->Text());
  EXPECT_TRUE(Box->NewEntry);
  EXPECT_EQ(opNone, Box->PendingOperation);
}

TEST_F(QuidletInputTest, ConversionErrorFromTypedKeyReachesTheApplication)
{
  // Typing lets a second point into a number; the text is first checked when an operator has to
  // read it.
  Type("1.2.3");
  ASSERT_EQ("1.2.3", Box->Text());
  Type("+");
  ASSERT_EQ(1u, Shown().size());
  EXPECT_EQ("'1.2.3' is not a valid floating point value.", Shown()[0]);
  EXPECT_EQ("1.2.3", Box->Text());
  // The operator is recorded although the conversion failed. The accumulator stays 0 and NewEntry
  // stays false, so the text can still be corrected in place.
  EXPECT_EQ(opAdd, Box->PendingOperation);
  EXPECT_EQ(0.0L, Box->Accumulator);
  EXPECT_FALSE(Box->NewEntry);
}

TEST_F(QuidletInputTest, EditorDisabledStillFollowsTheRules)
{
  Box->SetEditorEnabled(false);
  // The first digit of a number is set by the box's own rule and therefore works without the
  // editor; the second would be an ordinary insertion.
  Type("5");
  EXPECT_EQ("5", Box->Text());
  Type("7"); // ordinary insertion is refused by the read-only box
  EXPECT_EQ("5", Box->Text());
  Type("+2=");
  EXPECT_EQ("7", Box->Text());
  Press(Qt::Key_Backspace);
  EXPECT_EQ("0", Box->Text());
  Box->SetText("72");
  // Delete on a full selection is refused here, unlike in the enabled box, whereas Backspace on a
  // single character still resets to "0".
  Box->SelectAll();
  Press(Qt::Key_Delete);
  EXPECT_EQ("72", Box->Text());
}

TEST_F(QuidletInputTest, PopupKeys)
{
  struct TCase {
    const char* Before;
    bool NewEntry;
    Char Key;
    const char* After;
  };
  // A digit replaces the display when it is exactly "0" or when NewEntry is set. "-0" is neither,
  // so it grows to "-04".
  const TCase Cases[] = {
    {"0", false, u'4', "4"},
    {"12", false, u'4', "124"},
    {"12", true, u'4', "4"},
    {"0.5", false, u'4', "0.54"},
    {"-0", false, u'4', "-04"},
    {"12", true, u'.', "0."},
    {"1.5", false, u'.', "1.5"},
    {"7", false, u'x', "7"},
    {"7", false, Char(27), "7"},
  };
  for (const TCase& C : Cases) {
    Box->SetText(C.Before);
    Box->NewEntry = C.NewEntry;
    PopupKey(C.Key);
    EXPECT_EQ(C.After, Box->Text()) << C.Before << " key " << int(C.Key);
  }
}

TEST_F(QuidletInputTest, PopupOperatorsAndClear)
{
  PopupKey(u'6');
  PopupKey(u'*');
  PopupKey(u'7');
  PopupKey(u'=');
  EXPECT_EQ("42", Box->Text());
  // Runs as 42/6 = 7, 7-2 = 5, and then 10% of 5 is 0.5, with the addition still pending until the
  // c ends it.
  PopupKey(u'/');
  PopupKey(u'6');
  PopupKey(u'-');
  PopupKey(u'2');
  PopupKey(u'+');
  PopupKey(u'1');
  PopupKey(u'0');
  PopupKey(u'%');
  EXPECT_EQ("0.5", Box->Text());
  PopupKey(u'c');
  EXPECT_EQ("0", Box->Text());
  EXPECT_EQ(opNone, Box->PendingOperation);
}

TEST_F(QuidletInputTest, PopupBackspace)
{
  // The last row ends in a euro sign of three UTF-8 bytes, which must go as one character. A text
  // of one character or none becomes "0".
  const std::pair<const char*, const char*> Cases[] = {
    {"5", "0"}, {"-5", "-"}, {"", "0"}, {"123", "12"}, {"5\xE2\x82\xAC", "5"}};
  for (const auto& [Before, After] : Cases) {
    Box->SetText(Before);
    Box->NewEntry = true;
    PopupKeyDown(VK_BACK);
    EXPECT_EQ(After, Box->Text()) << Before;
    EXPECT_TRUE(Box->NewEntry);
  }
  // A lone minus, as left by the "-5" row, is not a number, so an operator throws and leaves the
  // text alone.
  Box->SetText("-");
  EXPECT_THROW(PopupKey(u'+'), EConvertError);
  EXPECT_EQ("-", Box->Text());
}

// Records the text at each BeforeInput call, so a test can see that the hook ran before the
// display changed.
class TInputWatcher : public TQuidlet {
public:
  using TQuidlet::TQuidlet;
  std::vector<String> SeenBefore;
  void BeforeInput() override { SeenBefore.push_back(Text()); }
};

TEST_F(QuidletInputTest, BeforeInputRunsFirstForPopupKeysAndKeypadOnly)
{
  auto* Watched = MakeBox<TInputWatcher>(40);
  // The fixture's first box stays on the form; redirecting Box makes the helpers drive the watched
  // one.
  Box = Watched;
  Watched->SetText("8");
  PopupKey(u'2');
  EXPECT_EQ(std::vector<String>{"8"}, Watched->SeenBefore);
  Click(3);
  EXPECT_EQ((std::vector<String>{"8", "82"}), Watched->SeenBefore);
  Click(99); // no such key: still announced
  PopupKeyDown(VK_BACK);
  Type("1");
  // The unknown tag 99 added the third entry; the popup's Backspace and the typed digit added
  // none.
  EXPECT_EQ(3u, Watched->SeenBefore.size());
}

TEST_F(QuidletInputTest, EnterAndEscapeInThePopupClose)
{
  int Closes = 0;
  auto* Popup = new TForm(Form);
  Popup->OnClose = [&](TObject*, TCloseAction& Action) {
    ++Closes;
    // Hiding keeps the popup alive, so the same form can receive the later close requests.
    Action = caHide;
  };
  Popup->SetBounds(0, 0, 50, 50);
  Popup->Show();

  Box->SetText("3");
  // Sets up 4 * 3 by hand: Enter completes it to 12 before asking the popup to close.
  Box->PendingOperation = opMultiply;
  Box->Accumulator = 4;
  Char Key = u'\r';
  Box->CalculatorKeyPress(Popup, Key);
  EXPECT_EQ("12", Box->Text());
  EXPECT_EQ(0, Closes) << "the close request is posted, not sent";
  EXPECT_TRUE(WaitFor([&] { return Closes == 1; }));

  // Escape closes without calculating, so the display keeps its 12.
  Key = 27;
  Box->CalculatorKeyPress(Popup, Key);
  EXPECT_TRUE(WaitFor([&] { return Closes == 2; }));
  EXPECT_EQ("12", Box->Text());

  for (Word Down : {VK_TAB, VK_F4}) {
    const int Before = Closes;
    Box->CalculatorKeyDown(Popup, Down, TShiftState{ssShift});
    EXPECT_TRUE(WaitFor([&] { return Closes == Before + 1; })) << Down;
  }

  // Enter on a display that is not a number fails before the close request.
  Box->SetText("1.2.3");
  Key = u'\r';
  EXPECT_THROW(Box->CalculatorKeyPress(Popup, Key), EConvertError);
  // The close request is posted, so an unwanted one would arrive late; the wait gives it time to
  // show up. The count of 4 stands for Enter, Escape, Tab and F4.
  WaitFor([] { return false; }, 100);
  EXPECT_EQ(4, Closes);
}

TEST_F(QuidletInputTest, KeypadDigitsOperatorsAndPoint)
{
  for (int Tag : {1, 2})
    Click(Tag);
  Click(15);
  Click(5);
  // The second point within a number is ignored.
  Click(15);
  EXPECT_EQ("12.5", Box->Text());
  Click(12); // *
  Click(4);
  Click(17); // =
  EXPECT_EQ("50", Box->Text());
  // 50/8 is 6.25, and taking away 0.25 leaves the 6 that "+" shows; 10% of that is 0.6.
  Click(13); // /
  Click(8);
  Click(11); // -
  Click(0);
  Click(15);
  Click(2);
  Click(5);
  Click(10); // +
  EXPECT_EQ("6", Box->Text());
  Click(1);
  Click(0);
  Click(18); // %
  EXPECT_EQ("0.6", Box->Text());
}

TEST_F(QuidletInputTest, ChangeSign)
{
  // The sign is changed in the text, not in a value: a leading minus is added or removed, the one
  // in the exponent stays, and an empty box becomes "-".
  const std::pair<const char*, const char*> Cases[] = {
    {"0", "-0"}, {"-12", "12"}, {"1E-5", "-1E-5"}, {"-1E-5", "1E-5"}, {"", "-"}};
  for (const auto& [Before, After] : Cases) {
    Box->SetText(Before);
    Click(14);
    EXPECT_EQ(After, Box->Text()) << Before;
  }
  Box->SetText("-0");
  Click(10);
  EXPECT_EQ("0", Box->Text());
}

TEST_F(QuidletInputTest, ExtraButtonWithoutHandler)
{
  Box->SetText("");
  // Even without a handler the display is read as a number: an empty one becomes "0", "5." stays
  // as written, and a malformed one throws.
  Click(19);
  EXPECT_EQ("0", Box->Text());
  Box->SetText("5.");
  Click(20);
  EXPECT_EQ("5.", Box->Text());
  Box->SetText("1.2.3");
  EXPECT_THROW(Click(21), EConvertError);
  EXPECT_EQ("1.2.3", Box->Text());
}

TEST_F(QuidletInputTest, ExtraButtonHandler)
{
  struct TCall {
    TObject* Sender;
    int Index;
    Extended Value;
  };
  std::vector<TCall> Calls;
  Extended Replace = 0;
  bool Change = false;
  Box->OnExtraButtonClick = [&](TObject* Sender, int Index, Extended& Value) {
    // The value is stored before it is replaced, so Calls holds what the box passed in.
    Calls.push_back({Sender, Index, Value});
    if (Change)
      Value = Replace;
  };

  Box->SetText("5.");
  TSpeedButton Button(nullptr);
  Button.SetTag(22);
  Box->KeypadButtonClick(&Button);
  ASSERT_EQ(1u, Calls.size());
  EXPECT_EQ(&Button, Calls[0].Sender);
  // The index is the tag less 18, so tag 22 arrives as 4 and tag 20 as 2.
  EXPECT_EQ(4, Calls[0].Index);
  EXPECT_EQ(5.0L, Calls[0].Value);
  EXPECT_EQ("5.", Box->Text()) << "an unchanged value leaves the text";

  Change = true;
  Replace = std::numeric_limits<Extended>::quiet_NaN();
  Click(19);
  EXPECT_EQ("5.", Box->Text()) << "NaN compares unordered";

  // Negative zero compares equal to the 0 shown, so it counts as unchanged and no "-0" appears.
  Replace = -0.0L;
  Box->SetText("0");
  Click(19);
  EXPECT_EQ("0", Box->Text());

  // 9 typed, square root: the next digit is appended to the result.
  Box->SetText("0");
  Box->NewEntry = true;
  Type("9");
  Replace = 3;
  Click(20);
  EXPECT_EQ("3", Box->Text());
  EXPECT_EQ(2, Calls.back().Index);
  Type("2");
  EXPECT_EQ("32", Box->Text());

  Replace = 1.0L / 3;
  Click(21);
  EXPECT_EQ("0.333333333333333", Box->Text());
  EXPECT_EQ(opAdd, Box->PendingOperation);
}

// The regional separator is the only decimal separator typed; the grouping
// character of the same convention is ignored, so "1.234,56" in a comma
// region reads back as the amount it shows. The numeric keypad's decimal key
// puts the separator whatever it types.
TEST_F(QuidletInputTest, SeparatorAndGroupingFollowTheRegion)
{
  struct TCase {
    char Separator;
    const char* Typed;
    const char* Shown;
  };
  const TCase Cases[] = {
    {',', "1.234,56", "1234,56"},
    {',', ".5", "5"},
    {'.', "1,234.56", "1234.56"},
    {'.', ",5", "5"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Typed);
    SetDecimalSeparator(C.Separator);
    Type("C");
    Type(C.Typed);
    EXPECT_EQ(C.Shown, Box->Text());
    // The addition forces the box to read its own text back, which would report an error if a
    // grouping character had been kept.
    Type("+1=");
    EXPECT_TRUE(Shown().empty()) << "what was typed reads back";
  }

  SetDecimalSeparator(',');
  Type("C12");
  Press(Qt::Key_Period, Qt::KeypadModifier);
  Type("5");
  EXPECT_EQ("12,5", Box->Text()) << "the keypad's decimal key";

  Box->SetText("12");
  Box->NewEntry = false;
  Click(15);
  EXPECT_EQ("12,", Box->Text());
  Click(15);
  PopupKey(u',');
  EXPECT_EQ("12,", Box->Text());
  Box->SetText("12");
  PopupKey(u'.');
  EXPECT_EQ("12", Box->Text()) << "in the open keypad too, the point groups";
  // The key-down call marks the next point as coming from the decimal key, so the two calls must
  // come in this order. The point then puts in the comma it was refused just before.
  PopupKeyDown(VK_DECIMAL);
  PopupKey(u'.');
  EXPECT_EQ("12,", Box->Text()) << "unless the keypad's decimal key typed it";
  EXPECT_TRUE(Shown().empty());
}

} // namespace
