// SPDX-License-Identifier: MIT
// OnDropDown and OnCloseUp: raised once per opening and once per closing,
// whatever opens or closes the keypad.

#include "PopupFixture.h"

#include <quidlet/classlib/FormReader.h>

#include <string>

namespace {

// Writes both events into one string, so a single comparison checks their number and their order.
// The handlers also check the sender and that DroppedDown has already changed by the time each
// event is raised.
class DropDownEventsTest : public PopupFixture {
protected:
  void SetUp() override
  {
    // The base class goes first, because the handlers are assigned to the box right after it.
    PopupFixture::SetUp();
    Box->OnDropDown = [this](TObject* Sender) {
      Log += "down ";
      EXPECT_EQ(Sender, Box);
      EXPECT_TRUE(Box->DroppedDown());
    };
    Box->OnCloseUp = [this](TObject* Sender) {
      Log += "up ";
      EXPECT_EQ(Sender, Box);
      EXPECT_FALSE(Box->DroppedDown());
    };
  }

  std::string Log;
};

TEST_F(DropDownEventsTest, EachWayOfClosingRaisesBothOnce)
{
  struct Case {
    const char* Name;
    // Receives the open popup; the two ways that act from outside the keypad ignore it.
    std::function<void(TTabForm*)> Close;
  };
  const Case Cases[] = {
      {"Esc", [this](TTabForm* P) { PressInPopup(P, Qt::Key_Escape); }},
      {"Enter", [this](TTabForm* P) { PressInPopup(P, Qt::Key_Return); }},
      {"F4", [this](TTabForm* P) { PressInPopup(P, Qt::Key_F4); }},
      {"Tab", [this](TTabForm* P) { PressInPopup(P, Qt::Key_Tab); }},
      {"drop button", [this](TTabForm*) { ClickDropButton(); }},
      {"click outside", [this](TTabForm*) { quidlet_test::MouseClick(Host, Point(250, 150)); }},
      {"posted close", [](TTabForm* P) { PostMessageA(P->Handle(), WM_CLOSE, 0, 0); }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Without this the events of the previous case would still stand in the log.
    Log.clear();
    TTabForm* Popup = Open();
    ASSERT_NE(Popup, nullptr);
    EXPECT_EQ(Log, "down ");
    C.Close(Popup);
    ASSERT_TRUE(WaitClosed());
    // Lets pending events run after the close, so that a second, late event would show up in the
    // log.
    Settle();
    EXPECT_EQ(Log, "down up ");
    EXPECT_FALSE(Box->DroppedDown());
  }
}

TEST_F(DropDownEventsTest, TheDropButtonOpensAndClosesWithOneEventEach)
{
  ClickDropButton();
  ASSERT_NE(Box->Popup(), nullptr);
  EXPECT_EQ(Log, "down ");
  // Closed when the drop button is pressed; the click does not open it again.
  ClickDropButton();
  ASSERT_TRUE(WaitClosed());
  Settle();
  EXPECT_EQ(Log, "down up ");
  ClickDropButton();
  EXPECT_EQ(Log, "down up down ");
  PressInPopup(Box->Popup(), Qt::Key_Escape);
  ASSERT_TRUE(WaitClosed());
  EXPECT_EQ(Log, "down up down up ");
}

TEST_F(DropDownEventsTest, CloseUpComesWhenTheKeypadIsHiddenBeforeItIsFreed)
{
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  int Calls = 0;
  bool HiddenAtCloseUp = false, StillThere = false;
  // Replaces the handler from SetUp, so Log gets no "up" here. The popup's state is recorded
  // inside the event, because it can no longer be asked once the keypad is freed.
  Box->OnCloseUp = [&](TObject*) {
    ++Calls;
    HiddenAtCloseUp = !Popup->Visible();
    StillThere = Box->Popup() == Popup;
  };
  PressInPopup(Popup, Qt::Key_Escape);
  ASSERT_TRUE(WaitClosed());
  EXPECT_EQ(Calls, 1);
  EXPECT_TRUE(HiddenAtCloseUp);
  EXPECT_TRUE(StillThere);
}

TEST_F(DropDownEventsTest, AKeypadFreedWithoutClosingIsClosedUp)
{
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  // No close message is involved, and the checks follow without waiting: the event must be raised,
  // and the box's pointer cleared, before delete returns.
  delete Popup;
  EXPECT_EQ(Log, "down up ");
  EXPECT_EQ(Box->Popup(), nullptr);
  EXPECT_FALSE(Box->DroppedDown());
}

TEST_F(DropDownEventsTest, ABoxFreedWithItsKeypadOpenRaisesNothing)
{
  ASSERT_NE(Open(), nullptr);
  bool Raised = false;
  Box->OnCloseUp = [&](TObject*) { Raised = true; };
  delete Box;
  // Cleared so that nothing reaches the freed box through this pointer afterwards.
  Box = nullptr;
  Settle();
  EXPECT_FALSE(Raised);
}

TEST_F(DropDownEventsTest, AHandlerThatFailsIsReportedAndTheEventsStayPaired)
{
  Box->OnDropDown = [this](TObject*) {
    Log += "down ";
    // Thrown after the log entry, so "down" is recorded although the handler fails. The text has
    // no final full stop; the message shown is expected to have one.
    throw EInvalidOp("Invalid floating point operation");
  };
  ClickDropButton();
  Settle();
  EXPECT_EQ(quidlet_test::TakeShownErrors(), std::vector<String>{"Invalid floating point operation."});
  // The test leaves open whether the keypad is still there after the failure. Either way the log
  // must end with one "up".
  if (TTabForm* Popup = Box->Popup()) PressInPopup(Popup, Qt::Key_Escape);
  EXPECT_TRUE(WaitClosed());
  EXPECT_EQ(Log, "down up ");
  EXPECT_FALSE(Box->DroppedDown());
}

} // namespace
