// SPDX-License-Identifier: MIT
// The popup form on its own: cells painted, keys claimed, closed and
// destroyed once.

#include "PopupFixture.h"

#include <quidlet/winapi/WinApi.h>

#include <QWindow>

namespace {

constexpr TColor FormColor = 0x00FF00;   // lime
constexpr TColor CellColor = 0x0000FF;   // red

class TabFormTest : public ::testing::Test {
protected:
  void TearDown() override
  {
    delete Form;
    Settle();
  }

  // A 6-column form of 24 x 24 cells, shown, with the extra rows given.
  TTabForm* MakeForm(std::initializer_list<int> ExtraRows, TComponent* Owner = nullptr)
  {
    Form = new TTabForm(Owner);
    Form->SetBorderStyle(bsNone);
    Form->SetButtonWidth(24);
    Form->SetButtonHeight(24);
    Form->SetButtonColor(CellColor);
    for (int Row : ExtraRows) Form->SetExtraRow(Row, true);
    Form->SetColor(FormColor);
    Form->SetBounds(30, 30, 6 * 26 + 4, 4 * 26 + 4);
    Form->Show();
    return Form;
  }

  QImage Grab() { return WidgetOf(Form)->grab().toImage(); }

  // A form as MakeForm makes it, owned by Owner, its close events and its
  // destruction counted.
  void MakeCountedForm(TComponent* Owner)
  {
    MakeForm({}, Owner);
    Destroyed.Watch(Form);
    Form->OnClose = [this](TObject*, TCloseAction&) { ++Closes; };
  }

  TTabForm* Form = nullptr;
  DestroyCounter Destroyed;
  int Closes = 0;
};

TEST(TabFormRows, OnlyRowsOneToFourAreRecorded)
{
  TTabForm Form(nullptr);
  Form.SetExtraRow(0, true);
  Form.SetExtraRow(5, true);
  Form.SetExtraRow(-1, true);
  Form.SetExtraRow(3, true);
  Form.SetExtraRow(3, false);
  Form.SetExtraRow(2, true);
  for (int Row = -1; Row <= 6; ++Row) EXPECT_EQ(Form.ExtraRowPresent(Row), Row == 2) << "row " << Row;
}

TEST(TabFormRows, SizesArePublished)
{
  TTabForm Form(nullptr);
  const TPropInfo* Width = GetPropInfo(&Form, "ButtonWidth");
  const TPropInfo* Height = GetPropInfo(&Form, "ButtonHeight");
  const TPropInfo* Color = GetPropInfo(&Form, "ButtonColor");
  ASSERT_TRUE(Width && Height && Color);
  Width->SetOrd(&Form, 48);
  Height->SetOrd(&Form, 43);
  Color->SetOrd(&Form, clNavy);
  EXPECT_EQ(Form.ButtonWidth(), 48);
  EXPECT_EQ(Form.ButtonHeight(), 43);
  EXPECT_EQ(Form.ButtonColor(), clNavy);
}

TEST_F(TabFormTest, PaintsFrameAndUsedCellsOnly)
{
  MakeForm({2, 4});
  const QImage Image = Grab();
  ASSERT_EQ(Image.size(), QSize(160, 108));
  struct Case {
    int X, Y;
    TColor Expected;
    const char* What;
  };
  const Case Cases[] = {
      {0, 0, clBlack, "frame, top left"},
      {159, 107, clBlack, "frame, bottom right"},
      {80, 0, clBlack, "frame, top edge"},
      {0, 50, clBlack, "frame, left edge"},
      {1, 1, FormColor, "inside the frame"},
      {2, 2, CellColor, "cell (1,1) first pixel"},
      {25, 25, CellColor, "cell (1,1) last pixel"},
      {26, 2, FormColor, "gap after cell (1,1)"},
      {27, 25, FormColor, "gap after cell (1,1)"},
      {2, 26, FormColor, "gap under cell (1,1)"},
      {28, 2, CellColor, "cell (2,1) first pixel"},
      {106, 2, FormColor, "cell (5,1) is never painted"},
      {129, 25, FormColor, "cell (5,1) is never painted"},
      {106, 28, CellColor, "cell (5,2)"},
      {106, 80, CellColor, "cell (5,4)"},
      {132, 2, FormColor, "cell (6,1) without an extra"},
      {155, 25, FormColor, "cell (6,1) without an extra"},
      {132, 28, CellColor, "cell (6,2) with an extra"},
      {144, 66, FormColor, "cell (6,3) without an extra"},
      {132, 80, CellColor, "cell (6,4) first pixel"},
      {155, 103, CellColor, "cell (6,4) last pixel"},
      {156, 103, FormColor, "right of cell (6,4)"},
      {155, 104, FormColor, "under cell (6,4)"},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(Image.pixel(C.X, C.Y), Rgb(C.Expected)) << C.What << " at " << C.X << "," << C.Y;
}

TEST_F(TabFormTest, ColumnSixStaysEmptyWithoutExtras)
{
  MakeForm({});
  const QImage Image = Grab();
  for (int Y = 1; Y < 107; ++Y)
    for (int X = 130; X < 159; ++X)
      ASSERT_EQ(Image.pixel(X, Y), Rgb(FormColor)) << X << "," << Y;
}

TEST_F(TabFormTest, EveryPaintFillsWithTheFormColour)
{
  MakeForm({1});
  Grab();
  // A paint that left the brush in the cell colour would fill the client area with it now.
  const QImage Second = Grab();
  EXPECT_EQ(Second.pixel(1, 1), Rgb(FormColor));
  EXPECT_EQ(Second.pixel(26, 2), Rgb(FormColor));
  EXPECT_EQ(Second.pixel(2, 2), Rgb(CellColor));
  EXPECT_EQ(Form->Canvas()->Brush()->Color(), FormColor);
}

// The form paints its colour itself (Qt holds no window colour for it), so
// a new colour must still reach the screen while the form is shown.
TEST_F(TabFormTest, AColourChangedWhileShownIsPainted)
{
  MakeForm({});
  QWidget* W = WidgetOf(Form);
  ASSERT_TRUE(WaitFor([&] { return W->windowHandle() && W->windowHandle()->isExposed(); }));
  Settle();
  struct PaintCounter : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* E) override
    {
      Paints += E->type() == QEvent::Paint;
      return false;
    }
  } Counter;
  W->installEventFilter(&Counter);
  Form->SetColor(clYellow);
  EXPECT_TRUE(WaitFor([&] { return Counter.Paints > 0; }));
  W->removeEventFilter(&Counter);
  EXPECT_EQ(Grab().pixel(1, 1), Rgb(clYellow));
}

