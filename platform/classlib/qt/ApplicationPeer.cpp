// SPDX-License-Identifier: MIT
#include "classlib/qt/ApplicationPeer.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <quidlet/classlib/Forms.h>
#include "classlib/qt/ControlPeer.h"

namespace quidlet {

namespace {

const QEvent::Type postedMessageType = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessageEvent : public QEvent {
public:
  PostedMessageEvent(HWND h, uint32_t m, uintptr_t w, intptr_t l)
      : QEvent(postedMessageType), handle(h), msg(m), wParam(w), lParam(l)
  {
  }
  HWND handle;
  uint32_t msg;
  uintptr_t wParam;
  intptr_t lParam;
};

QPointer<ApplicationPeer> theInstance;

// Controls handling a posted message right now.
std::vector<TControl*>& postedDispatch()
{
  static std::vector<TControl*> list;
  return list;
}

// A control (or one inside it) is in the middle of handling something.
bool isBusy(TControl* control)
{
  if (control->Peer() && control->Peer()->IsDispatching()) return true;
  auto& posted = postedDispatch();
  if (std::find(posted.begin(), posted.end(), control) != posted.end()) return true;
  if (TWinControl* win = control->AsWinControl())
    for (int i = 0; i < win->ControlCount(); ++i)
      if (isBusy(win->Controls(i))) return true;
  return false;
}

} // namespace

ApplicationPeer::ApplicationPeer(QObject* parent) : QObject(parent) {}

ApplicationPeer* ApplicationPeer::instance()
{
  if (!theInstance) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return nullptr;
    theInstance = new ApplicationPeer(app);
    app->installEventFilter(theInstance);
  }
  return theInstance;
}

void ApplicationPeer::activate(QWidget* window)
{
  if (!window) return;
  window = window->window();
  // Now, for the handler that is running; the window system's confirmation
  // (queued behind any activation it still owes) comes back to the same window.
  QApplication::setActiveWindow(window);
  window->activateWindow();
}

void ApplicationPeer::post(HWND handle, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
  QCoreApplication::postEvent(this, new PostedMessageEvent(handle, msg, wParam, lParam));
}

void ApplicationPeer::customEvent(QEvent* event)
{
  if (event->type() != postedMessageType) return;
  auto* posted = static_cast<PostedMessageEvent*>(event);
  TWinControl* control = FindControl(posted->handle);
  if (!control) return; // the window is gone: the message goes nowhere
  if (posted->msg == CM_RELEASE && isBusy(control)) {
    // Still inside one of its own handlers (a nested loop): released when
    // the last of them returns.
    m_deferredReleases.push_back(posted->handle);
    ++s_deferredReleases;
    return;
  }
  auto& list = postedDispatch();
  list.push_back(control);
  try {
    control->Perform(posted->msg, posted->wParam, posted->lParam);
  } catch (...) {
    // The control may be gone; report without a sender then.
    reportCurrentException(FindControl(posted->handle));
  }
  auto it = std::find(list.begin(), list.end(), control);
  if (it != list.end()) list.erase(it);
  dispatchEnded();
}

void ApplicationPeer::retryReleases()
{
  if (!theInstance) return;
  std::vector<HWND> waiting;
  waiting.swap(theInstance->m_deferredReleases);
  s_deferredReleases = 0;
  for (HWND h : waiting) {
    TWinControl* control = FindControl(h);
    if (!control) continue; // gone some other way
    if (isBusy(control)) {
      theInstance->m_deferredReleases.push_back(h);
      ++s_deferredReleases;
    } else {
      // Through the queue: the handler that just returned may still be on
      // the stack below us.
      theInstance->post(h, CM_RELEASE, 0, 0);
    }
  }
}

void ApplicationPeer::reportCurrentException(TObject* sender) noexcept
{
  try {
    if (Application) Application->HandleException(sender);
  } catch (...) {
    // The report itself failed; nothing may reach Qt.
  }
}

void ApplicationPeer::reportLater(std::exception_ptr error, QObject* senderWidget)
{
  ApplicationPeer* self = instance();
  if (!self || !error) return;
  QPointer<QObject> widget(senderWidget);
  QMetaObject::invokeMethod(
      self,
      [error, widget] {
        ControlPeer* peer = widget ? ControlPeer::of(widget.data()) : nullptr;
        TObject* sender = peer ? peer->control() : nullptr;
        try {
          std::rethrow_exception(error);
        } catch (...) {
          reportCurrentException(sender);
        }
      },
      Qt::QueuedConnection);
}

bool ApplicationPeer::eventFilter(QObject* watched, QEvent* event)
{
  const QEvent::Type type = event->type();
  if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && event->spontaneous()) {
    if (auto* widget = qobject_cast<QWidget*>(watched)) {
      QWidget* window = widget->window();
      if (window != QApplication::activeWindow() && window->isVisible() &&
          window->windowType() != Qt::Popup && ControlPeer::of(window))
        activate(window);
    }
  }
  return QObject::eventFilter(watched, event);
}

} // namespace quidlet
