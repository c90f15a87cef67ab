// SPDX-License-Identifier: MIT
// What an assistive tool can do through Qt's accessibility interface: edit
// the box (as a paste, under the box's gate), focus it, toggle the keypad
// with the drop button, and hear the display change.

#include "PopupFixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <functional>

namespace {

using AccessibleActionsTest = PopupFixture;

// The returned interface belongs to Qt's accessibility cache, so no test deletes it. It is null
// when Qt has no interface for the widget.
QAccessibleInterface* FaceOf(TControl* Control) { return QAccessible::queryAccessibleInterface(WidgetOf(Control)); }

// Each row puts "12" back into the box, performs one edit through the interface, then compares
// three things: the box's text, the value the interface reports and the complete list of messages
// shown. TakeShownErrors has to empty that list as it returns it, since the "too long" row expects
// its own message only, right after a row that also raised one.
TEST_F(AccessibleActionsTest, EditsFromAnAssistiveToolAreTheBoxsPastesUnderItsGate)
{
  using Edit = std::function<void(QAccessibleInterface*)>;
  // Offset 2 is the end of "12". A plain insertion would give "127.5"; the row expects "7.5", so
  // the offset has no influence on the result.
  const Edit InsertAtEnd = [](QAccessibleInterface* F) { F->editableTextInterface()->insertText(2, "7.5"); };
  // The blanks around the number are deliberate: the row expects "40", so they must be gone before
  // the text reaches the display.
  const Edit ReplaceAll = [](QAccessibleInterface* F) { F->editableTextInterface()->replaceText(0, 2, " 40 "); };
  const Edit SetValue = [](QAccessibleInterface* F) { F->setText(QAccessible::Value, "99"); };
  // Removes the range from 0 up to but not including 1, so "12" becomes "2". Unlike the
  // insertions, a deletion keeps the rest of the text.
  const Edit DeleteFirst = [](QAccessibleInterface* F) { F->editableTextInterface()->deleteText(0, 1); };
  const Edit InsertWords = [](QAccessibleInterface* F) { F->editableTextInterface()->insertText(0, "twelve"); };
  struct Row {
    const char* Name;
    bool EditorEnabled;
    // With 0 the three characters of "7.5" go in; with 2 the same edit is refused and "12" stays.
    int MaxLength;
    Edit Do;
    const char* Text;
    // Compared as a whole list, so an empty list demands silence. The rows with the editor off
    // therefore check that a refused edit shows no message, while a bad or overlong amount does
    // show one.
    std::vector<String> Errors;
  };
  const Row Rows[] = {
    // A pasted amount replaces the display wherever it is inserted.
    {"insert", true, 0, InsertAtEnd, "7.5", {}},
    {"replace", true, 0, ReplaceAll, "40", {}},
    {"set value", true, 0, SetValue, "99", {}},
    {"delete", true, 0, DeleteFirst, "2", {}},
    {"no amount", true, 0, InsertWords, "12", {"'twelve' is not an amount."}},
    {"too long", true, 2, InsertAtEnd, "12", {"The amount 7.5 is longer than the 2 characters this box takes."}},
    {"insert, editor off", false, 0, InsertAtEnd, "12", {}},
    {"replace, editor off", false, 0, ReplaceAll, "12", {}},
    {"set value, editor off", false, 0, SetValue, "12", {}},
    {"delete, editor off", false, 0, DeleteFirst, "12", {}},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    // All three settings are made afresh in each pass, so the limit of 2 and the disabled editor
    // do not leak into later rows. SetText from the program must work with the editor off too, or
    // those rows could not find "12" afterwards.
    Box->SetEditorEnabled(R.EditorEnabled);
    Box->SetMaxLength(R.MaxLength);
    Box->SetText("12");
    QAccessibleInterface* Face = FaceOf(Box);
    ASSERT_NE(Face, nullptr);
    ASSERT_NE(Face->editableTextInterface(), nullptr);
    // The two flags are checked as opposites: a tool must not be told that a box is editable when
    // its edits would be refused.
    EXPECT_EQ(Face->state().readOnly, !R.EditorEnabled);
    EXPECT_EQ(Face->state().editable, R.EditorEnabled);
    R.Do(Face);
    EXPECT_EQ(Box->Text(), R.Text);
    EXPECT_EQ(Face->text(QAccessible::Value).toStdString(), R.Text);
    EXPECT_EQ(quidlet_test::TakeShownErrors(), R.Errors);
  }
}

TEST_F(AccessibleActionsTest, TheTextInterfaceReadsTheBoxAndMovesItsSelection)
{
  Box->SetText("1234.5");
  QAccessibleTextInterface* Text = FaceOf(Box)->textInterface();
  ASSERT_NE(Text, nullptr);
  EXPECT_EQ(Text->characterCount(), 6);
  EXPECT_EQ(Text->text(1, 4), "234");
  // An end offset beyond the text is cut back to its end: of the six characters, 4 up to 99 yields
  // the last two.
  EXPECT_EQ(Text->text(4, 99), ".5");
  // The interface takes a start and an end offset, while the box keeps a start and a length: 2 to
  // 5 becomes start 2, length 3.
  Text->setSelection(0, 2, 5);
  EXPECT_EQ(Box->SelStart(), 2);
  EXPECT_EQ(Box->SelLength(), 3);
  // Neither value is a valid offset, so a call that left its outputs untouched would fail the
  // checks below.
  int Start = -1, End = -1;
  Text->selection(0, &Start, &End);
  EXPECT_EQ(Start, 2);
  EXPECT_EQ(End, 5);
  Text->removeSelection(0);
  EXPECT_EQ(Text->selectionCount(), 0);
  Text->setCursorPosition(3);
  EXPECT_EQ(Box->SelStart(), 3);
  // Characters lie left to right inside the box, and a point on one finds it.
  const QRect First = Text->characterRect(0), Last = Text->characterRect(5);
  // Both rectangles must have an area first, since comparing the edges of empty ones would prove
  // nothing.
  ASSERT_FALSE(First.isEmpty());
  ASSERT_FALSE(Last.isEmpty());
  EXPECT_LT(First.left(), Last.left());
  EXPECT_TRUE(FaceOf(Box)->rect().contains(Last.center()));
  // The point lies one pixel inside the character's left edge, so the answer is 5 even if the hit
  // test rounds to the nearest gap between characters.
  EXPECT_EQ(Text->offsetAtPoint(QPoint(Last.left() + 1, Last.center().y())), 5);
  // Offset 6 equals the character count, one past the last character, and has no rectangle.
  EXPECT_TRUE(Text->characterRect(6).isEmpty());
}

TEST_F(AccessibleActionsTest, TheFocusActionEntersTheBoxAsTabDoes)
{
  // Another control must hold the focus first. Otherwise the box might already have it, and the
  // action would cause no entry for Entered to count.
  auto* Other = new TEdit(Host);
  Other->SetParent(Host);
  Other->SetBounds(10, 60, 121, 21);
  Other->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Other->Focused(); }));
  Box->SetText("12");
  int Entered = 0;
  Box->OnEnter = [&](TObject*) { ++Entered; };

  QAccessibleInterface* Face = FaceOf(Box);
  EXPECT_TRUE(Face->state().focusable);
  EXPECT_FALSE(Face->state().focused);
  ASSERT_TRUE(Face->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
  Face->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
  ASSERT_TRUE(WaitFor([&] { return Box->Focused(); }));
  // An exact count: an entry raised twice fails just as a missing one does.
  EXPECT_EQ(Entered, 1);
  EXPECT_EQ(Box->SelText(), "12"); // AutoSelect, as on entry by Tab
  EXPECT_TRUE(Face->state().focused);

  // A disabled box offers no focus action, and asking for it anyway does nothing.
  Other->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Other->Focused(); }));
  Box->SetEnabled(false);
  EXPECT_FALSE(Face->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
  Face->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
  // Nothing is expected to happen, so there is no condition to wait for. Pending events are let
  // through first, so that a late change of focus would still be caught by the next check.
  Settle();
  EXPECT_TRUE(Other->Focused());
  EXPECT_TRUE(quidlet_test::ShownErrors().empty());
}

