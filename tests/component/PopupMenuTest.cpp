// SPDX-License-Identifier: MIT
// Popup menus: streamed with the form (binary and text) and referenced by
// the box's and the label's PopupMenu; shown by a right click, the Menu key
// and Shift+F10 instead of the edit's standard menu; items run their
// OnClick through the application's error handling; a destroyed menu is
// forgotten by the controls that named it.

#include <quidlet/Quidlet.h>

#include <quidlet/classlib/FormReader.h>
#include <quidlet/classlib/FormText.h>
#include <quidlet/classlib/FormWriter.h>
#include <quidlet/classlib/Menus.h>
#include <quidlet/classlib/Platform.h>
#include "classlib/qt/MenuPeer.h"
#include "support/QtTestSupport.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

using quidlet_test::WaitFor;

// The form class that MenuFormText names. Reading the text fills the pointer fields with the
// components of the same names and binds the events to the three handlers. Clicked and Popups only
// record what ran, so a test can compare both the order of the clicks and the number of openings.
class TMenuForm : public TForm {
  QUIDLET_OBJECT(TMenuForm, TForm)

public:
  explicit TMenuForm(TComponent* AOwner) : TForm(AOwner) {}
  TPopupMenu* PopupMenu1 = nullptr;
  TQuidlet* Quidlet1 = nullptr;
  TLabel* Label1 = nullptr;
  TMenuItem* CopyItem = nullptr;
  std::vector<String> Clicked;
  int Popups = 0;
  // Logs the sender's component name. The cast is unchecked, so this handler may only be bound to
  // events whose sender is a component, as the menu items are.
  void ItemClick(TObject* Sender) { Clicked.push_back(static_cast<TComponent*>(Sender)->Name()); }
  void BoomClick(TObject*) { throw Exception("Boom"); }
  void MenuPopup(TObject*) { ++Popups; }
};

// The reader finds fields and handlers by these strings, so they have to match the component names
// and the OnClick and OnPopup values in MenuFormText. Items without a field here, such as
// LeafItem, are reached through FindComponent instead.
QUIDLET_PUBLISHED(TMenuForm, B)
{
  B.Field("PopupMenu1", &TMenuForm::PopupMenu1);
  B.Field("Quidlet1", &TMenuForm::Quidlet1);
  B.Field("Label1", &TMenuForm::Label1);
  B.Field("CopyItem", &TMenuForm::CopyItem);
  B.Method("ItemClick", &TMenuForm::ItemClick);
  B.Method("BoomClick", &TMenuForm::BoomClick);
  B.Method("MenuPopup", &TMenuForm::MenuPopup);
}

namespace {

// Ctrl+C is 16451 ($4000 + 'C'), Shift+F11 is 8314 ($2000 + $7A).
const char* const MenuFormText = R"(object MenuForm: TMenuForm
  Left = 40
  Top = 40
  ClientHeight = 120
  ClientWidth = 260
  object Label1: TLabel
    Left = 8
    Top = 72
    Caption = 'Amount'
    PopupMenu = PopupMenu1
  end
  object Quidlet1: TQuidlet
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    PopupMenu = PopupMenu1
    TabOrder = 0
  end
  object PopupMenu1: TPopupMenu
    OnPopup = MenuPopup
    object CopyItem: TMenuItem
      Caption = '&Copy amount'
      ShortCut = 16451
      OnClick = ItemClick
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object RoundItem: TMenuItem
      Caption = '&Round'
      Checked = True
      OnClick = ItemClick
    end
    object MoreItem: TMenuItem
      Caption = '&More'
      OnClick = ItemClick
      object OffItem: TMenuItem
        Caption = '&Off'
        Enabled = False
        OnClick = ItemClick
      end
      object HiddenItem: TMenuItem
        Caption = 'Hidden'
        Visible = False
      end
      object DeepItem: TMenuItem
        Caption = '&Deep'
        object LeafItem: TMenuItem
          Caption = '&Leaf'
          OnClick = ItemClick
        end
      end
    end
    object BoomItem: TMenuItem
      Caption = '&Boom'
      ShortCut = 8314
      OnClick = BoomClick
    end
  end
end
)";

