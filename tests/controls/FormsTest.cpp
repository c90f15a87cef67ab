// SPDX-License-Identifier: MIT
// Forms: creation, border styles and position, painting, closing, the
// special-key query before navigation, and activation by mouse presses.

#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include "Fixture.h"
#include <quidlet/classlib/Canvas.h>
#include <quidlet/classlib/Platform.h>
#include <quidlet/winapi/WinApi.h>

using namespace quidlet_test;

namespace {

// Runs real forms through their life: created without a window, shown, painted, sent keys and
// mouse presses, closed, hidden and freed. Settings made before Show are checked on the Qt widget
// behind the form, painting is checked on pixels grabbed from it, and event handlers log calls so
// that their order and number can be compared. Activation may arrive late, so tests that depend on
// it wait for Active before going on. Forms made without an owner are deleted by their test, while
// owned popups may be left to their owner.
TEST(Form, IsCreatedEmptyAndGetsItsWindowWhenShown)
{
  auto* form = new TForm(nullptr);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(form->HandleAllocated());
  EXPECT_EQ(form->ControlCount(), 0);
  form->SetCaption("Quidlet ");
  form->SetClientWidth(292);
  form->SetClientHeight(287);
  form->Show();
  ASSERT_TRUE(form->HandleAllocated());
  QWidget* w = PeerWidget(form);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), QString("Quidlet "));
  EXPECT_EQ(w->size(), QSize(292, 287));
  EXPECT_TRUE(WaitFor([&] { return form->Active(); }));
  delete form;
}

TEST(Form, BorderStylesAndScreenCentre)
{
  // A fixed height gives a known vertical centre, (768 - 100) / 2 = 334; the horizontal one is
  // worked out from the real screen width.
  OverrideScreenHeight(768);
  auto* dialog = new TForm(nullptr);
  dialog->SetBorderStyle(bsDialog);
  dialog->SetPosition(poScreenCenter);
  dialog->SetBounds(0, 0, 200, 100);
  dialog->Show();
  QWidget* w = PeerWidget(dialog);
  EXPECT_EQ(w->minimumSize(), w->maximumSize()); // fixed size
  EXPECT_EQ(dialog->Top(), (768 - 100) / 2);
  EXPECT_EQ(dialog->Left(), (PrimaryScreenWidth() - 200) / 2);

  auto* popup = new TForm(nullptr);
  popup->SetBorderStyle(bsNone);
  popup->Show();
  EXPECT_TRUE(PeerWidget(popup)->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(PeerWidget(dialog)->windowFlags() & Qt::FramelessWindowHint);
  delete popup;
  delete dialog;
}

class TFramedForm : public TForm {
public:
  using TForm::TForm;
  int Paints = 0;
  // Starts as a colour the form is not given, so clWhite in the test can only have been read
  // during a paint.
  TColor BrushSeen = clNone;

protected:
  // The brush is read before this method changes it and put back at the end, so the red does not
  // outlast the paint. The first rectangle outlines the client area in black and fills it with the
  // form's colour; the small red one then goes on top. On the 60 by 40 form this leaves (0, 0)
  // black, (30, 30) in the form's colour and (15, 15) red.
  void Paint() override
  {
    TForm::Paint();
    ++Paints;
    BrushSeen = Canvas()->Brush()->Color();
    Canvas()->Pen()->SetColor(clBlack);
    Canvas()->Rectangle(0, 0, ClientWidth(), ClientHeight());
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->Pen()->SetColor(clRed);
    Canvas()->Rectangle(10, 10, 20, 20);
    Canvas()->Brush()->SetColor(BrushSeen);
  }
};

TEST(Form, PaintDrawsOnTheWindowWithTheFormColourAsBrush)
{
  auto* form = new TFramedForm(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetColor(clWhite);
  form->SetBounds(0, 0, 60, 40);
  bool onPaint = false;
  form->OnPaint = [&](TObject*) { onPaint = true; };
  form->Show();
  // Grabbing renders the widget there and then, so the paint checks below need not wait for the
  // window system to ask for a paint.
  const QImage image = PeerWidget(form)->grab().toImage();
  EXPECT_GT(form->Paints, 0);
  EXPECT_TRUE(onPaint);
  EXPECT_EQ(form->BrushSeen, clWhite);
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));   // frame
  EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::white)); // the form's colour
  EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::red));
  form->SetColor(clNavy); // the brush follows the colour
  // Read straight from the canvas with no paint in between, so the colour change itself must have
  // updated the brush.
  EXPECT_EQ(form->Canvas()->Brush()->Color(), clNavy);
  delete form;
}

