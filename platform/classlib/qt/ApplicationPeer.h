#pragma once
// Private: the application's Qt side. It carries posted messages through
// Qt's event loop and gives a top-level window the activation when the
// mouse is pressed in it (classic desktops do; bare platforms do not).

#include <QObject>
#include <QPointer>

#include "classlib/Controls.h"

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

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void customEvent(QEvent* event) override;

private:
  explicit ApplicationPeer(QObject* parent);
};

} // namespace quidlet
