// SPDX-License-Identifier: MIT
// The edit box: construction defaults, window style bits, the formatting
// rectangle, WM_SIZE, clipboard messages, OnChange and a selection's visibility.

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleHints>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>

#include "Fixture.h"
#include <quidlet/classlib/Platform.h>
#include <quidlet/winapi/WinApi.h>

using namespace quidlet_test;

namespace {

QLineEdit* LineEdit(TControl* Control) { return static_cast<QLineEdit*>(PeerWidget(Control)); }

TEST(EditDefaults, AreTheLibrarysEditDefaults)
{
  OverrideFontTextHeight([](const TFont&) { return 13; });
  TEdit edit(nullptr);
  EXPECT_TRUE(edit.AutoSelect());
  EXPECT_TRUE(edit.AutoSize());
  EXPECT_EQ(edit.BorderStyle(), bsSingle);
  EXPECT_TRUE(edit.TabStop());
  EXPECT_EQ(edit.Width(), 121);
  EXPECT_EQ(edit.Height(), 21); // 13 + 8
  EXPECT_TRUE(edit.Ctl3D());
  EXPECT_TRUE(edit.ParentCtl3D());
  EXPECT_TRUE(edit.ParentFont());
  EXPECT_FALSE(edit.ParentColor());
  EXPECT_EQ(edit.Color(), clWindow);
  EXPECT_EQ(edit.MaxLength(), 0);
  EXPECT_FALSE(edit.ReadOnly());
  EXPECT_FALSE(edit.HandleAllocated());
  EXPECT_TRUE(NewStyleControls);
}

class TStyledEdit : public TEdit {
public:
  using TEdit::TEdit;
  int CreateParamsCalls = 0;
  int CreateWndCalls = 0;
  int SizeMessages = 0;
  int MinHeight = 0;

protected:
  void CreateParams(TCreateParams& Params) override
  {
    TEdit::CreateParams(Params);
    ++CreateParamsCalls;
    Params.Style |= ES_MULTILINE | ES_RIGHT | WS_CLIPCHILDREN;
  }
  void CreateWnd() override
  {
    TEdit::CreateWnd();
    ++CreateWndCalls;
  }
  void WMSize(TMessage& Message) override
  {
    TEdit::WMSize(Message);
    ++SizeMessages;
    if (MinHeight > Height()) SetHeight(MinHeight); // brings one more WM_SIZE
  }
};

TEST_F(FormFixture, WindowIsCreatedLazilyWithTheDerivedStyle)
{
  auto* edit = new TStyledEdit(nullptr);
  edit->SetText("42");
  edit->SetReadOnly(true);
  EXPECT_EQ(edit->CreateParamsCalls, 0);
  EXPECT_FALSE(edit->HandleAllocated());
  edit->SetParent(Form); // the form has a window and the edit is visible: its window comes now
  EXPECT_EQ(edit->CreateParamsCalls, 1);
  EXPECT_EQ(edit->CreateWndCalls, 1);
  QLineEdit* line = LineEdit(edit);
  EXPECT_EQ(line->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(line->text(), QString("42")); // fields replayed
  EXPECT_TRUE(line->isReadOnly());
  edit->SetBorderStyle(bsNone); // recreates the window, keeping the state
  EXPECT_EQ(edit->CreateParamsCalls, 2);
  EXPECT_EQ(edit->Text(), "42");
  EXPECT_FALSE(LineEdit(edit)->hasFrame());
  delete edit;
}

TEST_F(FormFixture, SizeHandlerMayRaiseTheHeightWithoutLooping)
{
  auto* edit = new TStyledEdit(Form);
  edit->SetParent(Form);
  edit->SizeMessages = 0;
  edit->MinHeight = 30;
  edit->SetHeight(12);
  EXPECT_EQ(edit->Height(), 30);
  EXPECT_EQ(edit->SizeMessages, 2);
  EXPECT_EQ(PeerWidget(edit)->height(), 30);
}

TEST_F(FormFixture, FormattingRectangleSetsTheTextMargins)
{
  Edit->SetBounds(10, 10, 121, 21);
  EXPECT_EQ(Edit->ClientWidth(), 117);
  TRect rect{1, 1, Edit->ClientWidth() - 18, Edit->ClientHeight() + 1};
  SendMessageA(Edit->Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect));
  const QMargins margins = LineEdit(Edit)->textMargins();
  EXPECT_EQ(margins.left(), 1);
  EXPECT_EQ(margins.right(), 18);
  TRect back{};
  Edit->Perform(EM_GETRECT, 0, reinterpret_cast<intptr_t>(&back));
  EXPECT_EQ(back, rect);
}

TEST_F(FormFixture, AutoSizeFitsTheHeightToTheFontOnCreation)
{
  OverrideFontTextHeight([](const TFont& Font) { return -Font.Height() + 4; });
  auto* edit = new TEdit(Form);
  edit->Font()->SetHeight(-20);
  edit->SetHeight(5);
  edit->SetParent(Form);
  EXPECT_EQ(edit->Height(), 24 + 8);
}

TEST_F(FormFixture, CutCopyAndPasteUseTheSystemClipboard)
{
  Edit->SetText("hello");
  Edit->SetSelStart(0);
  Edit->SetSelLength(2);
  Edit->CutToClipboard();
  EXPECT_EQ(Edit->Text(), "llo");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("he"));
  Edit->SetSelStart(3);
  Edit->Perform(WM_PASTE);
  EXPECT_EQ(Edit->Text(), "llohe");
  Edit->SetReadOnly(true);
  Edit->SelectAll();
  Edit->Perform(WM_CUT); // refused
  Edit->Perform(WM_COPY); // allowed
  EXPECT_EQ(Edit->Text(), "llohe");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("llohe"));
}