// What one menu item must look like after a read. An empty OnClick means that no handler is bound,
// and a ShortCut of 0 means that the item has none.
struct ItemRow {
  const char* Name;
  const char* Parent; // the menu for its top-level items
  const char* Caption;
  bool Checked, Enabled, Visible;
  int ShortCut;
  const char* OnClick;
};

// In stream order, which is each parent's item order.
const ItemRow Items[] = {
    {"CopyItem", "PopupMenu1", "&Copy amount", false, true, true, 16451, "ItemClick"},
    {"N1", "PopupMenu1", "-", false, true, true, 0, ""},
    {"RoundItem", "PopupMenu1", "&Round", true, true, true, 0, "ItemClick"},
    {"MoreItem", "PopupMenu1", "&More", false, true, true, 0, "ItemClick"},
    {"OffItem", "MoreItem", "&Off", false, false, true, 0, "ItemClick"},
    {"HiddenItem", "MoreItem", "Hidden", false, true, false, 0, ""},
    {"DeepItem", "MoreItem", "&Deep", false, true, true, 0, ""},
    {"LeafItem", "DeepItem", "&Leaf", false, true, true, 0, "ItemClick"},
    {"BoomItem", "PopupMenu1", "&Boom", false, true, true, 8314, "BoomClick"},
};

// The unique_ptr frees the half-read form if the reader throws. On success the caller takes
// ownership and has to delete the form.
TMenuForm* ReadMenuForm(const std::vector<uint8_t>& Bytes)
{
  auto Form = std::make_unique<TMenuForm>(nullptr);
  ReadComponentFromStream(Form.get(), Bytes);
  return Form.release();
}

// Checks a form read from MenuFormText against the Items table. It also clicks two items at the
// end, so Clicked holds "CopyItem" afterwards. A failed ASSERT leaves only this helper, not the
// calling test, which then goes on.
void ExpectMenuForm(TMenuForm* Form)
{
  ASSERT_NE(nullptr, Form->PopupMenu1);
  ASSERT_NE(nullptr, Form->Quidlet1);
  ASSERT_NE(nullptr, Form->Label1);
  EXPECT_EQ(Form->PopupMenu1, Form->Quidlet1->PopupMenu());
  EXPECT_EQ(Form->PopupMenu1, Form->Label1->PopupMenu());
  // The binding is compared by the handler's published name, which is also how it is written to a
  // stream.
  EXPECT_EQ("MenuPopup", GetMethodPropName(Form->PopupMenu1, *GetPropInfo(Form->PopupMenu1, "OnPopup")));
  std::map<String, int> Seen;
  for (const ItemRow& Row : Items) {
    SCOPED_TRACE(Row.Name);
    auto* Item = dynamic_cast<TMenuItem*>(Form->FindComponent(Row.Name));
    ASSERT_NE(nullptr, Item);
    // The form owns even the nested items, while Parent gives their place in the menu. That is why
    // FindComponent on the form finds an item at any depth.
    EXPECT_EQ(Form, Item->Owner());
    TMenuItem* Parent = Item->Parent();
    ASSERT_NE(nullptr, Parent);
    // A top-level item's parent is the menu's root item from Items(), not the menu component
    // itself, so it is compared by pointer and not by name.
    if (String(Row.Parent) == "PopupMenu1")
      EXPECT_EQ(Form->PopupMenu1->Items(), Parent);
    else
      EXPECT_EQ(Row.Parent, Parent->Name());
    // The map entry starts at 0 and the increment yields the old value, so each parent counts its
    // own children. MoreItem gets index 3 in PopupMenu1, and BoomItem, read after MoreItem's three
    // children and the leaf, still gets 4.
    EXPECT_EQ(Seen[Row.Parent]++, Parent->IndexOf(Item));
    EXPECT_EQ(Form->PopupMenu1, Item->GetParentMenu());
    EXPECT_EQ(Row.Caption, Item->Caption());
    EXPECT_EQ(Row.Checked, Item->Checked());
    EXPECT_EQ(Row.Enabled, Item->Enabled());
    EXPECT_EQ(Row.Visible, Item->Visible());
    EXPECT_EQ(Row.ShortCut, Item->ShortCut());
    EXPECT_EQ(Row.OnClick, GetMethodPropName(Item, *GetPropInfo(Item, "OnClick")));
  }
  // The loop above proves only that the listed items exist. Comparing the totals also catches
  // surplus ones: 5 for PopupMenu1, 3 for MoreItem and 1 for DeepItem.
  for (const auto& [Parent, Count] : Seen) {
    TMenuItem* P = Parent == "PopupMenu1" ? Form->PopupMenu1->Items()
                                          : static_cast<TMenuItem*>(Form->FindComponent(Parent));
    EXPECT_EQ(Count, P->Count()) << Parent;
  }
  // The events are bound to the form's methods: an enabled item runs its own.
  Form->Clicked.clear();
  Form->CopyItem->Click();
  // OffItem has ItemClick bound just as CopyItem does, so its absence from Clicked shows that
  // Click itself honours Enabled.
  static_cast<TMenuItem*>(Form->FindComponent("OffItem"))->Click();
  EXPECT_EQ(std::vector<String>{"CopyItem"}, Form->Clicked);
}

