// SPDX-License-Identifier: MIT
#include "classlib/qt/HostWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include <unordered_map>

#include "classlib/qt/ControlPeer.h"
#include "classlib/qt/PeerLooks.h"

namespace quidlet {

namespace {
struct HostTable {
  std::unordered_map<uintptr_t, QPointer<QWidget>> ByHandle;
  std::unordered_map<QWidget*, uintptr_t> ByWidget;
  // Never a multiple of 4, so never one of the controls' handles.
  uintptr_t Next = 0x10002;
};

HostTable& Hosts()
{
  static HostTable table;
  return table;
}

// A host's palette changed (its own, or the application's that it shows):
// the controls in it work out their system colours from it again. Those
// they left to the host follow by themselves; this catches the ones they
// had to make their own.
class HostPaletteWatch : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override
  {
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange)
      if (auto* host = qobject_cast<QWidget*>(watched)) {
        reapplyChildren(host, false, true);
        for (QWidget* w : host->findChildren<QWidget*>())
          if (ControlPeer::of(w) && !w->isWindow()) reapplyChildren(w, false, true);
      }
    return false;
  }
};
} // namespace

HWND hostWindowHandle(QWidget* Host)
{
  if (!Host) return nullptr;
  HostTable& t = Hosts();
  if (auto it = t.ByWidget.find(Host); it != t.ByWidget.end()) return reinterpret_cast<HWND>(it->second);
  const uintptr_t h = t.Next;
  t.Next += 4;
  t.ByHandle[h] = Host;
  t.ByWidget[Host] = h;
  Host->installEventFilter(new HostPaletteWatch(Host));
  // A later widget at the same address must not inherit the handle.
  QObject::connect(Host, &QObject::destroyed, [h, Host] {
    Hosts().ByHandle.erase(h);
    Hosts().ByWidget.erase(Host);
  });
  return reinterpret_cast<HWND>(h);
}

QWidget* hostWidget(HWND Handle)
{
  HostTable& t = Hosts();
  auto it = t.ByHandle.find(reinterpret_cast<uintptr_t>(Handle));
  return it == t.ByHandle.end() ? nullptr : it->second.data();
}

void moveHostFocus(ControlPeer* From, bool Forward)
{
  QWidget* w = From ? From->widget()->parentWidget() : nullptr;
  if (!w) return;
  // Qt's own Tab handling of a plain widget walks the window's focus chain
  // from the focus widget; the host gets the key as if it had reached it.
  QKeyEvent key(QEvent::KeyPress, Forward ? Qt::Key_Tab : Qt::Key_Backtab,
                Forward ? Qt::NoModifier : Qt::ShiftModifier);
  QCoreApplication::sendEvent(w, &key);
}

} // namespace quidlet