TEST_F(AccessibleActionsTest, TheDropButtonsPressTogglesTheKeypadAndItsStateSaysWhetherItIsOpen)
{
  QAccessibleInterface* Button = FaceOf(Box->DropButton());
  ASSERT_NE(Button, nullptr);
  ASSERT_NE(Button->actionInterface(), nullptr);
  EXPECT_EQ(Button->role(), QAccessible::Button);
  EXPECT_TRUE(Button->state().hasPopup);
  EXPECT_TRUE(Button->state().expandable);
  EXPECT_TRUE(Button->state().collapsed);
  EXPECT_FALSE(Button->state().expanded);
  int Clicks = 0;
  Box->OnClickBtn = [&](TObject*) { ++Clicks; };
  const QString Press = QAccessibleActionInterface::pressAction();
  ASSERT_TRUE(Button->actionInterface()->actionNames().contains(Press));

  // The second round shows that closing leaves the button able to open the keypad again.
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    Button->actionInterface()->doAction(Press);
    Settle();
    // Read again in each round, because the popup of the round before has been closed.
    TTabForm* Popup = Box->Popup();
    ASSERT_NE(Popup, nullptr);
    EXPECT_TRUE(Popup->Visible());
    EXPECT_TRUE(Button->state().expanded);
    EXPECT_FALSE(Button->state().collapsed);

    Button->actionInterface()->doAction(Press);
    ASSERT_TRUE(WaitClosed());
    EXPECT_TRUE(Button->state().collapsed);
    EXPECT_FALSE(Button->state().expanded);
  }
  // Two rounds of two presses: the press that closes the keypad raises OnClickBtn just like the
  // one that opens it.
  EXPECT_EQ(Clicks, 4);
}

