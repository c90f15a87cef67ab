// SPDX-License-Identifier: MIT
// Opening the popup from the drop button and F4, placing it, and closing it
// on loss of activation and on the closing keys.

#include "PopupFixture.h"

#include <quidlet/winapi/WinApi.h>

namespace {

using OpenCloseTest = PopupFixture;

TEST_F(OpenCloseTest, PlacedBelowUnlessOnlyAboveFits)
{
  struct Case {
    int ScreenHeight;
    int ClientTop;
    int ButtonHeight; // popup height = 4 * ButtonHeight + 12
    int Top;
  };
  const Case Cases[] = {
      {768, 300, 24, 321}, // room below
      {768, 700, 24, 592}, // above
      {768, 660, 24, 552}, // 660 + 108 reaches the screen height: above
      {768, 659, 24, 680}, // fits by the client top: below, past the bottom by the box height
      {150, 100, 22, 121}, // room on neither side: below
      {150, 101, 22, 1},   // just room above
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "screen " << C.ScreenHeight << ", client top " << C.ClientTop);
    OverrideScreenHeight(C.ScreenHeight);
    Box->CalculatorLook()->SetButtonHeight(C.ButtonHeight);
    PlaceBoxClientTop(C.ClientTop);
    const TPoint P = Box->ClientToScreen(Point(0, 0));
    ASSERT_EQ(P.Y, C.ClientTop);
    ASSERT_EQ(Box->Height(), 21);
    TTabForm* Popup = Open();
    ASSERT_NE(Popup, nullptr);
    EXPECT_EQ(Popup->Height(), 4 * C.ButtonHeight + 12);
    EXPECT_EQ(Popup->Top(), C.Top);
    EXPECT_EQ(Popup->Left(), P.X);
    EXPECT_EQ(WidgetOf(Popup)->pos(), QPoint(P.X, C.Top));
    PostMessageA(Popup->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitClosed());
  }
}

TEST_F(OpenCloseTest, PopupTakesItsSettingsFromTheControl)
{
  TCalculatorLook* Look = Box->CalculatorLook();
  Look->SetButtonWidth(31);
  Look->SetButtonHeight(17);
  Look->SetButtonColor(clNavy);
  Look->SetColor(clSilver);
  Box->ExtraButtons()->SetExtra2("A");
  Box->ExtraButtons()->SetExtra4("B");
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  EXPECT_EQ(Popup->Owner(), Box);
  EXPECT_EQ(Popup->BorderStyle(), bsNone);
  EXPECT_TRUE(Popup->Visible());
  EXPECT_EQ(Popup->ButtonWidth(), 31);
  EXPECT_EQ(Popup->ButtonHeight(), 17);
  EXPECT_EQ(Popup->ButtonColor(), clNavy);
  EXPECT_EQ(Popup->Color(), clSilver);
  EXPECT_FALSE(Popup->ExtraRowPresent(1));
  EXPECT_TRUE(Popup->ExtraRowPresent(2));
  EXPECT_FALSE(Popup->ExtraRowPresent(3));
  EXPECT_TRUE(Popup->ExtraRowPresent(4));
  EXPECT_TRUE(bool(Popup->OnDeactivate));
  EXPECT_TRUE(bool(Popup->OnKeyPress));
  EXPECT_TRUE(bool(Popup->OnKeyDown));
}

TEST_F(OpenCloseTest, DeactivationOverTheStripSuppressesTheNextOpening)
{
  const int CW = Box->ClientWidth();
  const int CH = Box->ClientHeight();
  struct Case {
    int X, Y;
    bool InStrip;
  };
  const Case Cases[] = {
      {CW - 16, 0, true},  {CW - 16, CH - 1, true}, {CW - 1, CH - 1, true}, {CW - 17, 0, false},
      {CW, 0, false},      {CW - 8, -1, false},     {CW - 8, CH, false},    {0, 0, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "client " << C.X << "," << C.Y);
    TTabForm* Popup = Open();
    ASSERT_NE(Popup, nullptr);
    OverrideCursorPos(Box->ClientToScreen(Point(C.X, C.Y)));
    Box->CalculatorDeactivate(Popup);
    EXPECT_EQ(Box->SuppressReopen(), C.InStrip);
    // The request is posted: the popup is still there until the loop runs.
    EXPECT_EQ(Box->Popup(), Popup);
    EXPECT_TRUE(WaitClosed());
  }
}

