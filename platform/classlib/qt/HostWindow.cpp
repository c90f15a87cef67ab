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
  std::unordered_map<uintptr_t, QPointer<QWidget>> byHandle;
  std::unordered_map<QWidget*, uintptr_t> byWidget;
  // Never a multiple of 4, so never one of the controls' handles.
  uintptr_t next = 0x10002;
};

HostTable& hosts()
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

HWND hostWindowHandle(QWidget* host)
{
  if (!host) return nullptr;
  HostTable& t = hosts();
  if (auto it = t.byWidget.find(host); it != t.byWidget.end()) return reinterpret_cast<HWND>(it->second);
  const uintptr_t h = t.next;
  t.next += 4;
  t.byHandle[h] = host;
  t.byWidget[host] = h;
  host->installEventFilter(new HostPaletteWatch(host));
  // A later widget at the same address must not inherit the handle.
  QObject::connect(host, &QObject::destroyed, [h, host] {
    hosts().byHandle.erase(h);
    hosts().byWidget.erase(host);
  });
  return reinterpret_cast<HWND>(h);
}

QWidget* hostWidget(HWND handle)
{
  HostTable& t = hosts();
  auto it = t.byHandle.find(reinterpret_cast<uintptr_t>(handle));
  return it == t.byHandle.end() ? nullptr : it->second.data();
}

void moveHostFocus(ControlPeer* from, bool forward)
{
  QWidget* w = from ? from->widget()->parentWidget() : nullptr;
  if (!w) return;
  // Qt's own Tab handling of a plain widget walks the window's focus chain
  // from the focus widget; the host gets the key as if it had reached it.
  QKeyEvent key(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                forward ? Qt::NoModifier : Qt::ShiftModifier);
  QCoreApplication::sendEvent(w, &key);
}

} // namespace quidlet
