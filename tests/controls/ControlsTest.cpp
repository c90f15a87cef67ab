// SPDX-License-Identifier: MIT
// Controls: names and captions, parents and owners, store-then-forward,
// coordinates, and clicks on windowless controls.

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include "Fixture.h"
#include <quidlet/classlib/Platform.h>
#include "classlib/qt/GraphicsQt.h"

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

// crDefault is the widget's own cursor: a text box shows the text cursor,
// an arrow while read-only, as plain line edits do.
TEST(StoreThenForward, DefaultCursorOfAnEditIsTheTextCursor)
{
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  form.Show();
  QWidget* w = PeerWidget(edit);
  EXPECT_EQ(w->cursor().shape(), Qt::IBeamCursor);
  edit->SetCursor(crHandPoint);
  EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
  edit->SetReadOnly(true); // the control's own cursor outlives the change
  EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
  edit->SetCursor(crDefault);
  EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
  edit->SetReadOnly(false);
  EXPECT_EQ(w->cursor().shape(), Qt::IBeamCursor);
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

TEST_F(FormFixture, ColoursReachTheWidgetsAndStayTheControlsOwn)
{
  QWidget* formWidget = PeerWidget(Form);
  QWidget* editWidget = PeerWidget(Edit);
  const QPalette app = QGuiApplication::palette();
  // A window in a system colour the desktop already gives follows the desktop.
  EXPECT_EQ(Form->Color(), clBtnFace);
  EXPECT_EQ(formWidget->palette().color(QPalette::Window), toQColor(clBtnFace));
  Form->SetColor(clRed);
  EXPECT_EQ(formWidget->palette().color(QPalette::Window), QColor(Qt::red));
  Form->SetColor(clBtnFace);
  EXPECT_EQ(formWidget->palette().color(QPalette::Window), toQColor(clBtnFace));

  Edit->SetColor(clYellow);
  Edit->Font()->SetColor(clBlue);
  EXPECT_FALSE(Edit->ParentFont());
  EXPECT_EQ(editWidget->palette().color(QPalette::Base), QColor(Qt::yellow));
  EXPECT_EQ(editWidget->palette().color(QPalette::Text), QColor(Qt::blue));
  // The window's own text colour does not spill into an edit with its own font.
  Form->Font()->SetColor(clGreen);
  EXPECT_EQ(formWidget->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  EXPECT_EQ(editWidget->palette().color(QPalette::Text), QColor(Qt::blue));
  // Nor into one whose colours are the system's.
  Edit->SetColor(clWindow);
  Edit->Font()->SetColor(clWindowText);
  Form->Font()->SetColor(clMaroon);
  EXPECT_EQ(editWidget->palette().color(QPalette::Text), app.color(QPalette::Text));
  EXPECT_EQ(editWidget->palette().color(QPalette::Base), app.color(QPalette::Base));
  // Owned now, system colours stay the system's in each group: disabled, grey.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    EXPECT_EQ(editWidget->palette().color(group, QPalette::Text), app.color(group, QPalette::Text));
}

// A control in system colours follows the theme, disabled too, and carries no
// palette of its own for it; one in its own colours keeps them when disabled.
TEST_F(FormFixture, DisabledControlsShowTheSystemsDisabledColours)
{
  QWidget* editWidget = PeerWidget(Edit);
  const QPalette app = QGuiApplication::palette();
  ASSERT_NE(app.color(QPalette::Disabled, QPalette::Text), app.color(QPalette::Active, QPalette::Text));
  EXPECT_FALSE(editWidget->testAttribute(Qt::WA_SetPalette));
  Edit->SetEnabled(false);
  EXPECT_EQ(editWidget->palette().color(QPalette::Disabled, QPalette::Text), app.color(QPalette::Disabled, QPalette::Text));
  EXPECT_EQ(editWidget->palette().color(QPalette::Disabled, QPalette::Base), app.color(QPalette::Disabled, QPalette::Base));

  Edit->Font()->SetColor(clBlue);
  Edit->SetColor(clYellow);
  EXPECT_EQ(editWidget->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::blue));
  EXPECT_EQ(editWidget->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::yellow));
  // Back in system colours, the widget leaves them to its window again.
  Edit->Font()->SetColor(clWindowText);
  Edit->SetColor(clWindow);
  EXPECT_EQ(editWidget->palette().color(QPalette::Disabled, QPalette::Text), app.color(QPalette::Disabled, QPalette::Text));
  EXPECT_EQ(editWidget->palette().color(QPalette::Active, QPalette::Base), app.color(QPalette::Active, QPalette::Base));
}

// An edit in its window's font shows it from the window; whatever the
// window's font does next, the edit's widget shows the edit's font.
TEST_F(FormFixture, WidgetsShowTheirControlsFontWhateverTheWindowsDoes)
{
  QWidget* editWidget = PeerWidget(Edit);
  EXPECT_EQ(editWidget->font(), toQFont(*Edit->Font()));
  Edit->SetParentFont(false);
  Form->Font()->SetHeight(-20);
  EXPECT_EQ(Edit->Font()->Height(), -11);
  EXPECT_EQ(editWidget->font(), toQFont(*Edit->Font()));
  Edit->SetParentFont(true);
  EXPECT_EQ(Edit->Font()->Height(), -20);
  EXPECT_EQ(editWidget->font(), toQFont(*Form->Font()));
  Form->Font()->SetName("Courier New");
  EXPECT_EQ(editWidget->font(), toQFont(*Form->Font()));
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
