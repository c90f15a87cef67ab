#include "classlib/qt/FormPeer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>

#include "classlib/Forms.h"
#include "classlib/qt/ApplicationPeer.h"
#include "classlib/qt/CanvasQt.h"
#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/WinControlPeer.h"

FormPeer::FormPeer(TForm* form, const TCreateParams&) : QWidget(nullptr), WinPeer(form)
{
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  setAutoFillBackground(true);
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
  case bsNone: flags = Qt::Window | Qt::FramelessWindowHint; break;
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
  if (TForm* f = form()) setWindowTitle(QString::fromStdString(f->Caption()));
}

void FormPeer::ApplyColor()
{
  if (m_control) SetOwnColors(this, {{QPalette::Window, m_control->Color()}});
}

bool FormPeer::event(QEvent* e)
{
  if (RoutePeerInput(this, e)) return true;
  switch (e->type()) {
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
  case QEvent::FocusIn: {
    const bool result = QWidget::event(e);
    focusIn(e);
    return result;
  }
  case QEvent::FocusOut: {
    const bool result = QWidget::event(e);
    focusOut(e);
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
  call(nullptr, [&] {
    QPainter painter(this);
    CanvasQt surface(painter);
    f->PaintOn(surface);
  });
}

void FormPeer::closeEvent(QCloseEvent* e)
{
  // The window system asks: the form decides through WM_CLOSE.
  e->ignore();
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
