// SPDX-License-Identifier: MIT
// What a screen reader gets from the keypad through Qt's accessibility
// interface: the keys named by what they do, in screen order; the keypad
// named after its box; the drop button named.

#include "PopupFixture.h"

#include <QAccessible>
#include <QAccessibleInterface>

namespace {

using AccessibilityTest = PopupFixture;

QString NameOf(TControl* Control)
{
  QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(WidgetOf(Control));
  return Face ? Face->text(QAccessible::Name) : QString("<no interface>");
}

TEST_F(AccessibilityTest, KeysAreNamedByWhatTheyDoInScreenOrder)
{
  Box->ExtraButtons()->SetExtra2(" x2 ");
  Box->ExtraButtons()->SetExtra4("EUR");
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(WidgetOf(Popup));
  ASSERT_NE(Window, nullptr);
  QStringList Names;
  for (int I = 0; I < Window->childCount(); ++I) {
    QAccessibleInterface* Child = Window->child(I);
    ASSERT_NE(Child, nullptr);
    EXPECT_EQ(Child->role(), QAccessible::Button);
    Names << Child->text(QAccessible::Name);
  }
  const QStringList Expected{
    "7", "8", "9", "plus",
    "4", "5", "6", "minus", "percent", "x2",
    "1", "2", "3", "times", "clear",
    "0", "change sign", "decimal separator", "divided by", "equals", "EUR",
  };
  EXPECT_EQ(Names, Expected);
}

TEST_F(AccessibilityTest, TheKeypadIsNamedAfterItsBoxAndTheDropButtonIsNamed)
{
  EXPECT_EQ(NameOf(Box->DropButton()), "Calculator");
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  EXPECT_EQ(NameOf(Popup), "Calculator");
  PostMessageA(Popup->Handle(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitClosed());

  Box->SetHint("Net price");
  Popup = Open();
  ASSERT_NE(Popup, nullptr);
  EXPECT_EQ(NameOf(Popup), "Net price calculator");
  PostMessageA(Popup->Handle(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitClosed());

  // A label names the box, and so its keypad, before the hint does.
  auto* Label = new TLabel(Host);
  Label->SetParent(Host);
  Label->SetText("&Gross");
  Label->SetFocusControl(Box);
  Popup = Open();
  ASSERT_NE(Popup, nullptr);
  EXPECT_EQ(NameOf(Popup), "Gross calculator");
}

TEST_F(AccessibilityTest, TheBoxIsAnEditNamedByItsLabelElseByItsHint)
{
  Box->SetHint("Net price");
  QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(WidgetOf(Box));
  ASSERT_NE(Face, nullptr);
  EXPECT_EQ(Face->role(), QAccessible::EditableText);
  EXPECT_EQ(NameOf(Box), "Net price");

  auto* Label = new TLabel(Host);
  Label->SetParent(Host);
  Label->SetText("&Net && gross");
  Label->SetFocusControl(Box);
  EXPECT_EQ(NameOf(Box), "Net & gross");
  EXPECT_EQ(NameOf(Label), "Net & gross");
  Label->SetText("Total");
  EXPECT_EQ(NameOf(Box), "Total");
  EXPECT_EQ(NameOf(Label), "Total");

  // A label that goes away leaves the box its hint again.
  delete Label;
  EXPECT_EQ(NameOf(Box), "Net price");
  Label = new TLabel(Host);
  Label->SetParent(Host);
  Label->SetText("Gross");
  Label->SetFocusControl(Box);
  Label->SetFocusControl(nullptr);
  EXPECT_EQ(NameOf(Box), "Net price");
}

TEST_F(AccessibilityTest, ALabelForgetsADestroyedControl)
{
  auto* Label = new TLabel(Host);
  Label->SetParent(Host);
  Label->SetText("Amount");
  auto* Other = new TQuidlet(Host);
  Other->SetParent(Host);
  Label->SetFocusControl(Other);
  delete Other;
  EXPECT_EQ(Label->FocusControl(), nullptr);
  // The label still works after the control it named went away.
  Label->SetText("Total");
  EXPECT_EQ(NameOf(Label), "Total");
}

std::string DescriptionOf(TControl* Control)
{
  QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(WidgetOf(Control));
  return Face ? Face->text(QAccessible::Description).toStdString() : "<no interface>";
}

TEST_F(AccessibilityTest, TheDescriptionTellsTheDisplayAndThePendingOperation)
{
  // From the start: the text a box is made with reported no change.
  auto* Fresh = new TQuidlet(Host);
  Fresh->SetParent(Host);
  EXPECT_EQ(DescriptionOf(Fresh), "0");
  Box->SetText("12");
  EXPECT_EQ(DescriptionOf(Box), "12");
  struct Row {
    void (*Key)(TQuidlet*);
    const char* Expected;
  };
  const Row Rows[] = {{[](TQuidlet* B) { B->DoAdd(); }, "12, plus pending"},
                      {[](TQuidlet* B) { B->DoSubtract(); }, "12, minus pending"},
                      {[](TQuidlet* B) { B->DoMultiply(); }, "12, times pending"},
                      {[](TQuidlet* B) { B->DoDivide(); }, "12, divided by pending"}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Expected);
    Box->PendingOperation = opNone;
    Box->SetText("12");
    R.Key(Box);
    EXPECT_EQ(DescriptionOf(Box), R.Expected);
  }
  // Typing the right operand keeps the operation pending; equals ends it.
  Box->SetText("3");
  EXPECT_EQ(DescriptionOf(Box), "3, divided by pending");
  Box->DoEquals();
  EXPECT_EQ(DescriptionOf(Box), "4");
}

} // namespace
