// SPDX-License-Identifier: MIT
#include "classlib/qt/ControlPeer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <typeinfo>
#include <utility>
#include <vector>

#include <quidlet/classlib/Forms.h>
#include "classlib/qt/ApplicationPeer.h"
#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/HostWindow.h"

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

void ControlPeer::Scope::ended() { ApplicationPeer::dispatchEnded(); }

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
  if (auto* key = dynamic_cast<QKeyEvent*>(m_native)) return ShiftFromQt(key->modifiers());
  return ShiftFromQt(QGuiApplication::keyboardModifiers());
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

QPoint ClientToWidget(TControl* control, int x, int y)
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

// The peers inside w apply their fonts and colours again, after w's changed:
// one that showed its parent's font or colours may now need its own.
void ReapplyChildren(QWidget* w, bool fonts, bool colors)
{
  for (QObject* child : w->children())
    if (ControlPeer* peer = ControlPeer::of(child); peer && peer->control()) {
      if (fonts || colors) peer->ApplyFont();
      if (colors) peer->ApplyColor();
    }
}

namespace {

// The palette SetOwnColors makes from a widget's palette and the colours
// asked for. Boxes and buttons made together start from the same palette and
// ask for the same colours, so the few last answers are kept: working one out
// costs more than the setPalette it leads to.
struct TMadePalette {
  qint64 From = 0, App = 0; // cache keys of the widget's and the system colours' palettes
  bool Window = false;
  bool Hosted = false;
  std::vector<std::pair<QPalette::ColorRole, TColor>> Colors;
  bool Changed = false;
  QPalette Made;
};

std::vector<TMadePalette>& MadePalettes()
{
  static std::vector<TMadePalette> Made;
  return Made;
}

void ForgetMadePalettes() { MadePalettes().clear(); }

// The host program's widget when w is a child widget of a control placed in
// one: its system colours are the host's, not the application's.
QWidget* HostOf(QWidget* w)
{
  if (w->isWindow()) return nullptr;
  ControlPeer* peer = ControlPeer::of(w);
  TControl* control = peer ? peer->control() : nullptr;
  if (!control || !IsHosted(control)) return nullptr;
  return HostWidget(GetParentWindow(control)->ParentWindow());
}

constexpr QPalette::ColorGroup Groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// A colour as each colour group shows it. A system colour is the system's
// in every group, so a disabled control shows the theme's disabled variant
// (grey text), as native controls do; a colour of the control's own is the
// same in all three.
using GroupColors = std::array<QColor, std::size(Groups)>;
GroupColors Wanted(TColor color, const QPalette& system)
{
  GroupColors wanted;
  for (std::size_t g = 0; g < wanted.size(); ++g) {
    if (color >= 0 && g > 0) {
      wanted[g] = wanted[0];
      continue;
    }
    QPalette inGroup = system;
    inGroup.setCurrentColorGroup(Groups[g]);
    wanted[g] = ToQColor(color, inGroup);
  }
  return wanted;
}

bool Shows(const QPalette& pal, QPalette::ColorRole role, const GroupColors& wanted)
{
  for (std::size_t g = 0; g < wanted.size(); ++g)
    if (pal.color(Groups[g], role) != wanted[g]) return false;
  return true;
}

// A palette with w's own colours but those of the roles in drop: they come
// from the parent again.
QPalette WithoutRoles(const QPalette& pal, const std::vector<QPalette::ColorRole>& drop)
{
  QPalette kept;
  for (int r = 0; r < QPalette::NColorRoles; ++r) {
    const auto role = static_cast<QPalette::ColorRole>(r);
    if (role == QPalette::NoRole || std::find(drop.begin(), drop.end(), role) != drop.end()) continue;
    for (QPalette::ColorGroup g : Groups)
      if (pal.isBrushSet(g, role)) kept.setBrush(g, role, pal.brush(g, role));
  }
  return kept;
}

TMadePalette MakePalette(QWidget* w, std::initializer_list<PaletteColor> colors, QWidget* host)
{
  TMadePalette made;
  made.Made = w->palette();
  QPalette& pal = made.Made;
  const QPalette system = host ? host->palette() : QGuiApplication::palette();
  // What a hosted widget shows of a colour it does not own.
  const QPalette& hostParent = w->parentWidget() ? w->parentWidget()->palette() : system;
  // Hosted, a system colour that the parent shows anyway is not made the
  // widget's own (nor kept as such): it then follows the host program's
  // palette and style as they change, as Qt widgets do.
  if (host) {
    std::vector<QPalette::ColorRole> drop;
    for (const PaletteColor& c : colors) {
      if (c.Color >= 0) continue;
      const bool anyOwned = std::any_of(std::begin(Groups), std::end(Groups),
                                        [&](QPalette::ColorGroup g) { return pal.isBrushSet(g, c.Role); });
      if (anyOwned && Shows(hostParent, c.Role, Wanted(c.Color, system))) drop.push_back(c.Role);
    }
    if (!drop.empty()) {
      pal = WithoutRoles(pal, drop);
      made.Changed = true;
    }
  }
  for (const PaletteColor& c : colors) {
    const GroupColors wanted = Wanted(c.Color, system);
    bool owned = true, anyOwned = false;
    for (std::size_t g = 0; g < wanted.size(); ++g) {
      const bool set = pal.isBrushSet(Groups[g], c.Role);
      anyOwned = anyOwned || set;
      owned = owned && set && pal.color(Groups[g], c.Role) == wanted[g];
    }
    if (owned) continue;
    // A system colour that a window shows from the system's palette, or a
    // child widget from its parent, in every group is left to them.
    if (c.Color < 0 && !anyOwned) {
      const QPalette& from = host ? hostParent : w->isWindow() ? system : std::as_const(pal);
      if (Shows(from, c.Role, wanted)) continue;
    }
    for (std::size_t g = 0; g < wanted.size(); ++g) pal.setColor(Groups[g], c.Role, wanted[g]);
    made.Changed = true;
  }
  return made;
}

} // namespace

