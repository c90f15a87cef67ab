// SPDX-License-Identifier: MIT
#include "classlib/qt/CanvasQt.h"

#include <QString>

#include <algorithm>

#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/TextLayoutCache.h"
#include "classlib/qt/StringQt.h"

namespace quidlet {

namespace {

// A frame thickness pixels wide inside r, drawn as four fills: a pen-and-brush
// drawRect costs several times as much for the same pixels.
void fillFrame(QPainter& painter, const QRect& r, int thickness, const QColor& color)
{
  if (2 * thickness >= r.width() || 2 * thickness >= r.height()) {
    painter.fillRect(r, color);
    return;
  }
  const int inner = r.height() - 2 * thickness;
  painter.fillRect(r.x(), r.y(), r.width(), thickness, color);
  painter.fillRect(r.x(), r.bottom() - thickness + 1, r.width(), thickness, color);
  painter.fillRect(r.x(), r.y() + thickness, thickness, inner, color);
  painter.fillRect(r.right() - thickness + 1, r.y() + thickness, thickness, inner, color);
}

QRect toQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

} // namespace

QColor CanvasQt::color(TColor Color) const { return m_system ? toQColor(Color, *m_system) : toQColor(Color); }

void CanvasQt::Rectangle(const TRect& R, const TPen& Pen, const TBrush& Brush)
{
  QRect r = toQRect(R);
  if (r.isEmpty()) return;
  const bool fill = Brush.Style() != bsClear;
  const QColor brushColor = color(Brush.Color());
  if (Pen.Style() == psClear) {
    // Without an outline the filled area ends one pixel short on the right and bottom.
    r.adjust(0, 0, -1, -1);
    if (fill && !r.isEmpty()) m_painter.fillRect(r, brushColor);
    return;
  }
  const QColor penColor = color(Pen.Color());
  if (fill && penColor == brushColor) {
    m_painter.fillRect(r, penColor);
    return;
  }
  const int thickness = std::max(1, Pen.Width());
  fillFrame(m_painter, r, thickness, penColor);
  const QRect inner = r.adjusted(thickness, thickness, -thickness, -thickness);
  if (fill && !inner.isEmpty()) m_painter.fillRect(inner, brushColor);
}

void CanvasQt::FillRect(const TRect& R, const TBrush& Brush)
{
  const QRect r = toQRect(R);
  if (!r.isEmpty()) m_painter.fillRect(r, color(Brush.Color()));
}

void CanvasQt::TextOut(int X, int Y, const String& Text, const TFont& Font, const TBrush& Brush)
{
  const QFont font = toQFont(Font);
  const PreparedText& prepared =
      preparedTextFor(toQString(Text), font);
  if (Brush.Style() != bsClear) m_painter.fillRect(X, Y, prepared.width, prepared.height, color(Brush.Color()));
  m_painter.setFont(font);
  m_painter.setPen(color(Font.Color()));
  m_painter.drawStaticText(X, Y, prepared.text);
}

} // namespace quidlet