class TNoPasteEdit : public TEdit {
public:
  using TEdit::TEdit;
  int Pastes = 0;

protected:
  void WMPaste(TMessage&) override { ++Pastes; } // dropped: no inherited handling
};

TEST_F(FormFixture, ADerivedEditThatDropsWM_PASTEIsNeverPastedInto)
{
  QGuiApplication::clipboard()->setText("99");
  auto* edit = new TNoPasteEdit(Form);
  edit->SetParent(Form);
  edit->SetText("1");
  edit->SetFocus();
  edit->SetSelStart(1);
  edit->PasteFromClipboard();
  KeyClick(edit, Qt::Key_V, Qt::ControlModifier);
  KeyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(edit->Text(), "1");
  EXPECT_EQ(edit->Pastes, 3);
}

TEST_F(FormFixture, OnChangeFollowsTypingAndSetText)
{
  int changes = 0;
  Edit->OnChange = [&](TObject*) { ++changes; };
  TypeKeys(Edit, "ab");
  Edit->SetText("x");
  Edit->SetText("x"); // no change, no event
  EXPECT_EQ(changes, 3);
}

// The control keeps its own copy of the text: whatever changed it, the copy
// is the line edit's text, and each change is reported once.
struct CopyCase {
  const char* Name;
  const char* Before;
  int SelStart, SelLength; // in the line edit's characters
  std::function<void(TEdit*)> Change;
  const char* After;
  int Changes;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.Name; }

class EditCopy : public FormFixture, public testing::WithParamInterface<CopyCase> {};

TEST_P(EditCopy, IsTheLineEditsTextAfterTheChange)
{
  const CopyCase& c = GetParam();
  Edit->SetText(c.Before);
  Edit->SetSelStart(c.SelStart);
  Edit->SetSelLength(c.SelLength);
  int changes = 0;
  Edit->OnChange = [&](TObject*) {
    ++changes;
    // Read inside the notification as a handler would.
    EXPECT_EQ(Edit->Text(), LineEdit(Edit)->text().toStdString());
  };
  c.Change(Edit);
  EXPECT_EQ(Edit->Text(), c.After);
  EXPECT_EQ(LineEdit(Edit)->text().toStdString(), c.After);
  EXPECT_EQ(changes, c.Changes);
}