// The box's text events, as the update handler gets them.
std::vector<QAccessible::Event>& Heard()
{
  // Qt takes the update handler as a plain function pointer, so the lambda installed below cannot
  // capture anything. What it records, and the object it listens for, therefore live in function
  // statics.
  static std::vector<QAccessible::Event> Events;
  return Events;
}

// Keeps the listening state on for the life of one object and undoes it in the destructor, even
// when a failed assertion leaves the test early. Handler, target and event list are shared
// statics, so two of these must not be alive at once.
struct ListeningForUpdates {
  explicit ListeningForUpdates(QObject* Box)
  {
    Heard().clear();
    Target() = Box;
    SetToolListening(true);
    QAccessible::installUpdateHandler([](QAccessibleEvent* Event) {
      // Events of other objects, such as the keypad's keys, are dropped here, so the counts below
      // concern the box alone.
      if (Event->object() == Target()) Heard().push_back(Event->type());
    });
  }
  ~ListeningForUpdates()
  {
    QAccessible::installUpdateHandler(nullptr);
    SetToolListening(false);
  }
  // Qt hands out updates only while an assistive tool listens, which the
  // offscreen platform never reports by itself.
  static void SetToolListening(bool Listening)
  {
    QPlatformAccessibility* Platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    // ASSERT macros return from the enclosing function and cannot stand in a constructor or
    // destructor. That is why this work sits in a void function which both of them call.
    ASSERT_NE(Platform, nullptr);
    Platform->setActive(Listening);
    ASSERT_EQ(QAccessible::isActive(), Listening);
  }
  static QObject*& Target()
  {
    static QObject* Object = nullptr;
    return Object;
  }
};