// Reads the text form, writes it, and reads the result back twice: once from the binary as it is
// and once after a detour through text. Both copies have to pass the same checks as the original.
TEST(PopupMenuStream, RoundTripsThroughBinaryAndTextForms)
{
  std::unique_ptr<TMenuForm> Original(ReadMenuForm(ObjectTextToBinary(MenuFormText)));
  ExpectMenuForm(Original.get());
  const std::vector<uint8_t> Written = WriteComponentToStream(Original.get());
  struct Case {
    const char* Name;
    std::vector<uint8_t> Bytes;
  } Cases[] = {
      {"binary", Written},
      {"text", ObjectTextToBinary(ObjectBinaryToText(Written))},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::unique_ptr<TMenuForm> Copy(ReadMenuForm(C.Bytes));
    ExpectMenuForm(Copy.get());
    // A second write must give the same text as the first. This also covers properties that the
    // Items table does not list, and comparing text instead of bytes makes a failure readable.
    EXPECT_EQ(ObjectBinaryToText(Written), ObjectBinaryToText(WriteComponentToStream(Copy.get())));
  }
  // The menu is written once, at the form's level, after the controls, and
  // the references to it by name.
  const String Text = ObjectBinaryToText(Written);
  // The search string begins with the end of the control before it, and the two-space indent puts
  // the menu directly under the form. Together they fix both its position and its level.
  EXPECT_NE(String::npos, Text.find("  end\n  object PopupMenu1: TPopupMenu\n    OnPopup = MenuPopup\n"));
  // Eight spaces are four levels at two spaces each: PopupMenu1 at 2, MoreItem at 4, DeepItem at 6
  // and LeafItem at 8.
  EXPECT_NE(String::npos, Text.find("        object LeafItem: TMenuItem\n"));
  size_t References = 0;
  // Stepping one character past each match keeps find from returning the same one again. The two
  // hits expected are the label's and the box's property lines.
  for (size_t At = 0; (At = Text.find("    PopupMenu = PopupMenu1\n", At)) != String::npos; ++At) ++References;
  EXPECT_EQ(2u, References);
}

// Each body breaks a different rule: an item under a parent that cannot hold it, a reference to a
// component of the wrong class, and a reference to a name that does not exist.
TEST(PopupMenuStream, BadMenusFailWithAClearErrorAndLeaveNothingBehind)
{
  struct Case {
    const char* Body;
    const char* Message;
  } Cases[] = {
      {"  object Label1: TLabel\n    object Stray: TMenuItem\n    end\n  end\n",
       "A menu item belongs in a menu or a menu item, not in a TLabel"},
      {"  object Label1: TLabel\n    PopupMenu = Label1\n  end\n", "Cannot assign a TLabel to a TPopupMenu"},
      {"  object Label1: TLabel\n    PopupMenu = Nowhere\n  end\n", "Component Nowhere not found"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Body);
    const String Text = String("object MenuForm: TMenuForm\n") + C.Body + "end\n";
    // A new form for each case, so the component count below comes from this read alone.
    TMenuForm Form(nullptr);
    try {
      ReadComponentFromStream(&Form, ObjectTextToBinary(Text));
      ADD_FAILURE() << "read without an error";
    } catch (const EReadError& E) {
      // The expected words only have to occur in the message, so text that the reader puts around
      // them does not matter.
      EXPECT_NE(String::npos, E.Message().find(C.Message)) << E.Message();
    }
    // Label1 is declared ahead of the faulty part in each body. No components and a null field
    // therefore mean that a failed read takes back what it had already created and bound.
    EXPECT_EQ(0, Form.ComponentCount());
    EXPECT_EQ(nullptr, Form.Label1);
  }
}

