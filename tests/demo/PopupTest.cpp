// SPDX-License-Identifier: MIT
// The five boxes' calculators as the demo's window opens them: size, keypad
// columns, the colour of the cells behind the keys, and the fifth box's
// custom functions clicked on its keypad.

#include "Form1Fixture.h"

#include <quidlet/TabForm.h>
#include <quidlet/classlib/Buttons.h>
#include "support/QtTestSupport.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace quidlet_test;

class PopupTest : public Form1Test {
protected:
  TTabForm* Open(int N)
  {
    // As a user would: the window is up and active before a calculator opens.
    Form1->Show();
    EXPECT_TRUE(WaitFor([] { return Form1->Active(); }));
    Box(N)->ShowCalculator();
    TTabForm* Popup = Box(N)->Popup();
    EXPECT_NE(Popup, nullptr);
    EXPECT_TRUE(Popup && WaitFor([&] { return Popup->Visible() && Popup->Active(); }));
    return Popup;
  }

  // Keypad buttons by tag.
  static std::map<int, TSpeedButton*> Keys(TTabForm* Popup)
  {
    std::map<int, TSpeedButton*> Result;
    for (int I = 0; I < Popup->ComponentCount(); ++I)
      if (auto* Key = dynamic_cast<TSpeedButton*>(Popup->Components(I))) Result[Key->Tag()] = Key;
    return Result;
  }

  static QRgb Rgb(TColor Color) { return qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF); }
};

TEST_F(PopupTest, SizesColumnsAndCellColours)
{
  struct Row {
    int Width, Height, Columns;
    TColor Cells;
  };
  const Row Rows[] = {{134, 108, 5, clSilver},
                      {134, 108, 5, 8844795},
                      {254, 184, 5, clWhite},    // the picture's boxes paint their cells in the popup colour
                      {174, 140, 5, 16376505},
                      {304, 140, 6, clNavy}};
  for (int N = 1; N <= 5; ++N) {
    SCOPED_TRACE("Quidlet" + std::to_string(N));
    const Row& R = Rows[N - 1];
    TTabForm* Popup = Open(N);
    ASSERT_NE(Popup, nullptr);
    EXPECT_EQ(Popup->Width(), R.Width);
    EXPECT_EQ(Popup->Height(), R.Height);
    EXPECT_EQ(Popup->ButtonColor(), R.Cells);
    EXPECT_EQ(Popup->Color(), Box(N)->CalculatorLook()->Color());
    const auto K = Keys(Popup);
    EXPECT_EQ(K.size(), R.Columns == 6 ? 23u : 19u);

    // The cell shows where the key paints nothing of its own: anywhere on a
    // flat key without a picture, and in the transparent corners of a picture.
    // The second column's top row holds "8".
    const TRect Cell = TTabForm::CellRect(Box(N)->CalculatorLook()->ButtonWidth(),
                                          Box(N)->CalculatorLook()->ButtonHeight(), 2, 1);
    ASSERT_EQ(K.at(8)->Left(), Cell.Left);
    ASSERT_EQ(K.at(8)->Top(), Cell.Top);
    if (Box(N)->CalculatorLook()->Flat()) {
      const QImage Shot = PeerWidget(Popup)->grab().toImage();
      EXPECT_EQ(Shot.pixel(Cell.Left + 1, Cell.Top + 1) & 0xFFFFFF, Rgb(R.Cells) & 0xFFFFFF);
      EXPECT_EQ(Shot.pixel(Cell.Right - 1, Cell.Bottom - 1) & 0xFFFFFF, Rgb(R.Cells) & 0xFFFFFF);
    }
    delete Popup;
    EXPECT_EQ(Box(N)->Popup(), nullptr);
  }
}

