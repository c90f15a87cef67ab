// SPDX-License-Identifier: MIT
// Placing the keypad on a desktop of two screens (the program runs with the
// offscreen platform configured by TwoScreens.json): the flip follows the
// screen that holds the box, not the primary screen.

#include "PopupFixture.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

using ScreensTest = PopupFixture;

TEST_F(ScreensTest, TheKeypadFlipsByTheScreenThatHoldsTheBox)
{
  ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run with QT_QPA_PLATFORM=offscreen:configfile=TwoScreens.json";
  struct TCase {
    const char* Name;
    int HostLeft;
    int ClientTop;
    int Top; // popup height 108, box height 21
  };
  const TCase Cases[] = {
    {"primary, low", 40, 700, 592},
    {"primary, room below", 40, 300, 321},
    {"second, room below", 1100, 450, 471},
    // Far from the primary screen's bottom, at the second one's.
    {"second, low", 1100, 650, 542},
    // No room above on the second screen, though the primary has it.
    {"second, no room either way", 1100, 560, 581},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Host->SetLeft(C.HostLeft);
    Box->CalculatorLook()->SetButtonHeight(24);
    PlaceBoxClientTop(C.ClientTop);
    const TPoint P = Box->ClientToScreen(Point(0, 0));
    ASSERT_EQ(P.Y, C.ClientTop);
    TTabForm* Popup = Open();
    ASSERT_NE(Popup, nullptr);
    ASSERT_EQ(Popup->Height(), 108);
    EXPECT_EQ(Popup->Top(), C.Top);
    EXPECT_EQ(Popup->Left(), P.X);
    EXPECT_EQ(WidgetOf(Popup)->pos(), QPoint(P.X, C.Top));
    PostMessageA(Popup->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitClosed());
  }
}

} // namespace