TEST(PopupMenuStream, ShortCutPacksKeyAndShiftState)
{
  EXPECT_EQ(16451, ShortCut('C', {ssCtrl}));
  EXPECT_EQ(8314, ShortCut(VK_F11, {ssShift}));
  EXPECT_EQ(scShift | scCtrl | scAlt | VK_DELETE, ShortCut(VK_DELETE, {ssShift, ssCtrl, ssAlt}));
  // A key code has to fit in one byte. 0x1FF does not, and the result is no shortcut at all, not
  // Ctrl with a truncated key.
  EXPECT_EQ(scNone, ShortCut(0x1FF, {ssCtrl}));
  // Both outputs start out empty, so the values checked below can only come from ShortCutToKey.
  Word Key = 0;
  TShiftState Shift;
  ShortCutToKey(scCtrl | scAlt | 'S', Key, Shift);
  EXPECT_EQ('S', Key);
  // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
  // two macro arguments.
  EXPECT_EQ((TShiftState{ssCtrl, ssAlt}), Shift);
}

TEST(PopupMenuStream, StripHotkeyReadsTheCaptionAsShown)
{
  // A single ampersand marks the accelerator and disappears, while a doubled one stands for a
  // literal ampersand. "Fish && &chips" has both and becomes "Fish & chips". One at the very end
  // marks no letter and is dropped.
  const std::pair<const char*, const char*> Cases[] = {
      {"&Copy", "Copy"}, {"Save &as", "Save as"}, {"Fish && &chips", "Fish & chips"}, {"Ends&", "Ends"}, {"", ""}};
  for (const auto& [Caption, Shown] : Cases) EXPECT_EQ(Shown, StripHotkey(Caption)) << Caption;
}

// The form above, shown, with the box focused.
class PopupMenuFixture : public ::testing::Test {
protected:
  // If the wait at the end fails, GoogleTest skips the test body but still calls TearDown.
  void SetUp() override
  {
    // A fixed text height keeps the layout, and with it the click positions, independent of the
    // fonts installed on the machine.
    OverrideFontTextHeight([](const TFont&) { return 13; });
    Form = ReadMenuForm(ObjectTextToBinary(MenuFormText));
    Form->Show();
    // Activation and focus arrive through the event loop, so they are waited for. The keyboard
    // cases need the box to be focused.
    ASSERT_TRUE(WaitFor([&] { return Form->Active() && Form->Quidlet1->Focused(); }));
  }

  void TearDown() override
  {
    // A test that stops at a failed assertion can leave its menu open. It is closed while the form
    // and its menu still exist.
    if (QWidget* Popup = QApplication::activePopupWidget()) Popup->close();
    delete Form;
    // Runs what the deletion left in the event queue, so that it does not spill into the next
    // test.
    quidlet_test::ProcessEvents();
  }

  // Null when no popup is open and also when the open popup is not a QMenu.
  static QMenu* ShownMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
  // The Qt menu behind PopupMenu1, or null once the menu or its peer is gone. Comparing it with
  // ShownMenu tells the form's own menu from another one, such as the edit's.
  QMenu* OwnMenu() const { return Form->PopupMenu1 && Form->PopupMenu1->Peer() ? static_cast<MenuPeer*>(Form->PopupMenu1->Peer())->menu() : nullptr; }

