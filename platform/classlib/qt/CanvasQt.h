// SPDX-License-Identifier: MIT
#pragma once
// Private: the drawing surface a peer's paint event hands to the library. A
// peer's paintEvent does
//   QPainter Painter(this);
//   CanvasQt Surface(Painter);
//   Control->PaintOn(Surface);
// and the control's canvas draws through it while its Paint runs.

#include <QPainter>

#include <quidlet/classlib/WidgetSet.h>

namespace quidlet {

class CanvasQt : public TWSCanvas {
public:
  // System colours come from System (a window's own palette) where given,
  // else from the application's.
  explicit CanvasQt(QPainter& painter, const QPalette* System = nullptr) : m_painter(painter), m_system(System) {}

  QPainter& painter() const { return m_painter; }

  void Rectangle(const TRect& rect, const TPen& pen, const TBrush& brush) override;
  void FillRect(const TRect& rect, const TBrush& brush) override;
  void TextOut(int x, int y, const String& text, const TFont& textFont, const TBrush& brush) override;

private:
  QColor color(TColor c) const;

  QPainter& m_painter;
  const QPalette* m_system = nullptr;
};

} // namespace quidlet
