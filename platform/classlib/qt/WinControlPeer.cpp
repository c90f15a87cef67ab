// SPDX-License-Identifier: MIT
#include "classlib/qt/WinControlPeer.h"

#include <QEvent>
#include <QPainter>

#include "classlib/qt/CanvasQt.h"
#include "classlib/qt/HostWindow.h"

namespace quidlet {

QWidget* parentWidgetOf(const TCreateParams& params)
{
  // A handle of one of the library's controls resolves to its peer's widget, any other is left to
  // hostWidget. A null result makes the new peer a top-level widget.
  TWinControl* parent = FindControl(params.WndParent);
  if (!parent) return hostWidget(params.WndParent);
  ControlPeer* peer = ControlPeer::of(parent);
  return peer ? peer->widget() : nullptr;
}

WinControlPeer::WinControlPeer(TWinControl* control, const TCreateParams& params)
    : QWidget(parentWidgetOf(params)), WinPeerOf(control)
{
  // The library moves the focus itself (clicks, Tab, SetFocus).
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  // Qt fills the background from the palette before painting; GraphicControlPeer leaves this off,
  // so its parent shows through.
  setAutoFillBackground(true);
}

QPoint WinControlPeer::clientOffset() const
{
  return {};
}

bool WinControlPeer::event(QEvent* e)
{
  if (routePeerInput(this, e)) return true;
  const bool result = QWidget::event(e);
  // Runs only after QWidget has handled the event, and not at all for input that routePeerInput
  // took.
  focusChanged(e);
  return result;
}

GraphicControlPeer::GraphicControlPeer(TGraphicControl* control, QWidget* parent)
    : QWidget(parent), PeerOf(control)
{
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
}

bool GraphicControlPeer::event(QEvent* e)
{
  if (routePeerInput(this, e)) return true;
  return QWidget::event(e);
}

void GraphicControlPeer::paintEvent(QPaintEvent*)
{
  auto* control = static_cast<TGraphicControl*>(m_control);
  if (!control) return;
  paint([&] {
    // The painter lives inside the callback and is declared before the canvas that draws through
    // it, so it outlives the canvas.
    QPainter painter(this);
    CanvasQt surface(painter);
    control->PaintOn(surface);
  });
}

} // namespace quidlet
