// SPDX-License-Identifier: MIT
#pragma once
// A shown frameless form to put speed buttons on, mouse input through the
// form's window (as the window system delivers it), grabbed pixels and
// bitmaps built in memory.

#include <QEnterEvent>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <vector>

#include <quidlet/classlib/Buttons.h>
#include <quidlet/classlib/Forms.h>
#include "classlib/qt/ControlPeer.h"
#include "classlib/qt/GraphicsQt.h"
#include "support/QtTestSupport.h"

using namespace quidlet_test;

// A complete 24-bit bitmap file, Pixel(X, Y) giving each pixel's TColor.
template <typename F>
std::vector<uint8_t> MakeBitmapFile(int Width, int Height, F Pixel)
{
  const int Row = (Width * 3 + 3) & ~3;
  const uint32_t ImageSize = static_cast<uint32_t>(Row * Height), FileSize = 54 + ImageSize;
  std::vector<uint8_t> B(FileSize, 0);
  auto Put16 = [&](size_t At, uint32_t V) { B[At] = V & 0xFF; B[At + 1] = (V >> 8) & 0xFF; };
  auto Put32 = [&](size_t At, uint32_t V) { Put16(At, V & 0xFFFF); Put16(At + 2, V >> 16); };
  B[0] = 'B';
  B[1] = 'M';
  Put32(2, FileSize);
  Put32(10, 54);
  Put32(14, 40);
  Put32(18, static_cast<uint32_t>(Width));
  Put32(22, static_cast<uint32_t>(Height));
  Put16(26, 1);
  Put16(28, 24);
  Put32(34, ImageSize);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      const uint32_t C = static_cast<uint32_t>(Pixel(X, Y)); // $00BBGGRR
      const size_t At = 54 + static_cast<size_t>((Height - 1 - Y) * Row + X * 3);
      B[At] = (C >> 16) & 0xFF; // blue
      B[At + 1] = (C >> 8) & 0xFF;
      B[At + 2] = C & 0xFF;
    }
  return B;
}

inline QRgb Rgb(TColor Color) { return toQColor(Color).rgb(); }

inline QWidget* WidgetOf(TControl* Control)
{
  ControlPeer* Peer = ControlPeer::of(Control);
  return Peer ? Peer->widget() : nullptr;
}

class ButtonFormTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Form = new TForm(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 120, 80);
    Form->SetColor(clNavy);
    Button = new TSpeedButton(Form);
    Button->SetBounds(10, 10, 48, 43);
    Button->SetParent(Form);
    Button->SetVisible(true);
  }
  void TearDown() override { delete Form; }

  void ShowForm()
  {
    Form->Show();
    QWidget* W = WidgetOf(Form);
    ASSERT_NE(W, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(W));
    ASSERT_NE(WidgetOf(Button), nullptr);
  }

  // The form's pixels under the button: what the user sees of it.
  QImage ButtonPixels()
  {
    QWidget* W = WidgetOf(Form);
    const QPoint At = WidgetOf(Button)->mapTo(W, QPoint(0, 0));
    return W->grab(QRect(At, QSize(Button->Width(), Button->Height()))).toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Mouse input at button-client positions, through the form's window.
  QWindow* Window() { return WidgetOf(Form)->windowHandle(); }
  QPoint InWindow(QPoint P) { return WidgetOf(Button)->mapTo(WidgetOf(Form), P); }
  void Press(QPoint P, Qt::MouseButton B = Qt::LeftButton) { QTest::mousePress(Window(), B, {}, InWindow(P)); }
  void Release(QPoint P, Qt::MouseButton B = Qt::LeftButton) { QTest::mouseRelease(Window(), B, {}, InWindow(P)); }
  void Move(QPoint P) { QTest::mouseMove(Window(), InWindow(P)); }
  // The pointer comes into the window at a point of the form outside the
  // button, as the window system reports it; later moves cross the button.
  void EnterWindow()
  {
    const QPointF Local(Form->Width() - 2, Form->Height() - 2);
    QEnterEvent Enter(Local, Local, Window()->mapToGlobal(Local));
    QCoreApplication::sendEvent(Window(), &Enter);
  }

  TForm* Form = nullptr;
  TSpeedButton* Button = nullptr;
};
