// Controls: names and captions, parents and owners, store-then-forward,
// coordinates, and clicks on windowless controls.

#include <QWidget>

#include "Fixture.h"
#include "classlib/Platform.h"

using namespace quidlet_test;

namespace {

TEST(Rename, TextFollowsTheNameWhileItEqualsIt)
{
  TEdit edit(nullptr);
  edit.SetName("Edit1"); // the empty text equalled the empty name
  EXPECT_EQ(edit.Text(), "Edit1");
  edit.SetName("Edit2");
  EXPECT_EQ(edit.Text(), "Edit2");
  edit.SetText("typed");
  edit.SetName("Edit3");
  EXPECT_EQ(edit.Text(), "typed");
}

TEST(Rename, WithoutSetCaptionTheTextNeverChanges)
{
  TEdit edit(nullptr);
  edit.SetControlStyle(edit.ControlStyle() - csSetCaption);
  edit.SetName("Edit1");
  EXPECT_EQ(edit.Text(), "");
  edit.SetText("Edit1");
  edit.SetName("Edit2");
  EXPECT_EQ(edit.Text(), "Edit1");
}

TEST(Ownership, DestroyingTheParentDestroysChildrenOwnedElsewhere)
{
  TWatcher watcher;
  auto* owner = new TComponent(nullptr);
  auto* form = new TForm(nullptr);
  auto* edit = new TEdit(owner);
  edit->SetParent(form);
  edit->FreeNotification(&watcher);
  form->Show();
  ASSERT_TRUE(edit->HandleAllocated());
  delete form;
  EXPECT_EQ(watcher.Freed, 1);
  EXPECT_EQ(owner->ComponentCount(), 0); // it left its owner's list
  delete owner;
  EXPECT_EQ(watcher.Freed, 1);
}

TEST(Ownership, DestroyingTheOwnerRemovesTheControlFromItsParent)
{
  auto* owner = new TComponent(nullptr);
  auto* form = new TForm(nullptr);
  auto* edit = new TEdit(owner);
  edit->SetParent(form);
  form->Show();
  delete owner;
  EXPECT_EQ(form->ControlCount(), 0);
  delete form;
}

TEST(StoreThenForward, FieldsSetBeforeTheWindowAreReplayed)
{
  auto* form = new TForm(nullptr);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(7, 8, 90, 25);
  edit->SetEnabled(false);
  edit->SetText("abc");
  edit->SetCursor(crArrow);
  EXPECT_FALSE(edit->HandleAllocated());
  form->Show();
  QWidget* w = PeerWidget(edit);
  EXPECT_EQ(w->geometry(), QRect(7, 8, 90, edit->Height()));
  EXPECT_EQ(edit->Height(), FontTextHeight(*edit->Font()) + 8); // AutoSize fits it on creation
  EXPECT_FALSE(w->isEnabled());
  EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
  edit->SetEnabled(true); // forwarded at once now
  EXPECT_TRUE(w->isEnabled());
  edit->SetLeft(20);
  EXPECT_EQ(w->x(), 20);
  delete form;
}

TEST(StoreThenForward, ChildrenFollowTheParentFontUntilTheyHaveTheirOwn)
{
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  form.Font()->SetHeight(-20);
  EXPECT_EQ(edit->Font()->Height(), -20);
  EXPECT_TRUE(edit->ParentFont());
  edit->Font()->SetHeight(-9);
  EXPECT_FALSE(edit->ParentFont());
  form.Font()->SetHeight(-30);
  EXPECT_EQ(edit->Font()->Height(), -9);
}

TEST_F(FormFixture, ClientCoordinatesMapToTheScreen)
{
  // The edit's client area starts inside its 2-pixel sunken edge.
  const TPoint origin = Edit->ClientOrigin();
  const TPoint formOrigin = Form->ClientOrigin();
  EXPECT_EQ(origin.X, formOrigin.X + 10 + 2);
  EXPECT_EQ(origin.Y, formOrigin.Y + 10 + 2);
  const TPoint p = Edit->ClientToScreen({3, 4});
  EXPECT_EQ(p, (TPoint{origin.X + 3, origin.Y + 4}));
  EXPECT_EQ(Edit->ScreenToClient(p), (TPoint{3, 4}));
  // The height is fitted to the font, so it is read rather than assumed.
  EXPECT_EQ(Edit->ClientRect(), (TRect{0, 0, Edit->Width() - 4, Edit->Height() - 4}));
  EXPECT_EQ(Edit->Width(), 121);
}

TEST_F(FormFixture, AWindowlessControlIsClickedByPressAndReleaseOverIt)
{
  auto* label = new TLabel(Form);
  label->SetParent(Form);
  label->SetAutoSize(false);
  label->SetBounds(10, 100, 40, 20);
  int clicks = 0;
  std::vector<std::string> mouse;
  label->OnClick = [&](TObject* Sender) {
    EXPECT_EQ(Sender, label);
    ++clicks;
  };
  label->OnMouseDown = [&](TObject*, TMouseButton, TShiftState Shift, int X, int Y) {
    mouse.push_back("down " + std::to_string(X) + "," + std::to_string(Y) + (Shift.Contains(ssLeft) ? " left" : ""));
  };
  MouseClick(label, {5, 6});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(mouse, std::vector<std::string>{"down 5,6 left"});
  MousePress(label, {5, 6});
  MouseRelease(label, {60, 6}); // released outside: no click
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Edit->ControlState().Contains(csLButtonDown));
}

} // namespace