void SetOwnColors(QWidget* w, std::initializer_list<PaletteColor> colors)
{
  constexpr std::size_t MaxPalettes = 8;
  DropWithApplication<ForgetMadePalettes>(false);
  QWidget* host = HostOf(w);
  const qint64 from = w->palette().cacheKey(),
               app = host ? host->palette().cacheKey() : QGuiApplication::palette().cacheKey();
  const bool window = w->isWindow();
  auto sameColors = [&](const TMadePalette& m) {
    return std::equal(m.Colors.begin(), m.Colors.end(), colors.begin(), colors.end(),
                      [](const auto& a, const PaletteColor& b) { return a.first == b.Role && a.second == b.Color; });
  };
  std::vector<TMadePalette>& cache = MadePalettes();
  auto it = std::find_if(cache.begin(), cache.end(), [&](const TMadePalette& m) {
    return m.From == from && m.App == app && m.Window == window && m.Hosted == (host != nullptr) &&
           sameColors(m);
  });
  if (it == cache.end()) {
    if (cache.size() >= MaxPalettes) cache.erase(cache.begin());
    TMadePalette made = MakePalette(w, colors, host);
    made.From = from;
    made.App = app;
    made.Window = window;
    made.Hosted = host != nullptr;
    for (const PaletteColor& c : colors) made.Colors.emplace_back(c.Role, c.Color);
    cache.push_back(std::move(made));
    it = cache.end() - 1;
  }
  if (!it->Changed) return;
  w->setPalette(it->Made);
  ReapplyChildren(w, false, true);
}

void SetOwnFont(QWidget* w, const QFont& font)
{
  if (w->font() == font && (w->testAttribute(Qt::WA_SetFont) || !w->isWindow())) return;
  w->setFont(font);
  ReapplyChildren(w, true, false);
}

