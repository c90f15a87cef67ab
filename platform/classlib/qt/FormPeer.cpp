// SPDX-License-Identifier: MIT
#include "classlib/qt/FormPeer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <quidlet/classlib/Forms.h>
#include "classlib/qt/ApplicationPeer.h"
#include "classlib/qt/CanvasQt.h"
#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/WinControlPeer.h"
#include "classlib/qt/StringQt.h"

namespace quidlet {

bool compositorPlacesPopups()
{
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {
// xdg_positioner's constraint adjustments: slide_x | slide_y | flip_y.
constexpr uint KeepBelowOrAbove = 1 | 2 | 8;
} // namespace

FormPeer::FormPeer(TForm* form, const TCreateParams&) : QWidget(nullptr), WinPeerOf(form)
{
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  // A form that paints all of its client area itself is not filled first,
  // and its Color is not made the window's palette: that palette would be
  // resolved again by each child made in it, for a fill nobody sees.
  if (form->ControlStyle().Contains(csOpaque)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  } else {
    setAutoFillBackground(true);
  }
  setAttribute(Qt::WA_DeleteOnClose, false);
  ApplyBorder();
}

TForm* FormPeer::form() const { return static_cast<TForm*>(m_control); }

void FormPeer::ApplyBorder()
{
  TForm* f = form();
  if (!f) return;
  Qt::WindowFlags flags;
  switch (f->BorderStyle()) {
  case bsNone: flags = (popupAnchor() ? Qt::Popup : Qt::Window) | Qt::FramelessWindowHint; break;
  case bsDialog: flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint; break;
  case bsToolWindow:
  case bsSizeToolWin: flags = Qt::Tool; break;
  default: flags = Qt::Window; break;
  }
  const bool visible = isVisible();
  setWindowFlags(flags);
  if (visible) show();
  ApplyBounds();
}

QWidget* FormPeer::popupAnchor() const
{
  TForm* f = form();
  if (!f || f->BorderStyle() != bsNone || !f->PopupAnchor() || !compositorPlacesPopups()) return nullptr;
  ControlPeer* anchor = ControlPeer::of(f->PopupAnchor());
  return anchor ? anchor->widget() : nullptr;
}

void FormPeer::attachToAnchor()
{
  QWidget* anchor = popupAnchor();
  QWindow* handle = windowHandle();
  if (!anchor || !handle || !anchor->window()->windowHandle()) return;
  handle->setTransientParent(anchor->window()->windowHandle());
  // Read by Qt's Wayland plugin when it makes the popup surface, from Qt 6.6;
  // older ones anchor a single pixel at the place the form asked for. The
  // anchor's size, its bottom-left corner at that place: the same spot as
  // before unless the compositor flips the popup over the anchor.
  const QPoint at = geometry().topLeft() - anchor->window()->geometry().topLeft();
  const QRect rect(QPoint(at.x(), at.y() - anchor->height()), anchor->size());
  handle->setProperty("_q_waylandPopupAnchorRect", rect);
  handle->setProperty("_q_waylandPopupAnchor", QVariant::fromValue(Qt::Edges(Qt::BottomEdge | Qt::LeftEdge)));
  handle->setProperty("_q_waylandPopupGravity", QVariant::fromValue(Qt::Edges(Qt::BottomEdge | Qt::RightEdge)));
  handle->setProperty("_q_waylandPopupConstraintAdjustment", KeepBelowOrAbove);
}

void FormPeer::ApplyBounds()
{
  TForm* f = form();
  if (!f) return;
  move(f->Left(), f->Top());
  const QSize size(std::max(0, f->Width()), std::max(0, f->Height()));
  const TFormBorderStyle bs = f->BorderStyle();
  if (bs == bsSingle || bs == bsDialog || bs == bsToolWindow) {
    setFixedSize(size);
  } else {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size);
  }
}

void FormPeer::ShowWindow()
{
  show();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise(); // unsupported there
  activateWindow();
}

bool FormPeer::HideWindow()
{
  const bool wasActive = QApplication::activeWindow() == this;
  hide();
  return wasActive;
}

bool FormPeer::Active() const { return isActiveWindow(); }
void FormPeer::Activate() { ApplicationPeer::activate(this); }
void FormPeer::FocusWindow() { setFocus(Qt::ActiveWindowFocusReason); }

void FormPeer::ApplyText()
{
  if (TForm* f = form()) setWindowTitle(toQString(f->Caption()));
}

void FormPeer::ApplyColor()
{
  if (m_control && !testAttribute(Qt::WA_OpaquePaintEvent))
    setOwnColors(this, {{QPalette::Window, m_control->Color()}});
}

bool FormPeer::event(QEvent* e)
{
  // A press outside a popup (the second of a double click arrives as a
  // double click only) is Qt's to handle: it closes the popup.
  if (windowType() == Qt::Popup &&
      (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) &&
      !rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
    return QWidget::event(e);
  if (routePeerInput(this, e)) return true;
  switch (e->type()) {
  case QEvent::Show:
    // Sent before the window system sees the window: the last moment to
    // say whose popup it is.
    if (windowType() == Qt::Popup) attachToAnchor();
    return QWidget::event(e);
  case QEvent::WindowActivate: {
    const bool result = QWidget::event(e);
    call(e, [&] {
      form()->Perform(CM_ACTIVATE);
      QWidget* focus = QApplication::focusWidget();
      if (m_control && (!focus || focus->window() != this)) form()->FocusFirstControl();
    });
    return result;
  }
  case QEvent::WindowDeactivate: {
    const bool result = QWidget::event(e);
    call(e, [&] { form()->Perform(CM_DEACTIVATE); });
    return result;
  }
  case QEvent::FocusIn:
  case QEvent::FocusOut: {
    const bool result = QWidget::event(e);
    focusChanged(e);
    return result;
  }
  default:
    return QWidget::event(e);
  }
}

void FormPeer::paintEvent(QPaintEvent*)
{
  TForm* f = form();
  if (!f) return;
  paint([&] {
    QPainter painter(this);
    // A form that paints itself holds no colour of its own in its palette:
    // its system colours are those of the palette it was given (a host's).
    CanvasQt surface(painter, testAttribute(Qt::WA_OpaquePaintEvent) ? &palette() : nullptr);
    f->PaintOn(surface);
  });
}

void FormPeer::closeEvent(QCloseEvent* e)
{
  e->ignore();
  // A popup never becomes the active window; Qt closes it on a click
  // outside, or when the compositor ends its grab. For the form that is
  // losing the activation, and it decides what follows.
  if (windowType() == Qt::Popup) {
    call(e, [&] { form()->Perform(CM_DEACTIVATE); });
    return;
  }
  // The window system asks: the form decides through WM_CLOSE.
  call(e, [&] { form()->Perform(WM_CLOSE); });
}

void FormPeer::resizeEvent(QResizeEvent* e)
{
  QWidget::resizeEvent(e);
  TForm* f = form();
  if (!f || (width() == f->Width() && height() == f->Height())) return;
  call(e, [&] { f->SetBounds(f->Left(), f->Top(), width(), height()); });
}

void FormPeer::moveEvent(QMoveEvent* e)
{
  QWidget::moveEvent(e);
  TForm* f = form();
  if (!f || !isVisible() || (x() == f->Left() && y() == f->Top())) return;
  call(e, [&] { f->SetBounds(x(), y(), f->Width(), f->Height()); });
}

} // namespace quidlet