TEST(Form, CloseRunsTheCloseQueryAndOnCloseThenHides)
{
  auto* form = new TForm(nullptr);
  form->Show();
  bool allow = false;
  std::vector<std::string> log;
  form->OnCloseQuery = [&](TObject*, bool& CanClose) {
    log.push_back("query");
    CanClose = allow;
  };
  // The close action is left as it comes in, and with it the form is only hidden: it still exists
  // afterwards and has to be deleted.
  form->OnClose = [&](TObject*, TCloseAction&) { log.push_back("close"); };
  form->Perform(WM_CLOSE);
  EXPECT_TRUE(form->Visible());
  allow = true;
  form->Perform(WM_CLOSE);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(PeerWidget(form)->isVisible());
  // The first WM_CLOSE is refused and logs only its query; the second logs a query and then the
  // close.
  EXPECT_EQ(log, (std::vector<std::string>{"query", "query", "close"}));
  delete form;
}

// A form that keeps Tab and the arrows for its own key events.
class TKeyClaimingForm : public TForm {
public:
  using TForm::TForm;

protected:
  // The inherited handling runs first, so the claim has the last word on Result. The range test
  // works because the codes for left, up, right and down are consecutive. Escape is not claimed,
  // yet the test below expects it as a key too.
  void CMWantSpecialKey(TMessage& Message) override
  {
    TForm::CMWantSpecialKey(Message);
    if (Message.WParam == VK_TAB || (Message.WParam >= VK_LEFT && Message.WParam <= VK_DOWN)) Message.Result = 1;
  }
};

TEST_F(FormFixture, TabMovesTheFocusInTabOrder)
{
  auto* second = new TEdit(Form);
  second->SetParent(Form);
  second->SetTop(50);
  std::vector<Word> keys;
  Edit->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { keys.push_back(Key); };
  KeyClickFocused(Qt::Key_Tab);
  EXPECT_TRUE(second->Focused());
  // Qt reports Shift+Tab as a key of its own, Key_Backtab, so that is what has to be sent to go
  // backwards.
  KeyClickFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(Edit->Focused());
  EXPECT_TRUE(keys.empty()); // navigation keys never reached the edit's key events
  KeyClickFocused(Qt::Key_Return);
  EXPECT_EQ(keys, std::vector<Word>{VK_RETURN}); // Enter and Esc go on to the control
}

TEST(SpecialKeys, AClaimingFormGetsTabAndArrowsAsKeys)
{
  auto* form = new TKeyClaimingForm(nullptr);
  form->SetBorderStyle(bsNone);
  auto* edit = new TEdit(form); // a focusable control the keys would otherwise move to
  edit->SetParent(form);
  edit->SetTabStop(false);
  form->Show();
  ASSERT_TRUE(WaitFor([&] { return form->Active(); }));
  std::vector<Word> downs;
  std::vector<int> chars;
  form->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { downs.push_back(Key); };
  form->OnKeyPress = [&](TObject*, Char& Key) { chars.push_back(Key); };
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Escape})
    KeyClick(form, key);
  EXPECT_EQ(downs, (std::vector<Word>{VK_TAB, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_ESCAPE}));
  // Of the six keys only Tab (9) and Escape (27) also produce a character; the arrows arrive as
  // key-downs alone.
  EXPECT_EQ(chars, (std::vector<int>{9, 27}));
  delete form;
}

TEST(SpecialKeys, WithoutTheClaimArrowsAndTabNavigate)
{
  auto* form = new TForm(nullptr);
  form->SetBorderStyle(bsNone);
  form->Show();
  std::vector<Word> downs;
  form->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { downs.push_back(Key); };
  // The form has no controls to move to, yet Tab and Left are still used up as navigation and do
  // not reach OnKeyDown.
  KeyClick(form, Qt::Key_Tab);
  KeyClick(form, Qt::Key_Left);
  KeyClick(form, Qt::Key_Return);
  EXPECT_EQ(downs, std::vector<Word>{VK_RETURN});
  delete form;
}