void Type(TEdit* E, const char* Utf8) { TypeKeys(E, QString::fromUtf8(Utf8)); }
void Paste(TEdit* E, const char* Utf8)
{
  const TPasteSource source{Utf8, -1};
  E->Perform(WM_PASTE, 0, reinterpret_cast<intptr_t>(&source));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EditCopy,
    testing::Values(
        CopyCase{"DigitAtTheEnd", "12", 2, 0, [](TEdit* E) { Type(E, "7"); }, "127", 1},
        CopyCase{"AfterATwoByteCharacter", "\u00e91", 1, 0, [](TEdit* E) { Type(E, "x"); }, "\u00e9x1", 1},
        CopyCase{"AfterACharacterOfTwoUnits", "\U0001F6001", 2, 0, [](TEdit* E) { Type(E, "x"); },
                 "\U0001F600x1", 1},
        CopyCase{"OverASelectionOfTwoUnits", "a\U0001F600b", 1, 2, [](TEdit* E) { Type(E, "\u20ac"); },
                 "a\u20acb", 1},
        CopyCase{"SameCharacterOverTheSelection", "12", 0, 1, [](TEdit* E) { Type(E, "1"); }, "12", 1},
        CopyCase{"SelTextOfTwoUnits", "ab", 1, 0, [](TEdit* E) { E->SetSelText("\U0001F600"); },
                 "a\U0001F600b", 1},
        CopyCase{"EmptySelTextWithoutSelection", "ab", 1, 0, [](TEdit* E) { E->SetSelText(""); }, "ab", 0},
        // One character of room left: never half of a two-unit character.
        CopyCase{"PasteCutAtMaxLength", "ab", 2, 0,
                 [](TEdit* E) {
                   E->SetMaxLength(4);
                   Paste(E, "c\U0001F600d");
                 },
                 "abc", 1},
        CopyCase{"PasteWithNoRoom", "ab", 2, 0,
                 [](TEdit* E) {
                   E->SetMaxLength(3);
                   Paste(E, "\U0001F600");
                 },
                 "ab", 0},
        // The line edit's own editing comes back to the control.
        CopyCase{"BackspaceOverTwoUnits", "a\U0001F600", 3, 0, [](TEdit* E) { KeyClick(E, Qt::Key_Backspace); },
                 "a", 1},
        CopyCase{"DeleteForward", "abc", 0, 0, [](TEdit* E) { KeyClick(E, Qt::Key_Delete); }, "bc", 1},
        CopyCase{"UndoOfATypedCharacter", "12", 2, 0,
                 [](TEdit* E) {
                   Type(E, "3");
                   KeyClick(E, Qt::Key_Z, Qt::ControlModifier);
                 },
                 "12", 2},
        // Not UTF-8: the box holds what the line edit made of it.
        CopyCase{"IllFormedText", "", 0, 0, [](TEdit* E) { E->SetText("a\xff"); }, "a\xef\xbf\xbd", 1}),
    [](const testing::TestParamInfo<CopyCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FormFixture, IllFormedTextSetBeforeTheWindowIsHeldAsTheLineEditShowsIt)
{
  auto* late = new TEdit(Form);
  late->SetText("a\xff");
  late->SetParent(Form);
  late->HandleNeeded();
  ASSERT_NE(PeerWidget(late), nullptr);
  EXPECT_EQ(late->Text(), "a\xef\xbf\xbd");
  EXPECT_EQ(late->Text(), LineEdit(late)->text().toStdString());
}

// An error in OnChange is shown, as for any message the box handles; the
// text is set all the same.
TEST_F(FormFixture, ErrorInOnChangeIsShownAndTheTextKept)
{
  TakeShownErrors();
  Edit->OnChange = [](TObject*) { throw Exception("refused"); };
  EXPECT_NO_THROW(Edit->SetText("x"));
  TypeKeys(Edit, "y");
  EXPECT_EQ(Edit->Text(), "xy");
  EXPECT_EQ(TakeShownErrors().size(), 2u);
}

TEST_F(FormFixture, MaxLengthLimitsTyping)
{
  Edit->SetMaxLength(3);
  TypeKeys(Edit, "12345");
  EXPECT_EQ(Edit->Text(), "123");
}

// Qt's line edit set up as Line is, with its text, caret and selection.
std::unique_ptr<QLineEdit> LookAlike(QLineEdit* Line, bool WithSelection)
{
  auto twin = std::make_unique<QLineEdit>(Line->text(), Line->parentWidget());
  twin->setGeometry(Line->geometry());
  twin->setFont(Line->font());
  twin->setPalette(Line->palette());
  twin->setAlignment(Line->alignment());
  twin->setTextMargins(Line->textMargins());
  twin->setFrame(Line->hasFrame());
  twin->setCursorPosition(Line->cursorPosition());
  if (WithSelection) {
    const int start = Line->selectionStart(), length = Line->selectionLength();
    if (Line->cursorPosition() == start) twin->setSelection(start + length, -length);
    else twin->setSelection(start, length);
  }
  return twin;
}

QImage Look(QWidget* W) { return W->grab().toImage(); }

// Equal pictures, or where the first differing pixel is and how many differ.
testing::AssertionResult SamePixels(const QImage& A, const QImage& B)
{
  if (A.size() != B.size()) return testing::AssertionFailure() << "sizes differ";
  int differ = 0;
  QPoint first;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x)
      if (A.pixel(x, y) != B.pixel(x, y) && differ++ == 0) first = {x, y};
  if (differ == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differ << " pixels differ, the first at (" << first.x() << ", " << first.y()
                                     << "): " << std::hex << A.pixel(first) << " against " << B.pixel(first);
}

// The caret's flash time for one test, restored however the test ends; 0
// keeps the caret from blinking while looked at.
struct CaretFlashTime {
  const int Before = QGuiApplication::styleHints()->cursorFlashTime();
  explicit CaretFlashTime(int Ms) { QGuiApplication::styleHints()->setCursorFlashTime(Ms); }
  ~CaretFlashTime() { QGuiApplication::styleHints()->setCursorFlashTime(Before); }
};

TEST_F(FormFixture, SelectionIsHiddenWhileTheEditLacksTheFocus)
{
  const CaretFlashTime steady(0);
  auto* hides = new TEdit(Form);
  auto* keeps = new TEditWithStyle<ES_NOHIDESEL>(Form);
  int top = 40;
  for (TEdit* edit : {static_cast<TEdit*>(hides), static_cast<TEdit*>(keeps)}) {
    edit->SetParent(Form);
    edit->SetBounds(10, top, 121, 21);
    top += 30;
    edit->SetText("12345");
  }
  hides->SetSelStart(1);
  hides->SetSelLength(3);
  LineEdit(keeps)->setSelection(4, -3); // the caret at the selection's start

  // Without the focus: one shows no selection, the other shows it as Qt does.
  for (TEdit* edit : {static_cast<TEdit*>(hides), static_cast<TEdit*>(keeps)}) {
    QLineEdit* line = LineEdit(edit);
    const bool shown = edit == keeps;
    SCOPED_TRACE(shown ? "ES_NOHIDESEL" : "default");
    const int caret = line->cursorPosition();
    QSignalSpy changes(line, &QLineEdit::selectionChanged);
    EXPECT_EQ(Look(line), Look(LookAlike(line, shown).get()));
    EXPECT_NE(Look(line), Look(LookAlike(line, !shown).get()));
    // Only the paint left it out: the selection, its caret and the messages stay.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(edit->SelStart(), 1);
    EXPECT_EQ(edit->SelLength(), 3);
    EXPECT_EQ(line->cursorPosition(), caret);
    EXPECT_EQ(line->selectedText(), QString("234"));
  }

  // With the focus it shows again (AutoSelect has selected the whole text).
  hides->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return LineEdit(hides)->hasFocus(); }));
  const QImage focused = Look(LineEdit(hides));
  EXPECT_EQ(hides->SelLength(), 5);
  auto twin = LookAlike(LineEdit(hides), true);
  twin->show();
  twin->setFocus();
  ASSERT_TRUE(WaitFor([&] { return twin->hasFocus(); }));
  twin->selectAll();
  EXPECT_TRUE(SamePixels(focused, Look(twin.get())));
}

