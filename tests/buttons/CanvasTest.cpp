// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>
#include <functional>

#include <quidlet/classlib/Canvas.h>
#include <quidlet/classlib/Forms.h>
#include "classlib/qt/ControlPeer.h"
#include "classlib/qt/GraphicsQt.h"

namespace {

// Checks canvas drawing by the pixels it leaves on a small navy form. Each test hands a drawing
// function to the fixture, which stores it in the form, shows and repaints the form, and returns a
// grabbed image. The form runs that function from its own Paint, so the canvas is used while a
// paint is under way. Expected colours go through Rgb to compare with image pixels, and one last
// test draws with no paint at all.
QRgb Rgb(TColor Color) { return toQColor(Color).rgb(); }

// A form whose Paint runs the test's drawing.
class TPaintForm : public TForm {
public:
  using TForm::TForm;
  std::function<void(TCanvas&)> Drawing;

protected:
  void Paint() override
  {
    TForm::Paint();
    // Drawing stays empty until a test supplies one, and calling an empty std::function would
    // throw.
    if (Drawing) Drawing(*Canvas());
  }
};

class CanvasTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Form = new TPaintForm(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(50, 50, 40, 30);
    Form->SetColor(clNavy);
  }
  void TearDown() override { delete Form; }

  QImage Paint(std::function<void(TCanvas&)> Drawing)
  {
    // Set before Show, because showing can already paint. The repaint and the grab paint again, so
    // a drawing must give the same picture every time it runs.
    Form->Drawing = std::move(Drawing);
    Form->Show();
    QWidget* W = ControlPeer::of(Form)->widget();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(W));
    W->repaint();
    // Pixels of an RGB32 image read back with alpha 255, just as QColor::rgb() gives them, so the
    // two compare directly.
    return W->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  TPaintForm* Form = nullptr;
};

TEST_F(CanvasTest, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
  const QImage I = Paint([](TCanvas& C) {
    C.Pen()->SetColor(clRed);
    C.Brush()->SetColor(clLime);
    C.Rectangle(2, 3, 12, 10);
  });
  // Right and bottom are exclusive: for (2, 3, 12, 10) the outline's last column is 11 and its
  // last row 9, so (12, 3) and (2, 10) still show the form.
  struct {
    int X, Y;
    TColor Color;
  } const Expected[] = {
      {2, 3, clRed},   {11, 3, clRed},  {2, 9, clRed},   {11, 9, clRed}, {6, 3, clRed}, {2, 6, clRed},
      {3, 4, clLime},  {10, 8, clLime}, {6, 6, clLime},
      {12, 3, clNavy}, {2, 10, clNavy}, {1, 3, clNavy},  {2, 2, clNavy}, {12, 10, clNavy},
  };
  for (const auto& E : Expected) EXPECT_EQ(I.pixel(E.X, E.Y), Rgb(E.Color)) << E.X << "," << E.Y;
}

TEST_F(CanvasTest, SameColourRectangleIsASolidBlockAndOrderOfCornersDoesNotMatter)
{
  const QImage I = Paint([](TCanvas& C) {
    C.Pen()->SetColor(clSilver);
    C.Brush()->SetColor(clSilver);
    C.Rectangle(26, 28, 2, 2); // corners given the other way round
  });
  for (int Y = 0; Y < 30; ++Y)
    for (int X = 0; X < 40; ++X) {
      const bool Inside = X >= 2 && X < 26 && Y >= 2 && Y < 28;
      ASSERT_EQ(I.pixel(X, Y), Rgb(Inside ? clSilver : clNavy)) << X << "," << Y;
    }
}

// The popup's frame: a black pen and the brush the form keeps at its Color.
TEST_F(CanvasTest, FormCanvasBrushFollowsTheFormColour)
{
  Form->SetColor(clWhite);
  const QImage I = Paint([this](TCanvas& C) {
    C.Pen()->SetColor(clBlack);
    const TRect R = Form->ClientRect();
    C.Rectangle(R.Left, R.Top, R.Right, R.Bottom);
    // The brush is put back after the red fill, since the test later expects it to hold the form's
    // colour.
    const TColor Saved = C.Brush()->Color();
    C.Brush()->SetColor(clRed);
    C.FillRect(Rect(5, 5, 8, 7));
    C.Brush()->SetColor(Saved);
  });
  EXPECT_EQ(I.pixel(0, 0), Rgb(clBlack));
  EXPECT_EQ(I.pixel(39, 29), Rgb(clBlack));
  EXPECT_EQ(I.pixel(1, 1), Rgb(clWhite));
  EXPECT_EQ(I.pixel(5, 5), Rgb(clRed));
  EXPECT_EQ(I.pixel(7, 6), Rgb(clRed));
  EXPECT_EQ(I.pixel(8, 6), Rgb(clWhite));
  EXPECT_EQ(I.pixel(7, 7), Rgb(clWhite));
  EXPECT_EQ(Form->Canvas()->Brush()->Color(), clWhite);
  Form->SetColor(clNavy);
  EXPECT_EQ(Form->Canvas()->Brush()->Color(), clNavy);
}

TEST_F(CanvasTest, TextOutDrawsInTheFontColourOnTheBrush)
{
  const QImage I = Paint([](TCanvas& C) {
    C.Brush()->SetColor(clYellow);
    C.Font()->SetColor(clBlack);
    C.Font()->SetHeight(-14);
    C.TextOut(3, 2, "M");
  });
  EXPECT_EQ(I.pixel(3, 2), Rgb(clYellow));
  // Smoothed glyph edges blend black with yellow and do not match exactly, so one pure black pixel
  // is enough.
  int Black = 0;
  for (int Y = 2; Y < 20; ++Y)
    for (int X = 3; X < 20; ++X) Black += I.pixel(X, Y) == Rgb(clBlack);
  EXPECT_GT(Black, 0);
}

TEST(CanvasOutsidePaintTest, DrawingWithoutAPaintDoesNothing)
{
  TCanvas Canvas;
  EXPECT_FALSE(Canvas.HandleAllocated());
  Canvas.Rectangle(0, 0, 10, 10);
  Canvas.FillRect(Rect(0, 0, 10, 10));
  Canvas.TextOut(0, 0, "x");
  EXPECT_EQ(Canvas.Pen()->Color(), clBlack);
  EXPECT_EQ(Canvas.Brush()->Color(), clWhite);
}

} // namespace
