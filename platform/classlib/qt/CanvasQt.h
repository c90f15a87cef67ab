#pragma once
// Private: the drawing surface a peer's paint event hands to the library. A
// peer's paintEvent does
//   QPainter Painter(this);
//   CanvasQt Surface(Painter);
//   Control->PaintOn(Surface);
// and the control's canvas draws through it while its Paint runs.

#include <QPainter>

#include "classlib/WidgetSet.h"

namespace quidlet {

class CanvasQt : public TWSCanvas {
public:
  explicit CanvasQt(QPainter& painter) : m_painter(painter) {}

  QPainter& painter() const { return m_painter; }

  void Rectangle(const TRect& R, const TPen& Pen, const TBrush& Brush) override;
  void FillRect(const TRect& R, const TBrush& Brush) override;
  void TextOut(int X, int Y, const String& Text, const TFont& Font, const TBrush& Brush) override;

private:
  QPainter& m_painter;
};

} // namespace quidlet