TEST_F(OpenCloseTest, DropButtonOpensThenClosesWithoutReopening)
{
  std::vector<TObject*> Senders;
  std::vector<bool> ShownAtClick;
  Box->OnClickBtn = [&](TObject* Sender) {
    Senders.push_back(Sender);
    ShownAtClick.push_back(Box->Popup() && Box->Popup()->Visible());
  };

  ClickDropButton();
  TTabForm* First = Box->Popup();
  ASSERT_NE(First, nullptr);
  EXPECT_TRUE(WaitFor([First] { return First->Active(); }));
  EXPECT_FALSE(Box->SuppressReopen());
  DestroyCounter Destroyed;
  Destroyed.Watch(First);

  // The press takes the activation from the popup, over the drop button.
  PressDropButton();
  EXPECT_TRUE(WaitClosed());
  EXPECT_TRUE(Box->SuppressReopen());
  ReleaseDropButton();
  Settle();
  EXPECT_EQ(Box->Popup(), nullptr);
  EXPECT_FALSE(Box->SuppressReopen());
  EXPECT_EQ(Destroyed.Count, 1);

  // And the next click opens a new one.
  ClickDropButton();
  EXPECT_NE(Box->Popup(), nullptr);

  ASSERT_EQ(Senders.size(), 3u);
  for (TObject* Sender : Senders) EXPECT_EQ(Sender, Box->DropButton());
  EXPECT_EQ(ShownAtClick, (std::vector<bool>{true, false, true}));
}

TEST_F(OpenCloseTest, PressElsewhereClosesAndAllowsOpening)
{
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  quidlet_test::MousePress(Host, Point(250, 150));
  EXPECT_TRUE(WaitClosed());
  quidlet_test::MouseRelease(Host, Point(250, 150));
  EXPECT_FALSE(Box->SuppressReopen());
  ClickDropButton();
  EXPECT_NE(Box->Popup(), nullptr);
}

// Only the click whose press closed the keypad skips the opening: a keypad
// closed by a key while the pointer rests on the drop button, or a press on
// it released elsewhere, leaves no dead click behind.
TEST_F(OpenCloseTest, NoDeadClickAfterAKeyCloseOrAReleaseElsewhere)
{
  int Clicks = 0;
  Box->OnClickBtn = [&](TObject*) { ++Clicks; };
  const TPoint OverButton = Box->ClientToScreen(Point(Box->ClientWidth() - 5, 5));
  for (Qt::Key Key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_F4}) {
    SCOPED_TRACE(QKeySequence(Key).toString().toStdString());
    TTabForm* Popup = Open();
    ASSERT_NE(Popup, nullptr);
    OverrideCursorPos(OverButton);
    PressInPopup(Popup, Key);
    ASSERT_TRUE(WaitClosed());
    ClearCursorPosOverride();
    ClickDropButton();
    ASSERT_NE(Box->Popup(), nullptr) << "the click after the close opens the keypad";
    PressInPopup(Box->Popup(), Qt::Key_Escape);
    ASSERT_TRUE(WaitClosed());
  }

  // Pressed on the drop button, released off it: no click, and no dead one after.
  ASSERT_NE(Open(), nullptr);
  PressDropButton();
  EXPECT_TRUE(WaitClosed());
  quidlet_test::MouseRelease(Box->DropButton(), Point(-30, 40));
  Settle();
  const int Before = Clicks;
  ClickDropButton();
  EXPECT_NE(Box->Popup(), nullptr);
  EXPECT_EQ(Clicks, Before + 1);
}

TEST_F(OpenCloseTest, HostCanSwallowF4)
{
  Box->OnKeyDown = [](TObject*, Word& Key, TShiftState) {
    if (Key == VK_F4) Key = 0;
  };
  Box->SetFocus();
  quidlet_test::KeyClick(Box, Qt::Key_F4);
  Settle();
  EXPECT_EQ(Box->Popup(), nullptr);
}

TEST_F(OpenCloseTest, EnterComputesThenCloses)
{
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  DestroyCounter Destroyed;
  Destroyed.Watch(Popup);
  TypeInPopup(Popup, "5+3");
  EXPECT_EQ(Box->Text(), "3");
  PressInPopup(Popup, Qt::Key_Return);
  EXPECT_EQ(Box->Text(), "8");
  // The close request and the deactivation it causes: destroyed once.
  EXPECT_TRUE(WaitClosed());
  Settle();
  EXPECT_EQ(Destroyed.Count, 1);
  EXPECT_TRUE(quidlet_test::ShownErrors().empty());
}