TEST_F(PopupTest, OnlyTheFifthBoxHasItsFunctionsInTheSixthColumn)
{
  TTabForm* Popup = Open(5);
  ASSERT_NE(Popup, nullptr);
  const auto K = Keys(Popup);
  const char* const Captions[] = {"SQR ", "SQRT ", "EU ", "US "};
  for (int I = 1; I <= 4; ++I) {
    SCOPED_TRACE(Captions[I - 1]);
    ASSERT_EQ(K.count(18 + I), 1u);
    const TSpeedButton* Key = K.at(18 + I);
    EXPECT_EQ(Key->Caption(), Captions[I - 1]);
    EXPECT_EQ(Key->Left(), 252);
    EXPECT_EQ(Key->Top(), 2 + (I - 1) * 34);
  }
  for (int N = 1; N <= 4; ++N) {
    TTabForm* Other = Open(N);
    ASSERT_NE(Other, nullptr);
    for (const auto& [Tag, Key] : Keys(Other)) EXPECT_LT(Tag, 19) << "Quidlet" << N;
  }
}

TEST_F(PopupTest, FunctionsClickedOnTheKeypad)
{
  TTabForm* Popup = Open(5);
  ASSERT_NE(Popup, nullptr);
  auto K = Keys(Popup);
  auto Click = [&](int Tag) { MouseClick(K.at(Tag), {5, 5}); };

  Click(3);     // 3
  Click(19);    // SQR
  EXPECT_TRUE(WaitFor([] { return Form1->Quidlet5->Text() == "9"; })) << Form1->Quidlet5->Text();
  Click(20);    // SQRT
  EXPECT_TRUE(WaitFor([] { return Form1->Quidlet5->Text() == "3"; })) << Form1->Quidlet5->Text();
  EXPECT_TRUE(TakeShownErrors().empty());

  Click(16);    // C
  Click(4);     // 4
  Click(14);    // +/-
  ASSERT_TRUE(WaitFor([] { return Form1->Quidlet5->Text() == "-4"; })) << Form1->Quidlet5->Text();
  Click(20);    // SQRT of -4: the application shows the error, the box keeps its number
  EXPECT_TRUE(WaitFor([] { return !ShownErrors().empty(); }));
  EXPECT_EQ(TakeShownErrors(), std::vector<String>{"Invalid floating point operation."});
  EXPECT_EQ(Form1->Quidlet5->Text(), "-4");
  // The error box took the activation, and the keypad closed as it does on any deactivation.
  EXPECT_TRUE(WaitFor([] { return Form1->Quidlet5->Popup() == nullptr; }));
  Popup = Open(5);
  ASSERT_NE(Popup, nullptr);
  K = Keys(Popup);

  Click(16);    // C
  for (int Digit : {1, 0, 0}) Click(Digit);
  Click(21);    // EU
  EXPECT_TRUE(WaitFor([] { return Form1->Quidlet5->Text() == "116.509956643423"; })) << Form1->Quidlet5->Text();
  Click(22);    // US brings it back
  EXPECT_TRUE(WaitFor([] { return Form1->Quidlet5->Text() == "100"; })) << Form1->Quidlet5->Text();
}

// The error box path as the program takes it: a division by zero on the
// keypad is reported, and the box keeps what it showed and the pending division.
TEST_F(PopupTest, DivisionByZeroOnTheKeypadIsReportedAndChangesNothing)
{
  TTabForm* Popup = Open(1);
  ASSERT_NE(Popup, nullptr);
  const auto K = Keys(Popup);
  for (int Tag : {5, 13, 0}) MouseClick(K.at(Tag), {5, 5}); // 5 / 0
  ASSERT_EQ(Form1->Quidlet1->Text(), "0");
  MouseClick(K.at(17), {5, 5});                              // =
  EXPECT_TRUE(WaitFor([] { return !ShownErrors().empty(); }));
  EXPECT_EQ(TakeShownErrors(), std::vector<String>{"Floating point division by zero."});
  EXPECT_EQ(Form1->Quidlet1->Text(), "0");
  EXPECT_EQ(Form1->Quidlet1->PendingOperation, opDivide);
  EXPECT_EQ(Form1->Quidlet1->Accumulator, 5.0L);
  EXPECT_FALSE(Form1->Quidlet1->NewEntry);
  EXPECT_TRUE(WaitFor([] { return Form1->Quidlet1->Popup() == nullptr; })) << "the error box took the activation";

  // The calculation goes on from there with another operand.
  Form1->Quidlet1->SetFocus();
  TypeKeys(Form1->Quidlet1, "2=");
  EXPECT_EQ(Form1->Quidlet1->Text(), "2.5");
  EXPECT_TRUE(ShownErrors().empty());
}

}  // namespace