// Any one of four event types is enough: the test asks that a change is announced, not in which
// form.
bool HeardTextChange()
{
  for (QAccessible::Event Type : Heard())
    if (Type == QAccessible::TextInserted || Type == QAccessible::TextRemoved || Type == QAccessible::TextUpdated ||
        Type == QAccessible::ValueChanged)
      return true;
  return false;
}

// The rows form one calculation and depend on their order: 5, then +7, then = for 12, then clear,
// and finally a 9 from the keypad.
TEST_F(AccessibleActionsTest, DisplayChangesAreAnnounced)
{
  Box->SetFocus();
  ASSERT_TRUE(WaitFor([this] { return Box->Focused(); }));
  Box->SetText("0");
  ListeningForUpdates Listening(WidgetOf(Box));
  struct Row {
    const char* Name;
    std::function<void()> Do;
    const char* Display;
  };
  const Row Rows[] = {
    {"typed digit", [this] { quidlet_test::TypeKeys(Box, "5"); }, "5"},
    {"operation and operand", [this] { quidlet_test::TypeKeys(Box, "+7"); }, "7"},
    {"result", [this] { quidlet_test::TypeKeys(Box, "="); }, "12"},
    {"clear", [this] { quidlet_test::TypeKeys(Box, "c"); }, "0"},
    {"keypad key", [this] {
       // A failed assertion leaves only this lambda; the loop's checks for the row still run.
       TTabForm* Popup = Open();
       ASSERT_NE(Popup, nullptr);
       quidlet_test::MouseClick(KeyOf(Popup, 9), Point(5, 5));
       Settle();
     }, "9"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    // Emptied before each step, so that an event from an earlier row cannot satisfy this one.
    Heard().clear();
    R.Do();
    EXPECT_EQ(Box->Text(), R.Display);
    EXPECT_TRUE(HeardTextChange());
    // The description follows the display, and says so.
    EXPECT_NE(std::find(Heard().begin(), Heard().end(), QAccessible::DescriptionChanged), Heard().end());
  }
}

// A name or description reaches a listening tool as one event when it
// changes, and not when it is given again unchanged.
TEST_F(AccessibleActionsTest, NameAndDescriptionChangesAreAnnouncedOnce)
{
  // Hint, text and the label's caption are set before listening starts, so none of them is
  // counted. The label does not name the box until the first row links the two.
  Box->SetHint("Net price");
  Box->SetText("12");
  auto* Label = new TLabel(Host);
  Label->SetParent(Host);
  Label->SetText("Gross");
  ListeningForUpdates Listening(WidgetOf(Box));
  const auto Count = [](QAccessible::Event Type) { return std::count(Heard().begin(), Heard().end(), Type); };
  struct Row {
    const char* Name;
    std::function<void()> Do;
    const char* BoxName;
    // Exact numbers of events: 0 means the step must stay silent, and 1 fails on a repeated event
    // as well as on a missing one.
    long Names, Descriptions;
  };
  // The order matters. The hint becomes "Other" while the label still supplies the name, so
  // nothing is announced then; that hint first appears as the name in the last row, when the label
  // lets go.
  const Row Rows[] = {
    {"a label names the box", [&] { Label->SetFocusControl(Box); }, "Gross", 1, 0},
    {"the same caption again", [&] { Label->SetText("Gross"); }, "Gross", 0, 0},
    {"a hint under the label's name", [&] { Box->SetHint("Other"); }, "Gross", 0, 0},
    {"the display", [&] { Box->SetText("7"); }, "Gross", 0, 1},
    {"the label let go", [&] { Label->SetFocusControl(nullptr); }, "Other", 1, 0},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    Heard().clear();
    R.Do();
    EXPECT_EQ(FaceOf(Box)->text(QAccessible::Name).toStdString(), R.BoxName);
    EXPECT_EQ(Count(QAccessible::NameChanged), R.Names);
    EXPECT_EQ(Count(QAccessible::DescriptionChanged), R.Descriptions);
  }
}

} // namespace
