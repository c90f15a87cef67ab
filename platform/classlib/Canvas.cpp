#include "classlib/Canvas.h"

#include <QPainter>
#include <QString>
#include <algorithm>

#include "classlib/TypInfo.h"
#include "classlib/qt/CanvasQt.h"
#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/TextLayoutCache.h"

QUIDLET_PUBLISHED(TCanvas, B)
{
  B.Class("Brush", &TCanvas::Brush, &TCanvas::SetBrush);
  B.Class("Font", &TCanvas::Font, &TCanvas::SetFont);
  B.Class("Pen", &TCanvas::Pen, &TCanvas::SetPen);
}

namespace {

// A frame Thickness pixels wide inside R, drawn as four fills: a pen-and-brush
// drawRect costs several times as much for the same pixels.
void FillFrame(QPainter& Painter, const QRect& R, int Thickness, const QColor& Color)
{
  if (2 * Thickness >= R.width() || 2 * Thickness >= R.height()) {
    Painter.fillRect(R, Color);
    return;
  }
  const int Inner = R.height() - 2 * Thickness;
  Painter.fillRect(R.x(), R.y(), R.width(), Thickness, Color);
  Painter.fillRect(R.x(), R.bottom() - Thickness + 1, R.width(), Thickness, Color);
  Painter.fillRect(R.x(), R.y() + Thickness, Thickness, Inner, Color);
  Painter.fillRect(R.right() - Thickness + 1, R.y() + Thickness, Thickness, Inner, Color);
}

} // namespace

TCanvas::TCanvas()
    : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()), FFont(std::make_unique<TFont>())
{
}

TCanvas::~TCanvas() = default;

void TCanvas::SetPen(const TPen* Value) { FPen->Assign(Value); }
void TCanvas::SetBrush(const TBrush* Value) { FBrush->Assign(Value); }
void TCanvas::SetFont(const TFont* Value) { FFont->Assign(Value); }

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
  QPainter* Painter = TCanvasPaintScope::PainterOf(*this);
  if (!Painter) return;
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  QRect R(X1, Y1, X2 - X1, Y2 - Y1);
  if (R.isEmpty()) return;

  const bool Fill = FBrush->Style() != bsClear;
  const QColor BrushColor = ToQColor(FBrush->Color());
  if (FPen->Style() == psClear) {
    // Without an outline the filled area ends one pixel short on the right and bottom.
    R.adjust(0, 0, -1, -1);
    if (Fill && !R.isEmpty()) Painter->fillRect(R, BrushColor);
    return;
  }
  const QColor PenColor = ToQColor(FPen->Color());
  if (Fill && PenColor == BrushColor) {
    Painter->fillRect(R, PenColor);
    return;
  }
  const int Thickness = std::max(1, FPen->Width());
  FillFrame(*Painter, R, Thickness, PenColor);
  const QRect Inner = R.adjusted(Thickness, Thickness, -Thickness, -Thickness);
  if (Fill && !Inner.isEmpty()) Painter->fillRect(Inner, BrushColor);
}

void TCanvas::FillRect(const TRect& Rect)
{
  QPainter* Painter = TCanvasPaintScope::PainterOf(*this);
  if (!Painter || FBrush->Style() == bsClear) return;
  const QRect R(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
  if (!R.isEmpty()) Painter->fillRect(R, ToQColor(FBrush->Color()));
}

void TCanvas::TextOut(int X, int Y, const String& Text)
{
  QPainter* Painter = TCanvasPaintScope::PainterOf(*this);
  if (!Painter || Text.empty()) return;
  const QFont Font = ToQFont(*FFont);
  const PreparedText& Prepared =
      PreparedTextFor(QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())), Font);
  if (FBrush->Style() != bsClear)
    Painter->fillRect(X, Y, Prepared.Width, Prepared.Height, ToQColor(FBrush->Color()));
  Painter->setFont(Font);
  Painter->setPen(ToQColor(FFont->Color()));
  Painter->drawStaticText(X, Y, Prepared.Text);
}

int TCanvas::TextWidth(const String& Text) const
{
  if (Text.empty()) return 0;
  return PreparedTextFor(QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())), ToQFont(*FFont)).Width;
}

int TCanvas::TextHeight(const String&) const { return LineHeightOf(*FFont); }
