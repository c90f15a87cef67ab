// SPDX-License-Identifier: MIT
#pragma once
// Private: the Qt side of a popup menu. Each popup builds a new QMenu from
// the items; a submenu is built when it opens, after its item's OnClick, so
// that a handler can still change the items below it. Nothing thrown by an
// item's handler gets back into Qt: the application object reports it.

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <quidlet/classlib/WidgetSet.h>

namespace quidlet {

class TMenuItem;
class TPopupMenu;

class MenuPeer : public QObject, public TWSPopupMenu {
  Q_OBJECT

public:
  explicit MenuPeer(TPopupMenu* menu);
  ~MenuPeer() override;

  // Shows the items at a screen position; an empty menu is not shown.
  void Popup(int x, int y) override;
  // The menu built last (shown or not), or nullptr.
  QMenu* menu() const { return m_qmenu; }

  // Deletes the peer now, or (while it runs an item's handler) as soon as
  // that returns; either way the menu no longer reaches its items.
  void Destroy() override;

private:
  void fill(QMenu* target, TMenuItem* parent);
  // Runs f for an item still in the menu, reporting what it throws.
  template <typename F>
  void run(TMenuItem* item, F&& f);
  bool contains(const TMenuItem* item) const;
  void dispose(QMenu* menu);

  TPopupMenu* m_menu;
  QPointer<QMenu> m_qmenu;
  int m_depth = 0;
};

} // namespace quidlet
