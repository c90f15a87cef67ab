// SPDX-License-Identifier: MIT
#include "classlib/qt/Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QFontMetrics>

#include <algorithm>

#include <quidlet/classlib/Menus.h>
#include <quidlet/classlib/StdCtrls.h>
#include "classlib/qt/EditPeer.h"
#include "classlib/qt/FormPeer.h"
#include "classlib/qt/SpeedButtonPeer.h"
#include "classlib/qt/WinControlPeer.h"
#include "classlib/qt/StringQt.h"

namespace quidlet {

namespace {

// Any peer's widget: named and described by its control when that gives a
// name or description (kept in the peer), else as Qt names any widget (a
// window by its title, a widget by its buddy label, described by its tooltip).
class ControlAccessible : public QAccessibleWidget {
public:
  ControlAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

  QString text(QAccessible::Text t) const override
  {
    // Looked up at each call: while Qt takes the widget down, the peer's
    // part of it is already gone and the lookup finds none.
    if (const ControlPeer* peer = ControlPeer::of(widget())) {
      const String* own = t == QAccessible::Name          ? &peer->accessibleName()
                          : t == QAccessible::Description ? &peer->accessibleDescription()
                                                          : nullptr;
      if (own && !own->empty()) return toQString(*own);
    }
    return QAccessibleWidget::text(t);
  }
};

// The box as an editable text. Reading is the line edit's; every change of
// the text goes through the control, so that its gate and its paste rules
// hold for assistive tools as for the keyboard.
class EditAccessible : public ControlAccessible,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
  explicit EditAccessible(EditPeer* peer) : ControlAccessible(peer, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType t) override
  {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override
  {
    if (t == QAccessible::Value) return edit()->text();
    return ControlAccessible::text(t);
  }

  void setText(QAccessible::Text t, const QString& text) override
  {
    if (t != QAccessible::Value) {
      QAccessibleWidget::setText(t, text);
      return;
    }
    replaceText(0, static_cast<int>(edit()->text().size()), text);
  }

  QAccessible::State state() const override
  {
    QAccessible::State s = QAccessibleWidget::state();
    s.selectableText = true;
    if (edit()->isReadOnly())
      s.readOnly = true;
    else
      s.editable = true;
    // The line edit takes no focus of its own: the control decides.
    if (auto* c = control(); c && c->CanFocus()) s.focusable = true;
    return s;
  }

  // Actions: focusing, through the library, as a click or Tab does.
  QStringList actionNames() const override
  {
    QStringList names = QAccessibleWidget::actionNames();
    if (auto* c = control(); c && c->CanFocus() && !names.contains(setFocusAction())) names << setFocusAction();
    return names;
  }

  void doAction(const QString& name) override
  {
    if (name != setFocusAction()) {
      QAccessibleWidget::doAction(name);
      return;
    }
    edit()->call(nullptr, [this] {
      if (auto* c = control(); c && c->CanFocus() && !c->Focused()) c->SetFocus();
    });
  }

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override
  {
    *start = *end = 0;
    if (index != 0 || !edit()->hasSelectedText()) return;
    *start = static_cast<int>(edit()->selectionStart());
    *end = static_cast<int>(edit()->selectionEnd());
  }
  int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override
  {
    if (index == 0) perform(EM_SETSEL, static_cast<uintptr_t>(-1), 0);
  }
  void setSelection(int index, int start, int end) override
  {
    if (index != 0) return;
    perform(EM_SETSEL, static_cast<uintptr_t>(std::max(0, start)), std::max(0, end));
  }
  int cursorPosition() const override { return edit()->cursorPosition(); }
  void setCursorPosition(int position) override
  {
    perform(EM_SETSEL, static_cast<uintptr_t>(std::max(0, position)), std::max(0, position));
  }
  QString text(int start, int end) const override
  {
    const QString all = edit()->text();
    start = std::clamp(start, 0, static_cast<int>(all.size()));
    end = std::clamp(end, start, static_cast<int>(all.size()));
    return all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(edit()->text().size()); }
  QRect characterRect(int offset) const override
  {
    const QString all = edit()->text();
    if (offset < 0 || offset >= all.size()) return {};
    // Measured from where the caret is drawn, so scrolling and alignment count.
    const QFontMetrics fm(edit()->font());
    const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int x = caret.center().x() + fm.horizontalAdvance(all.left(offset)) -
                  fm.horizontalAdvance(all.left(edit()->cursorPosition()));
    const QRect r(x, caret.top(), fm.horizontalAdvance(all.mid(offset, 1)), caret.height());
    return QRect(edit()->mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint& point) const override
  {
    const QPoint local = edit()->mapFromGlobal(point);
    return edit()->rect().contains(local) ? edit()->cursorPositionAt(local) : -1;
  }
  void scrollToSubstring(int start, int) override { setCursorPosition(start); }
  QString attributes(int offset, int* start, int* end) const override
  {
    *start = *end = offset;
    return {};
  }

  // QAccessibleEditableTextInterface: a paste at the position, of the range,
  // or a deletion of the range, as the control's messages.
  void insertText(int offset, const QString& text) override
  {
    const TPasteSource source{toUtf8String(text), std::max(0, offset)};
    perform(WM_PASTE, 0, reinterpret_cast<intptr_t>(&source));
  }
  void replaceText(int start, int end, const QString& text) override
  {
    edit()->call(nullptr, [&] {
      control()->Perform(EM_SETSEL, static_cast<uintptr_t>(std::max(0, start)), std::max(0, end));
      if (!control()) return;
      const TPasteSource source{toUtf8String(text), -1};
      control()->Perform(WM_PASTE, 0, reinterpret_cast<intptr_t>(&source));
    });
  }
  void deleteText(int start, int end) override
  {
    if (end <= start) return;
    edit()->call(nullptr, [&] {
      control()->Perform(EM_SETSEL, static_cast<uintptr_t>(std::max(0, start)), end);
      if (control()) control()->Perform(WM_CLEAR);
    });
  }

private:
  EditPeer* edit() const { return static_cast<EditPeer*>(widget()); }
  TCustomEdit* control() const { return static_cast<TCustomEdit*>(edit()->control()); }
  void perform(uint32_t msg, uintptr_t wparam = 0, intptr_t lparam = 0)
  {
    edit()->call(nullptr, [&] { control()->Perform(msg, wparam, lparam); });
  }
};

// A speed button: pressed as a click; one that drops something down tells
// whether that is open.
class SpeedButtonAccessible : public ControlAccessible {
public:
  explicit SpeedButtonAccessible(SpeedButtonPeer* peer) : ControlAccessible(peer, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override
  {
    QString s = ControlAccessible::text(t);
    if (t == QAccessible::Name && s.isEmpty())
      if (TControl* c = static_cast<SpeedButtonPeer*>(button())->control())
        s = toQString(StripHotkey(c->Caption()));
    return s;
  }

  QAccessible::State state() const override
  {
    QAccessible::State s = QAccessibleWidget::state();
    TControl* c = static_cast<SpeedButtonPeer*>(button())->control();
    const TAccessibleExpansion expansion = c ? c->AccessibleExpansion() : axNone;
    if (expansion != axNone) {
      s.hasPopup = true;
      s.expandable = true;
      s.expanded = expansion == axExpanded;
      s.collapsed = expansion == axCollapsed;
    }
    return s;
  }

  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& name) override
  {
    // click() reaches the control as its Click, the way every press does.
    if (name == pressAction())
      button()->click();
    else
      QAccessibleWidget::doAction(name);
  }

private:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* accessibleFactory(const QString& key, QObject* object)
{
  if (key == QLatin1String(EditPeer::staticMetaObject.className()))
    if (auto* peer = qobject_cast<EditPeer*>(object)) return new EditAccessible(peer);
  if (key == QLatin1String(SpeedButtonPeer::staticMetaObject.className()))
    if (auto* peer = qobject_cast<SpeedButtonPeer*>(object)) return new SpeedButtonAccessible(peer);
  // The other peers, in the role Qt gives a plain widget.
  for (const QMetaObject* plain :
       {&FormPeer::staticMetaObject, &WinControlPeer::staticMetaObject, &GraphicControlPeer::staticMetaObject})
    if (key == QLatin1String(plain->className()) && plain->cast(object))
      return new ControlAccessible(static_cast<QWidget*>(object), QAccessible::Client);
  return nullptr;
}

} // namespace

void installAccessibleFactory()
{
  static const bool installed = [] {
    QAccessible::installFactory(accessibleFactory);
    return true;
  }();
  (void)installed;
}

void notifyAccessible(QWidget* w, QAccessible::Event what)
{
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(w, what);
  QAccessible::updateAccessibility(&event);
}

void ControlPeer::ApplyAccessibleState()
{
  if (!m_control || !QAccessible::isActive()) return;
  QAccessible::State changed;
  changed.expanded = true;
  changed.collapsed = true;
  QAccessibleStateChangeEvent event(widget(), changed);
  QAccessible::updateAccessibility(&event);
}

} // namespace quidlet
