// SPDX-License-Identifier: MIT
#include "classlib/qt/WinControlPeer.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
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

namespace {
unsigned KindOf(QEvent::Type Type)
{
  switch (Type) {
  case QEvent::ContextMenu: return PeerContextMenu;
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::Enter:
  case QEvent::Leave: return PeerMouse;
  case QEvent::KeyPress:
  case QEvent::KeyRelease: return PeerKeys;
  default: return 0;
  }
}
} // namespace

bool RoutePeerInput(ControlPeer* Peer, QEvent* Event, unsigned Kinds)
{
  if (!(KindOf(Event->type()) & Kinds)) return false;
  switch (Event->type()) {
  case QEvent::ContextMenu: {
    auto* e = static_cast<QContextMenuEvent*>(Event);
    // The library's own request for the toolkit's menu (an edit's standard
    // commands) goes on to the widget.
    if (e->reason() == QContextMenuEvent::Other) return false;
    // The Menu key arrives as a key press too (WM_KEYDOWN asks for the
    // menu); X11 sends this event first, and it must not show a second one.
    if (e->reason() == QContextMenuEvent::Mouse) Peer->contextMenu(e);
    Event->accept();
    return true;
  }
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
    Peer->mouseButton(static_cast<QMouseEvent*>(Event));
    Event->accept();
    return true;
  case QEvent::MouseMove:
    Peer->mouseMove(static_cast<QMouseEvent*>(Event));
    Event->accept();
    return true;
  case QEvent::Enter:
    Peer->mouseEnter(Event);
    return false;
  case QEvent::Leave:
    Peer->mouseLeave(Event);
    return false;
  case QEvent::KeyPress:
    Peer->keyPress(static_cast<QKeyEvent*>(Event));
    Event->accept();
    return true;
  case QEvent::KeyRelease:
    Peer->keyRelease(static_cast<QKeyEvent*>(Event));
    Event->accept();
    return true;
  default:
    return false;
  }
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