// The edit paints a whole selected text itself; the pixels must stay Qt's,
// caret included, however the text is placed, scrolled, sized or styled.
TEST_F(FormFixture, WholeSelectedTextLooksAsQtDrawsIt)
{
  const CaretFlashTime steady(0);
  const QFont plain = LineEdit(Edit)->font();
  QFont serif = plain;
  serif.setFamily("DejaVu Serif");
  QFont italic = plain;
  italic.setItalic(true);
  struct Box {
    int Height;
    qreal Points;
  };
  for (const char* text : {"0", "-1,234.56", "\u20AC 12,50", "1234567890123456789012345678901234567890"})
    for (Qt::Alignment align : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter})
      for (Box box : {Box{21, 9}, Box{15, 11}, Box{40, 14.5}})
        for (const QFont& face : {plain, serif, italic}) {
          QFont font = face;
          font.setPointSizeF(box.Points);
          // One focused (its caret drawn), one not but made to show its selection.
          std::unique_ptr<TEdit> focused(new TEdit(Form));
          std::unique_ptr<TEdit> keeps(new TEditWithStyle<ES_NOHIDESEL>(Form));
          for (TEdit* edit : {focused.get(), keeps.get()}) {
            edit->SetParent(Form);
            edit->SetBounds(10, edit == focused.get() ? 40 : 120, 121, box.Height);
            QLineEdit* shown = LineEdit(edit);
            shown->setFont(font);
            shown->setAlignment(align | Qt::AlignVCenter);
            edit->SetText(text);
          }
          focused->SetFocus();
          ASSERT_TRUE(WaitFor([&] { return LineEdit(focused.get())->hasFocus(); }));
          for (TEdit* edit : {focused.get(), keeps.get()}) {
            SCOPED_TRACE(testing::Message() << text << " align " << int(align) << " height " << box.Height << " "
                                            << face.family().toStdString() << (face.italic() ? " italic" : "")
                                            << (edit == focused.get() ? " focused" : " ES_NOHIDESEL"));
            QLineEdit* shown = LineEdit(edit);
            shown->selectAll();
            const QImage look = Look(shown);
            auto twin = LookAlike(shown, true);
            twin->show();
            if (edit == focused.get()) {
              twin->setFocus();
              ASSERT_TRUE(WaitFor([&] { return twin->hasFocus(); }));
            }
            EXPECT_TRUE(SamePixels(look, Look(twin.get())));
          }
        }
}