  // A menu's entries as a user reads them: text, [x] when checked, [off]
  // when disabled, > for a submenu, - for a separator.
  static std::vector<QString> Entries(QMenu* Menu)
  {
    std::vector<QString> Result;
    for (QAction* A : Menu->actions()) {
      if (!A->isVisible()) continue;
      if (A->isSeparator()) {
        Result.push_back("-");
        continue;
      }
      // The text keeps its accelerator ampersands and has the shortcut after a tab, as in "&Copy
      // amount\tCtrl+C". The marks are added in a fixed order, [x], [off], >, and expected lists
      // have to follow it.
      QString S = A->text();
      if (A->isChecked()) S += " [x]";
      if (!A->isEnabled()) S += " [off]";
      if (A->menu()) S += " >";
      Result.push_back(S);
    }
    return Result;
  }

  // Entries of the menu that Act shows, for menus that run their own loop
  // (the edit's standard menu): read, then closed, from inside that loop.
  static std::vector<QString> EntriesOfModalMenu(const std::function<void()>& Act)
  {
    // Act does not return while the menu's own loop runs, so the reading is done by a timer that
    // fires inside that loop. Closing the menu ends the loop and lets Act return. If no menu comes
    // up during Act, the result is empty, which callers have to check.
    std::vector<QString> Seen;
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
      // A tick that comes before the menu is up does nothing, and the next one tries again. The
      // entries are copied as strings before the close, so they don't depend on the menu
      // afterwards.
      if (QMenu* Menu = ShownMenu()) {
        Seen = Entries(Menu);
        Menu->close();
        Poll.stop();
      }
    });
    Poll.start(5);
    Act();
    return Seen;
  }

  TMenuForm* Form = nullptr;
};

TEST_F(PopupMenuFixture, RightClickMenuKeyAndShiftF10ShowTheAssignedMenu)
{
  TQuidlet* Box = Form->Quidlet1;
  TControl* Button = Box->DropButton();
  const std::vector<QString> Expected = {"&Copy amount\tCtrl+C", "-", "&Round [x]", "&More >", "&Boom\tShift+F11"};
  // Component is the control that PopupComponent has to name, which need not be the one clicked.
  // For the drop button it is the box, although the position is still taken from the button.
  struct Case {
    const char* Name;
    std::function<void()> Act;
    TControl* Component;
    TPoint At; // screen position of the menu
  } Cases[] = {
      {"right click on the box", [&] { quidlet_test::MouseClick(Box, {5, 6}, Qt::RightButton); }, Box,
       Box->ClientToScreen({5, 6})},
      {"right click on the label", [&] { quidlet_test::MouseClick(Form->Label1, {3, 4}, Qt::RightButton); },
       Form->Label1, Form->Label1->ClientToScreen({3, 4})},
      // The drop button has no menu of its own: its parent's shows.
      {"right click on the drop button", [&] { quidlet_test::MouseClick(Button, {4, 4}, Qt::RightButton); }, Box,
       Button->ClientToScreen({4, 4})},
      {"Menu key", [&] { quidlet_test::KeyClick(Box, Qt::Key_Menu); }, Box, Box->ClientToScreen({0, 0})},
      {"Shift+F10", [&] { quidlet_test::KeyClick(Box, Qt::Key_F10, Qt::ShiftModifier); }, Box,
       Box->ClientToScreen({0, 0})},
  };
  int Popups = 0;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    C.Act();
    QMenu* Menu = ShownMenu();
    ASSERT_NE(nullptr, Menu);
    // No wait comes between the action and this check: the assigned menu has to be open when the
    // action returns, unlike the edit's menu, which blocks in its own loop.
    EXPECT_EQ(OwnMenu(), Menu);
    EXPECT_EQ(Expected, Entries(Menu));
    EXPECT_EQ(QPoint(C.At.X, C.At.Y), Menu->pos());
    EXPECT_EQ(C.Component, Form->PopupMenu1->PopupComponent());
    // Popups counts over all the cases, so each opening must fire OnPopup exactly once. A second
    // call for one opening would already fail in that case.
    EXPECT_EQ(++Popups, Form->Popups);
    Menu->close();
    EXPECT_EQ(nullptr, ShownMenu());
  }
  EXPECT_TRUE(Form->Clicked.empty());
  EXPECT_TRUE(quidlet_test::ShownErrors().empty());
}

