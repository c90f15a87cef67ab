// SPDX-License-Identifier: MIT
// TGraphicControl: a control without a window of its own; its peer takes no
// focus and paints through Paint with the control's canvas.

#include <quidlet/classlib/Canvas.h>
#include <quidlet/classlib/Controls.h>
#include <quidlet/classlib/WidgetSet.h>

namespace quidlet {

QUIDLET_PUBLISHED(TGraphicControl, B) {}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TGraphicControl::~TGraphicControl()
{
  // The peer paints with the canvas: it goes first.
  Destroying();
  DestroyPeer();
  delete FCanvas;
}

TCanvas* TGraphicControl::Canvas()
{
  if (!FCanvas) FCanvas = new TCanvas;
  return FCanvas;
}

void TGraphicControl::Paint() {}

void TGraphicControl::PaintOn(TWSCanvas& Surface)
{
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  TCanvasBinding binding(*canvas, Surface);
  Paint();
}

TPeerPtr TGraphicControl::CreatePeer(const TCreateParams& Params)
{
  return WidgetSet().CreateGraphicControl(this, Params);
}

} // namespace quidlet