TEST_F(OpenCloseTest, EscClosesWithoutChange)
{
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  TypeInPopup(Popup, "7*");
  PressInPopup(Popup, Qt::Key_Escape);
  EXPECT_TRUE(WaitClosed());
  EXPECT_EQ(Box->Text(), "7");
}

TEST_F(OpenCloseTest, TabAndArrowsReachThePopupKeyDown)
{
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  TypeInPopup(Popup, "42");
  std::vector<Word> Keys;
  TKeyEvent Rules = Popup->OnKeyDown;
  Popup->OnKeyDown = [&Keys, Rules](TObject* Sender, Word& Key, TShiftState Shift) {
    Keys.push_back(Key);
    Rules(Sender, Key, Shift);
  };
  for (Qt::Key Arrow : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) PressInPopup(Popup, Arrow);
  Settle();
  EXPECT_EQ(Keys, (std::vector<Word>{VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}));
  // The arrows do nothing: the popup stays open and active, the display unchanged.
  EXPECT_EQ(Box->Popup(), Popup);
  EXPECT_TRUE(Popup->Active());
  EXPECT_EQ(Box->Text(), "42");

  PressInPopup(Popup, Qt::Key_Tab);
  EXPECT_EQ(Keys.back(), VK_TAB);
  EXPECT_TRUE(WaitClosed());
  EXPECT_EQ(Box->Text(), "42");
}

TEST_F(OpenCloseTest, KeypadClicksChangeTheBox)
{
  Box->ExtraButtons()->SetExtra1("SQR");
  Box->OnExtraButtonClick = [](TObject*, int Index, Extended& Value) {
    if (Index == 1) Value = Value * Value;
  };
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  for (int Tag : {7, 10, 2, 17}) ClickKey(Popup, Tag); // 7 + 2 =
  EXPECT_EQ(Box->Text(), "9");
  ClickKey(Popup, 19);
  EXPECT_EQ(Box->Text(), "81");
  ClickKey(Popup, 14);
  EXPECT_EQ(Box->Text(), "-81");
  // Clicks do not close the popup.
  Settle();
  EXPECT_EQ(Box->Popup(), Popup);
}

TEST_F(OpenCloseTest, EachOpeningMakesANewPopup)
{
  TTabForm* First = Open();
  ASSERT_NE(First, nullptr);
  DestroyCounter Destroyed;
  Destroyed.Watch(First);
  PressInPopup(First, Qt::Key_Escape);
  ASSERT_TRUE(WaitClosed());
  EXPECT_EQ(Destroyed.Count, 1);
  EXPECT_EQ(Box->ComponentCount(), 1); // the drop button only
  TTabForm* Second = Open();
  ASSERT_NE(Second, nullptr);
  EXPECT_EQ(KeyCount(Second), 19);
}

// The control goes while its popup is open, or while a close is on its way.
TEST_F(OpenCloseTest, DestroyingTheControlFreesItsPopup)
{
  enum Stage { Open_, ClosePosted, Closed, Deactivated };
  for (Stage S : {Open_, ClosePosted, Closed, Deactivated}) {
    SCOPED_TRACE(testing::Message() << "stage " << int(S));
    if (!Box) {
      Box = new TQuidlet(Host);
      Box->SetParent(Host);
      Box->SetBounds(10, 10, 121, 21);
      Settle();
    }
    TTabForm* Popup = Open();
    ASSERT_NE(Popup, nullptr);
    DestroyCounter Destroyed;
    Destroyed.Watch(Popup);
    const HWND Handle = Popup->Handle();
    if (S == ClosePosted) PostMessageA(Handle, WM_CLOSE, 0, 0);
    if (S == Closed) Popup->Perform(WM_CLOSE);
    if (S == Deactivated) Box->CalculatorDeactivate(Popup);
    delete Box;
    Box = nullptr;
    EXPECT_EQ(Destroyed.Count, 1);
    EXPECT_EQ(FindControl(Handle), nullptr);
    // Whatever was posted or is still to come from the window system finds nothing.
    PostMessageA(Handle, WM_CLOSE, 0, 0);
    Settle();
    EXPECT_EQ(Destroyed.Count, 1);
    EXPECT_TRUE(quidlet_test::ShownErrors().empty());
  }
}

} // namespace
