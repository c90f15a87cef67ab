// SPDX-License-Identifier: MIT
#pragma once
// Private: the application's Qt side. It carries posted messages through
// Qt's event loop and gives a top-level window the activation when the
// mouse is pressed in it (classic desktops do; bare platforms do not).

#include <QObject>
#include <QPointer>

#include <exception>
#include <vector>

#include <quidlet/classlib/Controls.h>

class QWidget;

namespace quidlet {

class ApplicationPeer : public QObject {
  Q_OBJECT

public:
  // The one instance; nullptr before Qt's application object exists.
  static ApplicationPeer* instance();
  // Makes window the active window now (and asks the window system for it).
  static void activate(QWidget* window);

  void post(HWND handle, uint32_t msg, uintptr_t wParam, intptr_t lParam);

  // A handler of some control has returned: a release that had to wait for
  // its form's handlers goes ahead once none of them is running.
  static void dispatchEnded()
  {
    if (s_deferredReleases != 0) retryReleases();
  }

  // The one report of an error at the boundary with Qt: the exception being
  // handled goes to the application object; nothing escapes back into Qt.
  static void reportCurrentException(TObject* sender) noexcept;
  // The same, later, from the event loop: for errors met where a message box
  // must not run (inside a paint). sender is looked up again then.
  static void reportLater(std::exception_ptr error, QObject* senderWidget);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void customEvent(QEvent* event) override;

private:
  explicit ApplicationPeer(QObject* parent);
  static void retryReleases();

  static inline int s_deferredReleases = 0;
  std::vector<HWND> m_deferredReleases;
};

} // namespace quidlet
