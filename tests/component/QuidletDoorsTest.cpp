// SPDX-License-Identifier: MIT
// Every way characters reach the box, with real Qt events: each goes through
// the key rules or the paste gate, the length limit applies to input only,
// and the clipboard keys work.

#include "QuidletFixture.h"

#include <quidlet/classlib/Buttons.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <set>

namespace {

using quidlet_test::KeyClick;
using quidlet_test::PeerWidget;

// Sends typed keys, input-method text, drops, middle clicks and clipboard keys to a focused
// TQuidlet and checks the text that results. Typed and committed characters run through the
// calculator's key rules, while pasted or dropped text must read as one amount, which then
// replaces the whole display. Show puts the box into a known state before the input is sent.
// Errors raised while Qt delivers an event land in the list behind Shown and TakeShownErrors, so a
// test has to take the ones it expects before it checks for the next.
class QuidletDoorsTest : public QuidletFixture {
protected:
  void SetUp() override
  {
    QuidletFixture::SetUp();
    Box->SetFocus();
    quidlet_test::ProcessEvents();
  }

  // Clearing NewEntry makes the text count as a number in progress, so a digit that follows is
  // appended to "12" and does not start a new number.
  void Show(const char* Text)
  {
    Box->SetText(Text);
    Box->NewEntry = false;
    SetCaret(static_cast<int>(String(Text).size()));
  }

  // Calls the handler directly with a temporary button, since the Tag is what tells the box which
  // key was meant.
  void Click(int Tag)
  {
    TSpeedButton Button(nullptr);
    Button.SetTag(Tag);
    Box->KeypadButtonClick(&Button);
  }