// Painting the selection over the unselected line leaves the line edit's
// blinking alone: its caret still goes on and off, the selection stays put.
TEST_F(FormFixture, CaretBlinksOverAWholeSelection)
{
  const CaretFlashTime quick(100);
  QLineEdit* line = LineEdit(Edit);
  // Text ends at different fractions of a pixel column; some of them are
  // painted by the edit's own pass, some by Qt's.
  for (const char* text : {"0", "00", "000", "0000", "00000"}) {
    SCOPED_TRACE(text);
    Edit->SetText(text);
    line->selectAll();
    const QImage first = Look(line);
    EXPECT_TRUE(WaitFor([&] { return Look(line) != first; }, 1000));
    EXPECT_TRUE(WaitFor([&] { return Look(line) == first; }, 1000));
    EXPECT_EQ(line->selectedText(), QString(text));
    EXPECT_EQ(line->cursorPosition(), int(strlen(text)));
  }
}

// A host program's style sheet may colour selections: its colours, not the
// palette's, are the ones shown.
TEST_F(FormFixture, StyleSheetSelectionColoursAreShown)
{
  const CaretFlashTime steady(0);
  struct SheetRestored {
    const QString Sheet = qApp->styleSheet();
    ~SheetRestored() { qApp->setStyleSheet(Sheet); }
  } restored;
  qApp->setStyleSheet("QLineEdit { selection-background-color: #208020; selection-color: #ffff00; }");
  QLineEdit* line = LineEdit(Edit);
  Edit->SetText("-1,234.56");
  line->selectAll();
  ASSERT_TRUE(line->hasFocus());
  const QImage look = Look(line);
  bool green = false;
  for (int y = 0; y < look.height(); ++y)
    for (int x = 0; x < look.width(); ++x) green = green || look.pixelColor(x, y) == QColor("#208020");
  EXPECT_TRUE(green);
  auto twin = LookAlike(line, true);
  twin->show();
  twin->setFocus();
  ASSERT_TRUE(WaitFor([&] { return twin->hasFocus(); }));
  EXPECT_TRUE(SamePixels(look, Look(twin.get())));
}

} // namespace