TEST_F(PopupMenuFixture, WithoutPopupMenuTheBoxKeepsTheEditsStandardMenu)
{
  TQuidlet* Box = Form->Quidlet1;
  // Only the reference goes. PopupMenu1 still lives on the form, so the zero count of OnPopup
  // calls below shows that it was not opened by another route.
  Box->SetPopupMenu(nullptr);
  for (const auto& Act : std::vector<std::function<void()>>{
           [&] { quidlet_test::MouseClick(Box, {5, 6}, Qt::RightButton); },
           [&] { quidlet_test::KeyClick(Box, Qt::Key_F10, Qt::ShiftModifier); }}) {
    const std::vector<QString> Seen = EntriesOfModalMenu(Act);
    ASSERT_FALSE(Seen.empty());
    // Select All closes Qt's standard line edit menu and occurs nowhere in the form's menu, so it
    // tells which of the two was shown.
    EXPECT_EQ("Select &All", Seen.back());
    EXPECT_EQ(0, Form->Popups);
  }
}

TEST_F(PopupMenuFixture, OnKeyDownCanTakeTheMenuKey)
{
  // Setting Key to 0 marks the key as handled. The box still has its menu assigned, so the handler
  // alone is what keeps it from opening.
  Form->Quidlet1->OnKeyDown = [](TObject*, Word& Key, TShiftState) {
    if (Key == VK_APPS) Key = 0;
  };
  quidlet_test::KeyClick(Form->Quidlet1, Qt::Key_Menu);
  EXPECT_EQ(nullptr, ShownMenu());
  EXPECT_EQ(0, Form->Popups);
}

TEST_F(PopupMenuFixture, ItemsRunTheirOnClickAndErrorsReachTheApplication)
{
  TQuidlet* Box = Form->Quidlet1;
  // Opens the menu anew for each part of the test, since choosing an item closes it. It yields
  // null if nothing came up.
  auto Open = [&] {
    quidlet_test::MouseClick(Box, {5, 6}, Qt::RightButton);
    return ShownMenu();
  };
  // Accelerators chosen on the open menu, as a user types them.
  QMenu* Menu = Open();
  ASSERT_NE(nullptr, Menu);
  QTest::keyClick(Menu, Qt::Key_C);
  EXPECT_TRUE(WaitFor([&] { return !Form->Clicked.empty(); }));
  EXPECT_EQ(std::vector<String>{"CopyItem"}, Form->Clicked);
  EXPECT_EQ(nullptr, ShownMenu());

  // A submenu is built when it opens, after its item's OnClick.
  Form->Clicked.clear();
  Menu = Open();
  ASSERT_NE(nullptr, Menu);
  QTest::keyClick(Menu, Qt::Key_M);
  // An open submenu becomes the active popup in place of its parent, so a popup that differs from
  // the parent is the sign that it is up.
  ASSERT_TRUE(WaitFor([&] { return ShownMenu() && ShownMenu() != Menu; }));
  QMenu* More = ShownMenu();
  // HiddenItem is missing because Entries skips invisible actions. OffItem stays listed, marked as
  // disabled.
  EXPECT_EQ((std::vector<QString>{"&Off [off]", "&Deep >"}), Entries(More));
  EXPECT_EQ(std::vector<String>{"MoreItem"}, Form->Clicked);
  QTest::keyClick(More, Qt::Key_O); // disabled: nothing happens
  QTest::keyClick(More, Qt::Key_D);
  ASSERT_TRUE(WaitFor([&] { return ShownMenu() && ShownMenu() != More; }));
  QMenu* Deep = ShownMenu();
  EXPECT_EQ(std::vector<QString>{"&Leaf"}, Entries(Deep));
  // The leaf is chosen with the mouse to cover that path too. The pointer is moved onto the entry
  // before the click, as a real mouse would be.
  const QRect Leaf = Deep->actionGeometry(Deep->actions().front());
  QTest::mouseMove(Deep, Leaf.center());
  QTest::mouseClick(Deep, Qt::LeftButton, {}, Leaf.center());
  EXPECT_TRUE(WaitFor([&] { return Form->Clicked.size() == 2; }));
  // DeepItem was opened in between but has no OnClick, so it leaves no trace. OffItem has one, and
  // its absence shows that the O key ran nothing.
  EXPECT_EQ((std::vector<String>{"MoreItem", "LeafItem"}), Form->Clicked);
  EXPECT_EQ(nullptr, ShownMenu());

  // An exception in a handler is reported, and the program goes on.
  Menu = Open();
  ASSERT_NE(nullptr, Menu);
  QTest::keyClick(Menu, Qt::Key_B);
  EXPECT_TRUE(WaitFor([&] { return !quidlet_test::ShownErrors().empty(); }));
  // The handler throws "Boom", and the error shown carries a full stop. Taking the list also
  // empties it, so no error is left over.
  EXPECT_EQ(std::vector<String>{"Boom."}, quidlet_test::TakeShownErrors());
  Menu = Open();
  ASSERT_NE(nullptr, Menu);
  Menu->close();
}