void ControlPeer::ApplyFont()
{
  if (!m_control) return;
  QWidget* w = widget();
  SetOwnFont(w, ToQFont(*m_control->Font()));
  const TColor textColor = m_control->Font()->Color();
  SetOwnColors(w, {{QPalette::WindowText, textColor}, {QPalette::Text, textColor}, {QPalette::ButtonText, textColor}});
}

void ControlPeer::ApplyColor()
{
  if (!m_control) return;
  const TColor color = m_control->Color();
  SetOwnColors(widget(), {{QPalette::Window, color}, {QPalette::Base, color}});
}

static Qt::CursorShape CursorShape(TCursor cursor)
{
  switch (cursor) {
  case crNone: return Qt::BlankCursor;
  case crCross: return Qt::CrossCursor;
  case crIBeam: return Qt::IBeamCursor;
  case crSizeNESW: return Qt::SizeBDiagCursor;
  case crSizeNS: return Qt::SizeVerCursor;
  case crSizeNWSE: return Qt::SizeFDiagCursor;
  case crSizeWE: return Qt::SizeHorCursor;
  case crUpArrow: return Qt::UpArrowCursor;
  case crHourGlass: return Qt::WaitCursor;
  case crDrag: return Qt::DragMoveCursor;
  case crNoDrop:
  case crNo: return Qt::ForbiddenCursor;
  case crHSplit: return Qt::SplitHCursor;
  case crVSplit: return Qt::SplitVCursor;
  case crAppStart: return Qt::BusyCursor;
  case crHelp: return Qt::WhatsThisCursor;
  case crHandPoint: return Qt::PointingHandCursor;
  case crSizeAll: return Qt::SizeAllCursor;
  default: return Qt::ArrowCursor;
  }
}

void ControlPeer::ApplyCursor()
{
  if (!m_control) return;
  QWidget* w = widget();
  const std::optional<Qt::CursorShape> shape =
      m_control->Cursor() == crDefault ? defaultCursor() : CursorShape(m_control->Cursor());
  if (!shape) {
    if (w->testAttribute(Qt::WA_SetCursor)) w->unsetCursor();
  } else if (!w->testAttribute(Qt::WA_SetCursor) || w->cursor().shape() != *shape) {
    w->setCursor(*shape);
  }
}

void ControlPeer::ApplyHint()
{
  if (!m_control) return;
  const bool show = m_control->ShowHint() && !m_control->Hint().empty();
  // Most controls have no hint; setting an empty one still sends events.
  if (!show && widget()->toolTip().isEmpty()) return;
  widget()->setToolTip(show ? QString::fromStdString(m_control->Hint()) : QString());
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
  NotifyAccessible(widget(), changed);
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
  TShiftState s;
  if (modifiers & Qt::ShiftModifier) s += ssShift;
  if (modifiers & Qt::AltModifier) s += ssAlt;
  if (modifiers & Qt::ControlModifier) s += ssCtrl;
  if (buttons & Qt::LeftButton) s += ssLeft;
  if (buttons & Qt::RightButton) s += ssRight;
  if (buttons & Qt::MiddleButton) s += ssMiddle;
  return s;
}

uintptr_t KeyStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
  uintptr_t k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) k |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