TEST_F(TabFormTest, ClaimsTabAndArrowsOnly)
{
  MakeForm({});
  TForm Plain(nullptr);
  for (Word Key : {VK_TAB, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN})
    EXPECT_EQ(Form->Perform(CM_WANTSPECIALKEY, Key), 1) << "key " << Key;
  // Enter, Esc and the rest keep the form's usual answer.
  for (Word Key : {VK_RETURN, VK_ESCAPE, VK_BACK, VK_F4, Word('A'), Word(36), Word(41)})
    EXPECT_EQ(Form->Perform(CM_WANTSPECIALKEY, Key), Plain.Perform(CM_WANTSPECIALKEY, Key)) << "key " << Key;
}

TEST_F(TabFormTest, CloseHidesNowAndDestroysAfterTheMessage)
{
  TComponent Owner(nullptr);
  MakeCountedForm(&Owner);
  const HWND Handle = Form->Handle();

  Form->Perform(WM_CLOSE);
  // Not destroyed inside its own handler.
  EXPECT_EQ(FindControl(Handle), Form);
  EXPECT_FALSE(Form->Visible());
  EXPECT_EQ(Closes, 1);
  Form = nullptr; // it destroys itself from here on

  EXPECT_TRUE(WaitFor([&] { return Owner.ComponentCount() == 0; }));
  EXPECT_EQ(FindControl(Handle), nullptr);
  EXPECT_EQ(Destroyed.Count, 1);
  // A request to the gone window goes nowhere.
  EXPECT_EQ(PostMessageA(Handle, WM_CLOSE, 0, 0), FALSE);
  Settle();
  EXPECT_EQ(Destroyed.Count, 1);
}

TEST_F(TabFormTest, TwoCloseRequestsDestroyOnce)
{
  TComponent Owner(nullptr);
  MakeCountedForm(&Owner);
  const HWND Handle = Form->Handle();
  Form = nullptr;

  EXPECT_EQ(PostMessageA(Handle, WM_CLOSE, 0, 0), TRUE);
  EXPECT_EQ(PostMessageA(Handle, WM_CLOSE, 0, 0), TRUE);
  EXPECT_TRUE(WaitFor([&] { return Owner.ComponentCount() == 0; }));
  Settle();
  EXPECT_EQ(Destroyed.Count, 1);
  EXPECT_EQ(Closes, 1);
}

TEST_F(TabFormTest, OwnerFreesAPopupWhoseReleaseIsPending)
{
  auto* Owner = new TComponent(nullptr);
  MakeCountedForm(Owner);
  const HWND Handle = Form->Handle();
  Form->Perform(WM_CLOSE);
  PostMessageA(Handle, WM_CLOSE, 0, 0);
  Form = nullptr;
  delete Owner;
  EXPECT_EQ(Destroyed.Count, 1);
  Settle(); // the pending release and close find no window
  EXPECT_EQ(Destroyed.Count, 1);
}

} // namespace