TEST_F(PopupMenuFixture, DestroyingTheMenuClearsTheReferences)
{
  TQuidlet* Box = Form->Quidlet1;
  // Shown, then destroyed from its own item's handler.
  Form->CopyItem->OnClick = [&](TObject*) { delete Form->PopupMenu1; };
  quidlet_test::MouseClick(Box, {5, 6}, Qt::RightButton);
  // QPointer turns null when the QMenu is destroyed, so the check below can ask whether it is gone
  // without touching freed memory.
  QPointer<QMenu> Menu = ShownMenu();
  ASSERT_NE(nullptr, Menu.data());
  QTest::keyClick(Menu, Qt::Key_C);
  quidlet_test::ProcessEvents();
  EXPECT_EQ(nullptr, Form->PopupMenu1);
  EXPECT_EQ(nullptr, Form->CopyItem);
  // The form owns the items, yet they go with the menu, down to the leaf three levels deep. The
  // published fields are cleared along with them.
  EXPECT_EQ(nullptr, Form->FindComponent("LeafItem"));
  EXPECT_EQ(nullptr, Box->PopupMenu());
  EXPECT_EQ(nullptr, Form->Label1->PopupMenu());
  EXPECT_TRUE(Menu.isNull());

  // A menu of no form (so no owner tells the controls) destroyed while shown.
  auto Loose = std::make_unique<TPopupMenu>(nullptr);
  auto* Item = new TMenuItem(Loose.get());
  Item->SetCaption("Loose");
  Loose->Items()->Add(Item);
  Box->SetPopupMenu(Loose.get());
  Form->Label1->SetPopupMenu(Loose.get());
  quidlet_test::MouseClick(Form->Label1, {3, 4}, Qt::RightButton);
  ASSERT_NE(nullptr, ShownMenu());
  EXPECT_EQ(std::vector<QString>{"Loose"}, Entries(ShownMenu()));
  // The menu is destroyed while open. The popup must be gone and both references cleared at once,
  // since no events are processed before the checks.
  Loose.reset();
  EXPECT_EQ(nullptr, ShownMenu());
  EXPECT_EQ(nullptr, Box->PopupMenu());
  EXPECT_EQ(nullptr, Form->Label1->PopupMenu());

  // Without a menu a right click on the label shows nothing.
  quidlet_test::MouseClick(Form->Label1, {3, 4}, Qt::RightButton);
  EXPECT_EQ(nullptr, ShownMenu());
}

TEST_F(PopupMenuFixture, TheMenuForgetsAControlThatGoes)
{
  quidlet_test::MouseClick(Form->Label1, {3, 4}, Qt::RightButton);
  ASSERT_NE(nullptr, ShownMenu());
  EXPECT_EQ(Form->Label1, Form->PopupMenu1->PopupComponent());
  // The label goes while the menu that it opened is still up. PopupComponent must not keep
  // pointing at it.
  delete Form->Label1;
  EXPECT_EQ(nullptr, Form->PopupMenu1->PopupComponent());
  // Still a working menu for the box.
  ShownMenu()->close();
  quidlet_test::KeyClick(Form->Quidlet1, Qt::Key_Menu);
  EXPECT_EQ(OwnMenu(), ShownMenu());
}

} // namespace
