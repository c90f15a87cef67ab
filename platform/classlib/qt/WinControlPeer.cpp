// SPDX-License-Identifier: MIT
#include "classlib/qt/WinControlPeer.h"

#include <QEvent>
#include <QPainter>

#include "classlib/qt/CanvasQt.h"
#include "classlib/qt/HostWindow.h"

namespace quidlet {

QWidget* ParentWidgetOf(const TCreateParams& Params)
{
  TWinControl* parent = FindControl(Params.WndParent);
  if (!parent) return HostWidget(Params.WndParent);
  ControlPeer* peer = ControlPeer::of(parent);
  return peer ? peer->widget() : nullptr;
}

WinControlPeer::WinControlPeer(TWinControl* Control, const TCreateParams& Params)
    : QWidget(ParentWidgetOf(Params)), WinPeerOf(Control)
{
  // The library moves the focus itself (clicks, Tab, SetFocus).
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  setAutoFillBackground(true);
}

QPoint WinControlPeer::clientOffset() const
{
  return {};
}

bool WinControlPeer::event(QEvent* Event)
{
  if (RoutePeerInput(this, Event)) return true;
  const bool result = QWidget::event(Event);
  if (Event->type() == QEvent::FocusIn)
    focusIn(Event);
  else if (Event->type() == QEvent::FocusOut)
    focusOut(Event);
  return result;
}

GraphicControlPeer::GraphicControlPeer(TGraphicControl* Control, QWidget* Parent)
    : QWidget(Parent), PeerOf(Control)
{
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
}

bool GraphicControlPeer::event(QEvent* Event)
{
  if (RoutePeerInput(this, Event)) return true;
  return QWidget::event(Event);
}

void GraphicControlPeer::paintEvent(QPaintEvent*)
{
  auto* control = static_cast<TGraphicControl*>(m_control);
  if (!control) return;
  paint([&] {
    QPainter painter(this);
    CanvasQt surface(painter);
    control->PaintOn(surface);
  });
}

} // namespace quidlet
