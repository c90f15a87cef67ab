// SPDX-License-Identifier: MIT
// Focus entry (CM_ENTER): whether the left button is held down on the box,
// and AutoSelect's selection on entry.

#include "Fixture.h"

using namespace quidlet_test;

namespace {

// Moves the keyboard focus into an edit box by Tab, by click and from code, and checks what the
// box sees at that moment. The logging edit samples the left-button state in CMEnter ahead of the
// inherited handling, and the fixture's OnEnter handler samples the selection length, so a test
// can tell the state on entry from the state afterwards. The last test checks a form's tab order
// instead, as a control is moved and then deleted.
class TEnterLoggingEdit : public TEdit {
public:
  using TEdit::TEdit;
  std::vector<bool> HeldOnEnter;

protected:
  void CMEnter(TMessage& Message) override
  {
    HeldOnEnter.push_back(ControlState().Contains(csLButtonDown));
    TEdit::CMEnter(Message);
  }
};

class FocusEntry : public FormFixture {
protected:
  void SetUp() override
  {
    // The base set-up comes first: it creates Form and waits until Edit has the focus. Box
    // therefore starts unfocused, and HeldOnEnter gets its first entry from the test's own action.
    FormFixture::SetUp();
    Box = new TEnterLoggingEdit(Form);
    Box->SetParent(Form);
    Box->SetBounds(10, 60, 121, 21);
    Box->SetText("12345");
    Box->OnEnter = [this](TObject*) { SelectedOnEnter = Box->SelLength(); };
  }
  TEnterLoggingEdit* Box = nullptr;
  // No selection has length -1, so this value means OnEnter has not run, while 0 would mean it ran
  // with nothing selected.
  int SelectedOnEnter = -1;
};

TEST_F(FocusEntry, ByTabTheButtonIsNotHeldAndAllIsSelected)
{
  KeyClickFocused(Qt::Key_Tab);
  ASSERT_TRUE(Box->Focused());
  EXPECT_EQ(Box->HeldOnEnter, std::vector<bool>{false});
  EXPECT_EQ(SelectedOnEnter, 5); // selected before OnEnter
}

TEST_F(FocusEntry, ByAClickTheButtonIsHeldAndNothingIsSelected)
{
  MousePress(Box, {5, 5});
  ASSERT_TRUE(Box->Focused());
  EXPECT_EQ(Box->HeldOnEnter, std::vector<bool>{true});
  EXPECT_TRUE(Box->ControlState().Contains(csLButtonDown));
  MouseRelease(Box, {5, 5});
  EXPECT_FALSE(Box->ControlState().Contains(csLButtonDown));
  EXPECT_EQ(Box->SelLength(), 0);
}

TEST_F(FocusEntry, ByCodeTheButtonIsNotHeld)
{
  Box->SetFocus();
  EXPECT_EQ(Box->HeldOnEnter, std::vector<bool>{false});
  EXPECT_EQ(Box->SelLength(), 5);
}

TEST_F(FocusEntry, WithoutAutoSelectNothingIsSelected)
{
  Box->SetAutoSelect(false);
  Box->SetFocus();
  EXPECT_EQ(Box->SelLength(), 0);
}

TEST_F(FocusEntry, MultiLineWindowsAreNotSelectedByTheEdit)
{
  auto* multi = new TEditWithStyle<ES_MULTILINE>(Form);
  multi->SetParent(Form);
  multi->SetText("abc");
  multi->SetFocus();
  EXPECT_EQ(multi->SelLength(), 0);
}

TEST_F(FocusEntry, ExitAndEnterFollowTheFocus)
{
  std::vector<std::string> log;
  Edit->OnExit = [&](TObject*) { log.push_back("exit edit"); };
  Box->OnEnter = [&](TObject*) { log.push_back("enter box"); };
  Box->SetFocus();
  Edit->SetFocus();
  // Two focus moves give two entries: Box has no OnExit and Edit no OnEnter here, so the move back
  // to Edit logs nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"exit edit", "enter box"}));
  EXPECT_FALSE(Box->Focused());
}

TEST_F(FocusEntry, CannotFocusAHiddenOrDisabledControl)
{
  Box->SetEnabled(false);
  EXPECT_FALSE(Box->CanFocus());
  EXPECT_THROW(Box->SetFocus(), EInvalidOperation);
  // Enabled again, so that the hidden form alone accounts for the next refusal.
  Box->SetEnabled(true);
  Form->Hide();
  EXPECT_FALSE(Box->CanFocus());
}

// The tab order runs through the windowed children in their TabOrder, into a
// container before the control after it, and closes up when one goes.
TEST_F(FormFixture, TabOrderRunsDepthFirstThroughTheTabOrders)
{
  auto* Panel = new TWinControl(Form);
  Panel->SetParent(Form);
  Panel->SetBounds(10, 40, 200, 60);
  auto* Inner = new TEdit(Form);
  Inner->SetParent(Panel);
  Inner->SetBounds(5, 5, 100, 21);
  auto* Last = new TEdit(Form);
  Last->SetParent(Form);
  Last->SetBounds(10, 110, 100, 21);
  auto TabOrder = [&] {
    std::vector<TWinControl*> List;
    Form->GetTabOrderList(List);
    return List;
  };
  EXPECT_EQ(TabOrder(), (std::vector<TWinControl*>{Edit, Panel, Inner, Last}));

  // Position 0 pushes Edit and Panel back by one; Inner keeps its place inside Panel.
  Last->SetTabOrder(0);
  EXPECT_EQ(TabOrder(), (std::vector<TWinControl*>{Last, Edit, Panel, Inner}));
  // The search wraps at both ends: forward from Inner, the last entry, to Last, and backward from
  // Last, now the first, to Inner.
  EXPECT_EQ(Form->FindNextControl(Inner, true, true, false), Last);
  EXPECT_EQ(Form->FindNextControl(Last, false, true, false), Inner);

  delete Last;
  EXPECT_EQ(TabOrder(), (std::vector<TWinControl*>{Edit, Panel, Inner}));
  EXPECT_EQ(Form->FindNextControl(Inner, true, true, false), Edit);
}

} // namespace
