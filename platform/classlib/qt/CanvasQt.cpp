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
  // Once the two opposite edges meet, the frame covers everything: thickness 2 in a height of 4
  // gives 4 >= 4, one fill. Past this test inner is at least 1.
  if (2 * thickness >= r.width() || 2 * thickness >= r.height()) {
    painter.fillRect(r, color);
    return;
  }
  const int inner = r.height() - 2 * thickness;
  painter.fillRect(r.x(), r.y(), r.width(), thickness, color);
  // QRect::bottom() is the last row inside, hence the + 1: for y 0, height 10 and thickness 2 this
  // starts at 8 and covers rows 8 and 9.
  painter.fillRect(r.x(), r.bottom() - thickness + 1, r.width(), thickness, color);
  // The corners belong to the top and bottom strips, so no pixel is filled twice.
  painter.fillRect(r.x(), r.y() + thickness, thickness, inner, color);
  painter.fillRect(r.right() - thickness + 1, r.y() + thickness, thickness, inner, color);
}

// Right and Bottom are exclusive: Left 2 and Right 5 give width 3, pixels 2 to 4. Reversed edges
// give a negative size, which isEmpty() catches in the callers.
QRect toQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

} // namespace

QColor CanvasQt::color(TColor c) const { return m_system ? toQColor(c, *m_system) : toQColor(c); }

void CanvasQt::Rectangle(const TRect& rect, const TPen& pen, const TBrush& brush)
{
  QRect r = toQRect(rect);
  if (r.isEmpty()) return;
  const bool fill = brush.Style() != bsClear;
  const QColor brushColor = color(brush.Color());
  if (pen.Style() == psClear) {
    // Without an outline the filled area ends one pixel short on the right and bottom.
    r.adjust(0, 0, -1, -1);
    // A rectangle one pixel wide or high has nothing left after the shrink.
    if (fill && !r.isEmpty()) m_painter.fillRect(r, brushColor);
    return;
  }
  const QColor penColor = color(pen.Color());
  if (fill && penColor == brushColor) {
    m_painter.fillRect(r, penColor);
    return;
  }
  // A pen width of 0 or less still draws a one-pixel outline.
  const int thickness = std::max(1, pen.Width());
  fillFrame(m_painter, r, thickness, penColor);
  const QRect inner = r.adjusted(thickness, thickness, -thickness, -thickness);
  if (fill && !inner.isEmpty()) m_painter.fillRect(inner, brushColor);
}

void CanvasQt::FillRect(const TRect& rect, const TBrush& brush)
{
  const QRect r = toQRect(rect);
  if (!r.isEmpty()) m_painter.fillRect(r, color(brush.Color()));
}

void CanvasQt::TextOut(int x, int y, const String& text, const TFont& textFont, const TBrush& brush)
{
  const QFont font = toQFont(textFont);
  // Measured with the same font the painter gets below, so the background fits the drawn text.
  const PreparedText& prepared = preparedTextFor(toQString(text), font);
  if (brush.Style() != bsClear) m_painter.fillRect(x, y, prepared.width, prepared.height, color(brush.Color()));
  m_painter.setFont(font);
  m_painter.setPen(color(textFont.Color()));
  // drawStaticText places the text's top left corner, not its baseline, at x, y, matching the
  // background's corner.
  m_painter.drawStaticText(x, y, prepared.text);
}

} // namespace quidlet
