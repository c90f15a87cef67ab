// Every way characters reach the box, with real Qt events: each goes through
// the key rules or the paste gate, the length limit applies to input only,
// and the clipboard keys work.

#include "QuidletFixture.h"

#include "classlib/Buttons.h"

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

class QuidletDoorsTest : public QuidletFixture {
protected:
  void SetUp() override
  {
    QuidletFixture::SetUp();
    Box->SetFocus();
    quidlet_test::ProcessEvents();
  }

  void Show(const char* Text)
  {
    Box->SetText(Text);
    Box->NewEntry = false;
    SetCaret(static_cast<int>(String(Text).size()));
  }

  void Click(int Tag)
  {
    TSpeedButton Button(nullptr);
    Button.SetTag(Tag);
    Box->KeypadButtonClick(&Button);
  }

  // As a drag from another program ends: entering the box, then the drop.
  void Drop(const QString& Text, QPoint At)
  {
    QMimeData Data;
    Data.setText(Text);
    QWidget* W = PeerWidget(Box);
    QDragEnterEvent Enter(At, Qt::CopyAction | Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&Enter);
    QApplication::sendEvent(W, &Enter);
    QDropEvent Event(At, Qt::CopyAction | Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&Event);
    QApplication::sendEvent(W, &Event);
  }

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
  Box->OnExtraButtonClick = [](TObject*, int, Extended& Value) { Value = Value * 1000; };
  Click(19);
  EXPECT_EQ("-1234000", Box->Text());

  Show("12");
  Clipboard()->setText("567890");
  KeyClick(Box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ("1256", Box->Text()) << "a paste is cut to the room left";
  EXPECT_TRUE(Shown().empty());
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
  Commit("3a4");
  EXPECT_EQ("1234", Box->Text()) << "letters are discarded as typed ones are";
  Commit("+6=");
  EXPECT_EQ("1240", Box->Text()) << "operators drive the calculator";
  Show("12");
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
  Drop("345", QPoint(PeerWidget(Box)->width() - 4, 10)); // after the text
  EXPECT_EQ("1234", Box->Text()) << "a drop is a paste: cut to the room left";

  // A control that refuses pastes refuses drops as well.
  struct TNoPaste : TQuidlet {
    using TQuidlet::TQuidlet;
    void WMPaste(TMessage&) override {}
  };
  delete Box;
  Box = MakeBox<TNoPaste>();
  Show("12");
  Drop("345", AtStart);
  EXPECT_EQ("12", Box->Text());
}

TEST_F(QuidletDoorsTest, MiddleButtonPasteMeetsTheGate)
{
  Clipboard()->setText("77", QClipboard::Selection);
  const bool HasSelection = Clipboard()->supportsSelection();
  Box->SetEditorEnabled(false);
  Show("12");
  quidlet_test::MouseClick(Box, Point(60, 8), Qt::MiddleButton);
  EXPECT_EQ("12", Box->Text());

  Box->SetEditorEnabled(true);
  Show("12");
  quidlet_test::MouseClick(Box, Point(100, 8), Qt::MiddleButton);
  EXPECT_EQ(HasSelection ? "1277" : "12", Box->Text());
}

TEST_F(QuidletDoorsTest, ClipboardKeysWorkBehindTheEditorGate)
{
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
  Clipboard()->setText("9");
  KeyClick(Box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ("125", Box->Text());
  KeyClick(Box, Qt::Key_A, Qt::ControlModifier);
  KeyClick(Box, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ("125", Clipboard()->text().toStdString()) << "copy works read-only as well";

  Box->SetEditorEnabled(true);
  Box->SetSelStart(1);
  Box->SetSelLength(1);
  KeyClick(Box, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ("15", Box->Text());
  EXPECT_EQ("2", Clipboard()->text().toStdString());
  KeyClick(Box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ("125", Box->Text());
  KeyClick(Box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ("15", Box->Text());
  EXPECT_TRUE(Shown().empty());
}

// Undo only ever brings back a text the box showed.
TEST_F(QuidletDoorsTest, UndoRestoresOnlyTextsTheBoxHeld)
{
  std::set<String> Held{Box->Text()};
  Box->OnChange = [&](TObject*) { Held.insert(Box->Text()); };
  Type("12+3");
  KeyClick(Box, Qt::Key_Left);
  Type("45");
  Type("=7");
  KeyClick(Box, Qt::Key_Home);
  Type("8");
  for (int I = 0; I < 6; ++I) {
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