TEST_F(FormFixture, PressInAnotherWindowDeactivatesAPopup)
{
  auto* popup = new TForm(nullptr);
  popup->SetBorderStyle(bsNone);
  // Placed clear of the main form, which starts at (100, 100) and is 300 by 200, so the popup does
  // not cover the edit that is pressed later.
  popup->SetBounds(400, 400, 50, 50);
  int deactivations = 0;
  popup->OnDeactivate = [&](TObject*) { ++deactivations; };
  popup->Show();
  ASSERT_TRUE(WaitFor([&] { return popup->Active(); }));
  EXPECT_FALSE(Form->Active());
  MousePress(Edit, {5, 5});
  EXPECT_EQ(deactivations, 1); // at once, before the release
  EXPECT_TRUE(Form->Active());
  MouseRelease(Edit, {5, 5});
  ProcessEvents();
  EXPECT_FALSE(popup->Active());
  // Counted again after the release and the pending events: a later activation change from the
  // window system must not report the same deactivation twice.
  EXPECT_EQ(deactivations, 1);
  delete popup;
}

TEST_F(FormFixture, HidingTheActivePopupReturnsFocusToTheControlThatHadIt)
{
  int enters = 0;
  // Set when the edit already has the focus from the fixture, so the entry made during set-up is
  // not counted.
  Edit->OnEnter = [&](TObject*) { ++enters; };
  auto* popup = new TForm(Edit); // owned by the edit, as a calculator popup is
  popup->SetBorderStyle(bsNone);
  popup->Show();
  ASSERT_TRUE(WaitFor([&] { return popup->Active(); }));
  EXPECT_FALSE(Edit->Focused());
  // Hidden and not deleted: the popup belongs to the edit, which the form owns, so TearDown frees
  // all three.
  popup->Hide();
  EXPECT_TRUE(WaitFor([&] { return Form->Active() && Edit->Focused(); }));
  EXPECT_EQ(GetFocus(), Edit->Handle());
  EXPECT_EQ(enters, 0); // the focus came back; it did not enter anew
}

TEST(Form, DestroyingTheOwnerFreesAnOpenPopup)
{
  // The owner has neither a parent nor a window, so only component ownership links it to the
  // popup.
  auto* owner = new TEdit(nullptr);
  auto* popup = new TForm(owner);
  popup->Show();
  EXPECT_EQ(owner->ComponentCount(), 1);
  delete owner; // ASan: nothing is freed twice, no peer is left behind
  // Events still queued for the destroyed window are handled here, within the test, so that
  // trouble from them shows up in this test.
  ProcessEvents();
}

TEST(Form, WithAnEditAndALabelShows)
{
  auto* form = new TForm(nullptr);
  form->SetBounds(50, 50, 292, 100);
  form->SetColor(clBtnFace);
  auto* label = new TLabel(form);
  label->SetParent(form);
  // The 10 by 10 size is far too small for the caption; a width above 50 later shows that the
  // label resized itself.
  label->SetBounds(16, 24, 10, 10);
  label->SetCaption("Standard style calculator");
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(152, 24, 121, 21);
  edit->SetText("0");
  form->Show();
  ASSERT_TRUE(WaitFor([&] { return form->Active(); }));
  // The label was added first, but the focus goes to the edit.
  EXPECT_TRUE(edit->Focused());
  EXPECT_GT(label->Width(), 50); // sized to its caption
  EXPECT_EQ(label->Height(), FontTextHeight(*label->Font()));
  // The label's text is drawn: some pixel in its box is not the background.
  const QImage image = PeerWidget(form)->grab().toImage();
  // The point (5, 5) lies left of and above both controls, so it shows the bare form.
  const QColor background = image.pixelColor(5, 5);
  bool drawn = false;
  for (int x = 16; x < 16 + label->Width() && !drawn; ++x)
    for (int y = 24; y < 24 + label->Height() && !drawn; ++y) drawn = image.pixelColor(x, y) != background;
  EXPECT_TRUE(drawn);
  EXPECT_EQ(static_cast<QLineEdit*>(PeerWidget(edit))->text(), QString("0"));
  delete form;
}

} // namespace