  // As a drag from another program ends: entering the box, then the drop.
  void Drop(const QString& Text, QPoint At)
  {
    // The drop events do not own the mime data, so it has to outlive both sendEvent calls.
    QMimeData Data;
    Data.setText(Text);
    QWidget* W = PeerWidget(Box);
    QDragEnterEvent Enter(At, Qt::CopyAction | Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
    // Marks the event as coming from the window system, which sendEvent by itself would not do.
    QSpontaneKeyEvent::setSpontaneous(&Enter);
    QApplication::sendEvent(W, &Enter);
    QDropEvent Event(At, Qt::CopyAction | Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&Event);
    QApplication::sendEvent(W, &Event);
  }

  // ReplaceFrom counts from the caret, so -2 with a length of 2 asks to replace the two characters
  // before it.
  void Commit(const QString& Text, int ReplaceFrom = 0, int ReplaceLength = 0)
  {
    QInputMethodEvent Event;
    Event.setCommitString(Text, ReplaceFrom, ReplaceLength);
    QApplication::sendEvent(PeerWidget(Box), &Event);
  }

  static QClipboard* Clipboard() { return QGuiApplication::clipboard(); }
};

TEST_F(QuidletDoorsTest, MaxLengthLimitsTypingAndPastingNeverAResult)
{
  // Each result below is longer than the limit of 4: the quotient has 17 characters and 1234*10
  // has 5.
  Box->SetMaxLength(4);
  Type("1/3=");
  EXPECT_EQ("0.333333333333333", Box->Text());
  Type("C1234*10=");
  EXPECT_EQ("12340", Box->Text());
  EXPECT_EQ(12340.0L, Box->Accumulator);

  Type("C123456");
  EXPECT_EQ("1234", Box->Text()) << "typing stops at the limit";
  Click(14);
  EXPECT_EQ("-1234", Box->Text()) << "a sign change is the calculator's";
  Char Point = u'.';
  Box->CalculatorKeyPress(Form, Point);
  EXPECT_EQ("-1234.", Box->Text());
  // The handler changes Value through its reference, and the box shows the product, -1234 * 1000,
  // at 8 characters.
  Box->OnExtraButtonClick = [](TObject*, int, Extended& Value) { Value = Value * 1000; };
  Click(19);
  EXPECT_EQ("-1234000", Box->Text());

  EXPECT_TRUE(Shown().empty());

  // A pasted amount replaces the display whole; cut, it would be another amount.
  Show("12");
  // Six digits against a limit of 4 are refused whole; cutting them would have left 5678.
  Clipboard()->setText("567890");
  KeyClick(Box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ("12", Box->Text());
  EXPECT_EQ(quidlet_test::TakeShownErrors(),
            std::vector<String>{"The amount 567890 is longer than the 4 characters this box takes."});
  Clipboard()->setText("5678");
  KeyClick(Box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ("5678", Box->Text()) << "the limit is on the amount, not the room beside the old text";
}

// Key events that carry text but type no character (Alt and AltGr
// combinations, dead keys) never insert it past the rules.
TEST_F(QuidletDoorsTest, KeysThatTypeNoCharacterInsertNothing)
{
  struct TCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    QString Text;
  };
  // "5" and "." are characters the box accepts when typed plainly, so those rows show that the
  // modifier alone is enough to stop them. AltGr appears both as a group switch and as Ctrl+Alt,
  // because platforms report it differently.
  const TCase Cases[] = {
    {"Alt+a", Qt::Key_A, Qt::AltModifier, "a"},
    {"Alt+5", Qt::Key_5, Qt::AltModifier, "5"},
    {"Alt+Shift+period", Qt::Key_Period, Qt::AltModifier | Qt::ShiftModifier, "."},
    {"AltGr @", Qt::Key_At, Qt::GroupSwitchModifier, "@"},
    {"Ctrl+Alt+e", Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, QString::fromUtf8("€")},
    {"dead acute", Qt::Key_Dead_Acute, Qt::NoModifier, QString::fromUtf8("´")},
    {"composed e acute", Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("é")},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Show("12");
    KeyClick(Box, C.Key, C.Modifiers, C.Text);
    EXPECT_EQ("12", Box->Text());
  }
}

TEST_F(QuidletDoorsTest, InputMethodCommitsFollowTheKeyRules)
{
  Show("12");
  // The commit is handled character by character: 3 and 4 are appended to 12 and the letter
  // between them is dropped.
  Commit("3a4");
  EXPECT_EQ("1234", Box->Text()) << "letters are discarded as typed ones are";
  // The operators act inside a single commit as well: 1234 + 6 gives 1240.
  Commit("+6=");
  EXPECT_EQ("1240", Box->Text()) << "operators drive the calculator";
  Show("12");
  // Qt's own line edit would delete the "12" and leave "9"; here the 9 is simply typed at the
  // caret.
  Commit("9", -2, 2);
  EXPECT_EQ("129", Box->Text()) << "a replacement of surrounding text is not taken";
  EXPECT_TRUE(Shown().empty());
}

TEST_F(QuidletDoorsTest, ADropIsAPasteBehindTheSameGate)
{
  const QPoint AtStart(4, 10);
  Box->SetEditorEnabled(false);
  Show("12");
  Drop("345", AtStart);
  EXPECT_EQ("12", Box->Text()) << "no drop while the editor is disabled";

  Box->SetEditorEnabled(true);
  Box->SetMaxLength(4);
  // Inserted as text, 345 would make five characters beside the 12 and run into the limit of 4; as
  // a replacement it fits.
  Drop("345", QPoint(PeerWidget(Box)->width() - 4, 10)); // after the text
  EXPECT_EQ("345", Box->Text()) << "a drop is a paste: the amount replaces the display";

  // A control that refuses pastes refuses drops as well.
  struct TNoPaste : TQuidlet {
    using TQuidlet::TQuidlet;
    void WMPaste(TMessage&) override {}
  };
  // The old box goes first because the new one takes the same place on the form. It starts with
  // its own defaults, so the limit of 4 no longer applies.
  delete Box;
  Box = MakeBox<TNoPaste>();
  Show("12");
  Drop("345", AtStart);
  EXPECT_EQ("12", Box->Text());
}

TEST_F(QuidletDoorsTest, MiddleButtonPasteMeetsTheGate)
{
  Clipboard()->setText("77", QClipboard::Selection);
  // The primary selection exists on some platforms, such as X11, and not on others. Without it a
  // middle click has nothing to paste, and the last check expects the text to stay "12".
  const bool HasSelection = Clipboard()->supportsSelection();
  Box->SetEditorEnabled(false);
  Show("12");
  quidlet_test::MouseClick(Box, Point(60, 8), Qt::MiddleButton);
  EXPECT_EQ("12", Box->Text());

  Box->SetEditorEnabled(true);
  Show("12");
  quidlet_test::MouseClick(Box, Point(100, 8), Qt::MiddleButton);
  EXPECT_EQ(HasSelection ? "77" : "12", Box->Text());
}

TEST_F(QuidletDoorsTest, ClipboardKeysWorkBehindTheEditorGate)
{
  // A plain typed C clears the calculator, so Ctrl+C must be told apart from it and leave "125"
  // standing.
  Show("125");
  KeyClick(Box, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(3, Box->SelLength());
  KeyClick(Box, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ("125", Clipboard()->text().toStdString());
  EXPECT_EQ("125", Box->Text()) << "Ctrl+C is no clear-all";

  Box->SetEditorEnabled(false);
  Box->SelectAll();
  KeyClick(Box, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ("125", Box->Text());
  // Changing the clipboard to "9" also makes the later copy check meaningful: "125" can be there
  // again only if the read-only box really copied it.
  Clipboard()->setText("9");
  KeyClick(Box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ("125", Box->Text());
  KeyClick(Box, Qt::Key_A, Qt::ControlModifier);
  KeyClick(Box, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ("125", Clipboard()->text().toStdString()) << "copy works read-only as well";

  Box->SetEditorEnabled(true);
  // Selects the middle digit of "125", so the cut leaves "15" with the caret between the digits.
  // Pasting at the caret would give "125" again, which is how the check for "2" tells replacement
  // from insertion.
  Box->SetSelStart(1);
  Box->SetSelLength(1);
  KeyClick(Box, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ("15", Box->Text());
  EXPECT_EQ("2", Clipboard()->text().toStdString());
  KeyClick(Box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ("2", Box->Text()) << "a pasted amount replaces the display";
  // One undo reverses the whole replacement and returns to the text from before the paste.
  KeyClick(Box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ("15", Box->Text());
  EXPECT_TRUE(Shown().empty());
}

// Pasted text that reads as an amount, in the forms amounts are written and
// copied in, replaces the display as the calculator writes it; anything else
// is refused with a message and changes nothing.
TEST_F(QuidletDoorsTest, PastedAmountsReplaceTheDisplay)
{
  struct TCase {
    char Separator;
    const char* Pasted;
    const char* Shown; // nullptr: refused
  };
  // "1,234" reads as 1234 or as 1.234, and the separator in force decides: grouping with a point,
  // decimal with a comma. "12,5" has no group of three, so its comma can only be decimal. Some
  // literals are split after a hex escape because digits following it would be taken as part of
  // the escape.
  const TCase Cases[] = {
    {'.', "1,234.56", "1234.56"},
    {'.', "$12.50", "12.5"},
    {'.', "12.5\n", "12.5"},
    {'.', "\t 12.5 \r\n", "12.5"},
    {'.', "1.234,56", "1234.56"},         // the other convention
    {'.', "12,5", "12.5"},                // no grouping: a decimal comma
    {'.', "1,234", "1234"},               // both read: the region's wins
    {'.', "-1,234.56", "-1234.56"},
    {'.', "1,234.56-", "-1234.56"},
    {'.', "($1,234.56)", "-1234.56"},
    {'.', "- $ 5", "-5"},
    {'.', "$-5", "-5"},
    {'.', "EUR 12.50", "12.5"},
    {'.', "12,50 \xE2\x82\xAC", "12.5"},   // euro sign after
    {'.', "US$12", "12"},
    {'.', "1 234,56", "1234.56"},
    {'.', "1\xE2\x80\xAF" "234.5", "1234.5"}, // narrow no-break space
    {'.', "1'234.56", "1234.56"},
    {'.', "\xE2\x88\x92" "7", "-7"},        // minus sign
    {'.', ".5", "0.5"},
    {'.', "-0", "0"},
    {',', "1,234", "1,234"},
    {',', "1.234", "1234"},
    {',', "1,234.56", "1234,56"},
    {',', "12.5\n", "12,5"},
    {',', "1.234,56 EUR", "1234,56"},
    {'.', "abc", nullptr},
    {'.', "12abc", nullptr},
    {'.', "1e5", nullptr},
    {'.', "1,23,4", nullptr},
    {'.', "1.2.3", nullptr},
    {'.', "12 34", nullptr},
    {'.', "--5", nullptr},
    {'.', "(-5)", nullptr},
    {'.', "(5", nullptr},
    {'.', "$5$", nullptr},
    {'.', "5-5", nullptr},
    {'.', "$", nullptr},
    {'.', "12\n34", nullptr},
    {'.', "\xC0\xB1", nullptr},             // an overlong "1"
    {'.', "\xFF" "5", nullptr},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "'" << C.Pasted << "' with '" << C.Separator << "'");
    SetDecimalSeparator(C.Separator);
    Show("0");
    // Starting from true makes the last check tell the outcomes apart: an accepted paste clears
    // the flag, a refused one leaves it set.
    Box->NewEntry = true;
    // Sent as a drop or the primary selection sends it: the exact bytes.
    const TPasteSource Source{C.Pasted, 0};
    bool Refused = false;
    try {
      // Perform runs the handler at once, so a refusal is thrown into this loop instead of going
      // to the application's error display, and Source stays alive for the whole call.
      Box->Perform(WM_PASTE, 0, reinterpret_cast<intptr_t>(&Source));
    } catch (const EConvertError&) {
      Refused = true;
    }
    EXPECT_EQ(C.Shown == nullptr, Refused);
    EXPECT_EQ(C.Shown ? C.Shown : "0", Box->Text());
    EXPECT_EQ(C.Shown == nullptr, Box->NewEntry);
  }
}

TEST_F(QuidletDoorsTest, ThePastedAmountIsATypedNumber)
{
  Clipboard()->setText("$12.50\n");
  SetCaret(0);
  KeyClick(Box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ("12.5", Box->Text()) << "not put in at the caret in front of the 0";
  // The 3 extends 12.5 to 12.53, and adding 1 gives 13.53.
  Type("3+1=");
  EXPECT_EQ("13.53", Box->Text()) << "digits go on from it, operators take it";

  Type("2*");
  // Parentheses mean a negative amount, so the pending multiplication computes 2 * -3.
  Clipboard()->setText("(3)");
  KeyClick(Box, Qt::Key_V, Qt::ControlModifier);
  Type("=");
  EXPECT_EQ("-6", Box->Text());
  EXPECT_TRUE(Shown().empty());

  Clipboard()->setText("twelve");
  KeyClick(Box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(quidlet_test::TakeShownErrors(), std::vector<String>{"'twelve' is not an amount."});
  Clipboard()->setText(" \n");
  KeyClick(Box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(quidlet_test::TakeShownErrors(), std::vector<String>{"There is no amount to paste."});
  // A number of 5000 digits exceeds even an 80-bit extended float, which ends near 1.2E4932.
  Clipboard()->setText(QString(5000, '9'));
  KeyClick(Box, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(1u, Shown().size());
  EXPECT_NE(Shown()[0].find("is too large an amount"), String::npos);
  EXPECT_LT(Shown()[0].size(), 80u) << "the message quotes the start only";
  EXPECT_EQ("-6", Box->Text()) << "refused pastes change nothing";
  EXPECT_TRUE(Box->NewEntry);
}

// Undo only ever brings back a text the box showed.
TEST_F(QuidletDoorsTest, UndoRestoresOnlyTextsTheBoxHeld)
{
  // The starting text is put in by hand, because OnChange reports changes made after it is set.
  std::set<String> Held{Box->Text()};
  Box->OnChange = [&](TObject*) { Held.insert(Box->Text()); };
  // Mixes calculator results with edits inside a number: 3 becomes 453, the sum 465 gives way to
  // 7, and an 8 in front makes 87.
  Type("12+3");
  KeyClick(Box, Qt::Key_Left);
  Type("45");
  Type("=7");
  KeyClick(Box, Qt::Key_Home);
  Type("8");
  for (int I = 0; I < 6; ++I) {
    // The copy is taken before the undo, since the undo's own OnChange would add the restored text
    // to Held and let the check pass for anything.
    const std::set<String> Before = Held;
    KeyClick(Box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Before.count(Box->Text())) << "undo brought '" << Box->Text() << "'";
  }
  Box->SetEditorEnabled(false);
  const String Now = Box->Text();
  KeyClick(Box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Now, Box->Text()) << "no undo while the editor is disabled";
}

} // namespace