namespace {
// The messages of each mouse button: pressed, released, double-clicked.
struct ButtonMessages {
  Qt::MouseButton Button;
  uint32_t Down, Up, DoubleClick;
};
constexpr ButtonMessages kButtonMessages[] = {
    {Qt::LeftButton, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
    {Qt::RightButton, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
    {Qt::MiddleButton, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
};

const ButtonMessages* MessagesOf(Qt::MouseButton button)
{
  for (const ButtonMessages& m : kButtonMessages)
    if (m.Button == button) return &m;
  return nullptr;
}
} // namespace

void ControlPeer::mouseButton(QMouseEvent* e)
{
  call(e, [&] {
    const ButtonMessages* m = MessagesOf(e->button());
    if (!m) return;
    uint32_t msg = m->Down;
    if (e->type() == QEvent::MouseButtonRelease)
      msg = m->Up;
    else if (e->type() == QEvent::MouseButtonDblClick && m_control->ControlStyle().Contains(csDoubleClicks))
      msg = m->DoubleClick;
    QPoint p = e->position().toPoint() - clientOffset();
    m_control->Perform(msg, KeyStateFromQt(e->modifiers(), e->buttons()), MakeLParam(p.x(), p.y()));
  });
}

void ControlPeer::mouseMove(QMouseEvent* e)
{
  call(e, [&] {
    QPoint p = e->position().toPoint() - clientOffset();
    m_control->Perform(WM_MOUSEMOVE, KeyStateFromQt(e->modifiers(), e->buttons()),
                       MakeLParam(p.x(), p.y()));
  });
}

void ControlPeer::mouseEnter(QEvent* e)
{
  call(e, [&] { m_control->Perform(CM_MOUSEENTER); });
}

void ControlPeer::mouseLeave(QEvent* e)
{
  call(e, [&] { m_control->Perform(CM_MOUSELEAVE); });
}

// Whether the focus came or went with a window's activation or a popup
// rather than moving between widgets.
static intptr_t FocusCause(QEvent* e)
{
  auto* focus = dynamic_cast<QFocusEvent*>(e);
  if (!focus) return 0;
  const Qt::FocusReason r = focus->reason();
  return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason ? FocusByActivation : 0;
}

void ControlPeer::focusIn(QEvent* e)
{
  call(e, [&] { m_control->Perform(WM_SETFOCUS, 0, FocusCause(e)); });
}

void ControlPeer::focusOut(QEvent* e)
{
  call(e, [&] { m_control->Perform(WM_KILLFOCUS, 0, FocusCause(e)); });
}

void ControlPeer::contextMenu(QContextMenuEvent* e)
{
  call(e, [&] {
    const QPoint at = e->globalPos();
    m_control->Perform(WM_CONTEXTMENU, 0, MakeLParam(at.x(), at.y()));
  });
}

static bool IsSpecialKey(uint16_t vk)
{
  return vk == VK_TAB || (vk >= VK_LEFT && vk <= VK_DOWN) || vk == VK_RETURN || vk == VK_ESCAPE;
}

void ControlPeer::keyPress(QKeyEvent* e)
{
  call(e, [&] {
    auto* wc = dynamic_cast<TWinControl*>(m_control);
    if (!wc) return;
    const uint16_t vk = VirtualKeyFromQt(e);
    const char16_t ch = CharFromQt(e);
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && IsSpecialKey(vk) && wc->Perform(CM_WANTSPECIALKEY, vk, 0) == 0) {
      if (!m_control) return;
      const bool arrow = vk >= VK_LEFT && vk <= VK_DOWN;
      if (vk == VK_TAB || (arrow && !wc->WantsArrows())) {
        // Dialog navigation: the key is used up.
        bool forward = vk == VK_TAB ? !(mods & Qt::ShiftModifier) && e->key() != Qt::Key_Backtab
                                    : (vk == VK_RIGHT || vk == VK_DOWN);
        TWinControl* top = GetParentWindow(wc);
        if (vk == VK_TAB && top && top->ParentWindow())
          MoveHostFocus(this, forward); // the host program's focus chain
        else if (top)
          top->SelectNext(wc == top ? nullptr : wc, forward, true);
        return;
      }
    }
    if (!m_control) return;
    if (vk != 0) wc->Perform(WM_KEYDOWN, vk, 1);
    if (!m_control || ch == 0) return;
    wc->Perform(WM_CHAR, ch, 1);
  });
}

void ControlPeer::keyRelease(QKeyEvent* e)
{
  call(e, [&] {
    uint16_t vk = VirtualKeyFromQt(e);
    if (vk != 0) m_control->Perform(WM_KEYUP, vk, 1);
  });
}

} // namespace quidlet
