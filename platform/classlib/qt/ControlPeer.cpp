// SPDX-License-Identifier: MIT
// The peer itself: finding it, its geometry, visibility and focus, the
// exception boundary. Its looks are in PeerLooks.cpp, its input in PeerInput.cpp.
#include "classlib/qt/ControlPeer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include <quidlet/classlib/Forms.h>
#include "classlib/qt/ApplicationPeer.h"
#include "classlib/qt/PeerInput.h"
#include "classlib/qt/StringQt.h"

namespace quidlet {

void ControlPeer::reportException() { ApplicationPeer::reportCurrentException(m_control); }

void ControlPeer::reportPaintFailure()
{
  // Reported once, from the event loop: a message box inside the paint would
  // run a nested loop there, and every later paint (a window dragged over
  // the form) would raise another one.
  if (m_paintFailed) return;
  m_paintFailed = true;
  ApplicationPeer::reportLater(std::current_exception(), widget());
}

void ControlPeer::dispatchEnded() { ApplicationPeer::dispatchEnded(); }

namespace {
// A cross-cast (a QObject or a TWSControl to the ControlPeer beside it) walks
// the whole class tree on every call, some thousand instructions, and every
// box made asks several times. Where the ControlPeer lies inside an object
// depends only on the object's dynamic type and on which base the pointer
// is, so it is worked out once for each and then only added. Peers live on
// the GUI thread alone.
struct PeerPlace {
  const std::type_info* type;
  std::ptrdiff_t from; // the pointer's distance from the whole object
  std::ptrdiff_t peer; // the ControlPeer's, or noPeer
};
constexpr std::ptrdiff_t noPeer = PTRDIFF_MIN;

template <typename Base>
ControlPeer* crossCast(Base* object)
{
  // Never destroyed: widgets may still be looked up while statics go at exit.
  static auto& known = *new std::vector<PeerPlace>;
  auto* whole = static_cast<char*>(dynamic_cast<void*>(object));
  const std::type_info* type = &typeid(*object);
  const std::ptrdiff_t from = reinterpret_cast<char*>(object) - whole;
  for (const PeerPlace& place : known)
    if (place.type == type && place.from == from)
      return place.peer == noPeer ? nullptr : reinterpret_cast<ControlPeer*>(whole + place.peer);
  auto* peer = dynamic_cast<ControlPeer*>(object);
  known.push_back({type, from, peer ? reinterpret_cast<char*>(peer) - whole : noPeer});
  return peer;
}
} // namespace

ControlPeer* ControlPeer::of(QObject* object) { return object ? crossCast(object) : nullptr; }

ControlPeer* ControlPeer::of(const TControl* control) { return control ? of(control->Peer()) : nullptr; }

ControlPeer* ControlPeer::of(const TWSControl* peer)
{
  // Every peer of this widget set is both: PeerOf<Interface, ControlPeer>.
  return peer ? crossCast(const_cast<TWSControl*>(peer)) : nullptr;
}

void ControlPeer::Destroy()
{
  Detach();
  QWidget* w = widget();
  if (IsDispatching()) {
    // Qt is inside one of this widget's handlers: let it return first.
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
  } else {
    delete w;
  }
}

void ControlPeer::Invalidate() { widget()->update(); }
void ControlPeer::Repaint() { widget()->repaint(); }
void ControlPeer::BringToFront() { widget()->raise(); }

TPoint ControlPeer::ClientOrigin() const
{
  auto* self = const_cast<ControlPeer*>(this);
  const QPoint p = self->widget()->mapToGlobal(clientOffset());
  return {p.x(), p.y()};
}

TShiftState ControlPeer::ShiftState() const
{
  if (auto* key = dynamic_cast<QKeyEvent*>(m_native)) return shiftFromQt(key->modifiers());
  return shiftFromQt(QGuiApplication::keyboardModifiers());
}

bool ControlPeer::IsInside(const TWSControl* other) const
{
  ControlPeer* outer = of(other);
  if (!outer) return false;
  return const_cast<ControlPeer*>(outer)->widget()->isAncestorOf(const_cast<ControlPeer*>(this)->widget());
}

void WinPeer::ActivateWindow()
{
  QWidget* window = widget()->window();
  if (window->isVisible() && QApplication::activeWindow() != window) ApplicationPeer::activate(window);
}

void WinPeer::SetFocus() { widget()->setFocus(Qt::OtherFocusReason); }

bool WinPeer::Focused() const { return const_cast<WinPeer*>(this)->widget()->hasFocus(); }

// Qt's focus chain only stops at widgets that take Tab focus; the library's
// own peers leave focus moves to the library.
void WinPeer::PrepareHosted() { widget()->setFocusPolicy(Qt::StrongFocus); }

QPoint clientToWidget(TControl* control, int x, int y)
{
  ControlPeer* peer = ControlPeer::of(control);
  QPoint off = peer ? peer->clientOffset() : QPoint();
  return {x + off.x(), y + off.y()};
}

void ControlPeer::ApplyBounds()
{
  TControl* c = m_control;
  if (!c) return;
  QPoint off;
  if (ControlPeer* parent = ControlPeer::of(c->Parent())) off = parent->clientOffset();
  widget()->setGeometry(c->Left() + off.x(), c->Top() + off.y(), std::max(0, c->Width()),
                        std::max(0, c->Height()));
}

void ControlPeer::ApplyVisible()
{
  if (!m_control) return;
  QWidget* w = widget();
  const bool visible = m_control->Visible();
  // A new child of a window not shown yet appears with it; showing each one
  // first costs a walk through Qt's show logic per control.
  if (visible && !w->isWindow() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->parentWidget() &&
      !w->parentWidget()->isVisible())
    return;
  w->setVisible(visible);
}

void ControlPeer::ApplyEnabled()
{
  if (m_control) widget()->setEnabled(m_control->Enabled());
}

void ControlPeer::ApplyHint()
{
  if (!m_control) return;
  const bool show = m_control->ShowHint() && !m_control->Hint().empty();
  // Most controls have no hint; setting an empty one still sends events.
  if (!show && widget()->toolTip().isEmpty()) return;
  widget()->setToolTip(show ? toQString(m_control->Hint()) : QString());
}

void ControlPeer::ApplyAccessibleName()
{
  if (m_control) keepAccessibleText(m_accessibleName, m_control->AccessibleText(), QAccessible::NameChanged);
}

void ControlPeer::ApplyAccessibleDescription()
{
  if (m_control)
    keepAccessibleText(m_accessibleDescription, m_control->AccessibleDescription(), QAccessible::DescriptionChanged);
}

void ControlPeer::keepAccessibleText(String& kept, String text, QAccessible::Event changed)
{
  if (text == kept) return;
  kept = std::move(text);
  notifyAccessible(widget(), changed);
}

} // namespace quidlet
