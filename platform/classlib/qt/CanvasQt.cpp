#include "classlib/qt/CanvasQt.h"

TCanvasPaintScope::TCanvasPaintScope(TCanvas& Canvas, QPainter& Painter)
    : FCanvas(Canvas), FPrevious(Canvas.FPainter)
{
  FCanvas.FPainter = &Painter;
}

TCanvasPaintScope::~TCanvasPaintScope() { FCanvas.FPainter = FPrevious; }
