// SPDX-License-Identifier: MIT
#include "classlib/qt/MenuPeer.h"

#include <QKeySequence>
#include <QMenu>

#include <quidlet/classlib/Forms.h>
#include <quidlet/classlib/Menus.h>
#include "classlib/qt/ApplicationPeer.h"
#include "classlib/qt/ControlPeer.h"
#include "classlib/qt/PeerInput.h"
#include "classlib/qt/StringQt.h"
#include <quidlet/rtl/ScopeExit.h>

namespace quidlet {

namespace {

// The shortcut as Qt writes it ("Ctrl+S"): only shown, never registered,
// so the menu takes no key from the window while it is closed.
QString shortCutText(TShortCut value)
{
  Word key;
  TShiftState shift;
  ShortCutToKey(value, key, shift);
  const int qtKey = qtKeyFromVirtualKey(key);
  if (qtKey == 0) return {};
  int combined = qtKey;
  if (shift.Contains(ssShift)) combined |= Qt::ShiftModifier;
  if (shift.Contains(ssCtrl)) combined |= Qt::ControlModifier;
  if (shift.Contains(ssAlt)) combined |= Qt::AltModifier;
  return QKeySequence(combined).toString(QKeySequence::NativeText);
}

bool inTree(const TMenuItem* root, const TMenuItem* item)
{
  for (int i = 0; i < root->Count(); ++i) {
    const TMenuItem* child = root->Items(i);
    if (child == item || inTree(child, item)) return true;
  }
  return false;
}

} // namespace

MenuPeer::MenuPeer(TPopupMenu* menu) : m_menu(menu) {}

MenuPeer::~MenuPeer() { delete m_qmenu.data(); }

void MenuPeer::Destroy()
{
  m_menu = nullptr;
  if (m_depth == 0) {
    delete this;
    return;
  }
  // Qt is inside one of the menu's handlers: let it return first.
  if (m_qmenu) m_qmenu->hide();
  deleteLater();
}

void MenuPeer::dispose(QMenu* menu)
{
  if (!menu) return;
  if (m_depth == 0) {
    delete menu;
    return;
  }
  menu->hide();
  menu->deleteLater();
}

bool MenuPeer::contains(const TMenuItem* item) const
{
  return m_menu && inTree(m_menu->Items(), item);
}

template <typename F>
void MenuPeer::run(TMenuItem* item, F&& f)
{
  if (!contains(item)) return; // freed, or taken out, while the menu was open
  ++m_depth;
  const TScopeExit left([this] { --m_depth; });
  try {
    f();
  } catch (...) {
    ApplicationPeer::reportCurrentException(item);
  }
}

void MenuPeer::Popup(int x, int y)
{
  if (!m_menu) return;
  dispose(m_qmenu);
  auto* menu = new QMenu;
  m_qmenu = menu;
  fill(menu, m_menu->Items());
  if (!menu->isEmpty()) menu->popup(QPoint(x, y));
}

void MenuPeer::fill(QMenu* target, TMenuItem* parent)
{
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    if (!item->Visible()) continue;
    if (item->IsLine()) {
      target->addSeparator();
      continue;
    }
    // The library's "&" accelerators are Qt's, "&&" included.
    QString text = toQString(item->Caption());
    if (item->Count() > 0) {
      QMenu* sub = target->addMenu(text);
      sub->menuAction()->setEnabled(item->Enabled());
      connect(sub, &QMenu::aboutToShow, this, [this, sub, item] {
        sub->clear();
        qDeleteAll(sub->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
        // As the library's menus do, the item hears of its submenu opening.
        run(item, [&] { item->Click(); });
        if (contains(item)) fill(sub, item);
      });
      continue;
    }
    if (item->ShortCut() != scNone)
      if (const QString keys = shortCutText(item->ShortCut()); !keys.isEmpty()) text += QLatin1Char('\t') + keys;
    QAction* action = target->addAction(text);
    action->setEnabled(item->Enabled());
    // Checkable only when checked: an unchecked item shows no box at all.
    if (item->Checked()) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    connect(action, &QAction::triggered, this, [this, item] { run(item, [&] { item->Click(); }); });
  }
}

} // namespace quidlet
