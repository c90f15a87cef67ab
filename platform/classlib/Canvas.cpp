// SPDX-License-Identifier: MIT
#include <quidlet/classlib/Canvas.h>

#include <algorithm>
#include <utility>

#include <quidlet/classlib/TypInfo.h>
#include <quidlet/classlib/WidgetSet.h>

namespace quidlet {

// Draws with its own pen, brush and font on whichever surface is currently bound. Drawing calls do
// nothing while no surface is bound, whereas text measuring goes to the widget set and works
// without one.
QUIDLET_PUBLISHED(TCanvas, B)
{
  B.Class("Brush", &TCanvas::Brush, &TCanvas::SetBrush);
  B.Class("Font", &TCanvas::Font, &TCanvas::SetFont);
  B.Class("Pen", &TCanvas::Pen, &TCanvas::SetPen);
}

TCanvas::TCanvas()
    : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()), FFont(std::make_unique<TFont>())
{
}

TCanvas::~TCanvas() = default;

void TCanvas::SetPen(const TPen* Value) { FPen->Assign(Value); }
void TCanvas::SetBrush(const TBrush* Value) { FBrush->Assign(Value); }
void TCanvas::SetFont(const TFont* Value) { FFont->Assign(Value); }

// Returns the previous surface so that a caller can put it back after a nested use.
TWSCanvas* TCanvas::Bind(TWSCanvas* Surface) { return std::exchange(FSurface, Surface); }

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
  if (!FSurface) return;
  // Corners may come in either order; FillRect, by contrast, treats a reversed rectangle as empty.
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  if (X1 == X2 || Y1 == Y2) return;
  FSurface->Rectangle({X1, Y1, X2, Y2}, *FPen, *FBrush);
}

void TCanvas::FillRect(const TRect& Rect)
{
  if (!FSurface || FBrush->Style() == bsClear) return;
  if (Rect.Right <= Rect.Left || Rect.Bottom <= Rect.Top) return;
  FSurface->FillRect(Rect, *FBrush);
}

void TCanvas::TextOut(int X, int Y, const String& Text)
{
  if (!FSurface || Text.empty()) return;
  FSurface->TextOut(X, Y, Text, *FFont, *FBrush);
}

int TCanvas::TextWidth(const String& Text) const
{
  if (Text.empty()) return 0;
  return WidgetSet().TextWidth(*FFont, Text);
}

// The text plays no part: an empty string gets the same line height as a full one.
int TCanvas::TextHeight(const String&) const { return WidgetSet().LineHeight(*FFont); }

} // namespace quidlet
