#pragma once
// Private: binds a TCanvas to the QPainter of a paint event for the length of
// a scope. A peer's paintEvent does
//   QPainter Painter(this);
//   TCanvasPaintScope Scope(*Control->Canvas(), Painter);
//   Control->Paint();
// and the canvas goes back to drawing nothing when the scope ends, also when
// Paint throws.

#include <QPainter>

#include "classlib/Canvas.h"

class TCanvasPaintScope {
public:
  TCanvasPaintScope(TCanvas& Canvas, QPainter& Painter);
  ~TCanvasPaintScope();
  TCanvasPaintScope(const TCanvasPaintScope&) = delete;
  TCanvasPaintScope& operator=(const TCanvasPaintScope&) = delete;

  // The painter a canvas is bound to, or nullptr outside a paint.
  static QPainter* PainterOf(const TCanvas& Canvas) { return static_cast<QPainter*>(Canvas.FPainter); }

private:
  TCanvas& FCanvas;
  void* FPrevious; // a nested paint (rare) restores the outer painter
};
