// SPDX-License-Identifier: MIT
// Qt input -> the library's messages: the routing of a peer's events, the
// mouse, key and focus handlers of ControlPeer, and the key tables.
#include "classlib/qt/PeerInput.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <quidlet/classlib/Forms.h>
#include "classlib/qt/ControlPeer.h"
#include "classlib/qt/HostWindow.h"

namespace quidlet {

namespace {
// Turns Qt events into messages performed on a peer's control. routePeerInput sorts an event with
// kindOf, drops the kinds the caller did not ask for and hands the rest to a ControlPeer handler,
// which works out the message and its parameters inside call. Focus events take a separate way in,
// through focusChanged. keyPress may send several messages for one event and checks m_control
// again between them, because it can become null while a message is handled. The key tables at the
// end give it both the code and the character.
unsigned kindOf(QEvent::Type type)
{
  switch (type) {
  case QEvent::ContextMenu: return PeerContextMenu;
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::Enter:
  case QEvent::Leave: return PeerMouse;
  case QEvent::KeyPress:
  case QEvent::KeyRelease: return PeerKeys;
  default: return 0;
  }
}
} // namespace

bool routePeerInput(ControlPeer* peer, QEvent* e, unsigned kinds)
{
  // An event of no listed kind has the value 0 and so fails for every mask. With kinds = PeerMouse
  // | PeerKeys, which is 3, a context menu request (4) fails as well and is left to the widget.
  if (!(kindOf(e->type()) & kinds)) return false;
  switch (e->type()) {
  case QEvent::ContextMenu: {
    auto* menu = static_cast<QContextMenuEvent*>(e);
    // The library's own request for the toolkit's menu (an edit's standard
    // commands) goes on to the widget.
    if (menu->reason() == QContextMenuEvent::Other) return false;
    // The Menu key arrives as a key press too (WM_KEYDOWN asks for the
    // menu); X11 sends this event first, and it must not show a second one.
    if (menu->reason() == QContextMenuEvent::Mouse) peer->contextMenu(menu);
    // A request from the keyboard also gets here, without a message, and is accepted below, so Qt
    // does not act on it either.
    break;
  }
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick: peer->mouseButton(static_cast<QMouseEvent*>(e)); break;
  case QEvent::MouseMove: peer->mouseMove(static_cast<QMouseEvent*>(e)); break;
  case QEvent::KeyPress: peer->keyPress(static_cast<QKeyEvent*>(e)); break;
  case QEvent::KeyRelease: peer->keyRelease(static_cast<QKeyEvent*>(e)); break;
  // The control hears of the crossing, but false lets the widget do its own handling of it too.
  case QEvent::Enter: peer->mouseEnter(e); return false;
  case QEvent::Leave: peer->mouseLeave(e); return false;
  default: return false;
  }
  // Accepting keeps Qt from offering the event to the parent widget, which would otherwise see the
  // same click or key again. This holds even where the handler sent no message.
  e->accept();
  return true;
}

TShiftState shiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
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

// Alt has no MK_ bit, so unlike in shiftFromQt it is left out. Shift with the left button held
// gives MK_SHIFT | MK_LBUTTON, 4 | 1 = 5.
uintptr_t keyStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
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
  Qt::MouseButton button;
  uint32_t down, up, doubleClick;
};
constexpr ButtonMessages kButtonMessages[] = {
    {Qt::LeftButton, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
    {Qt::RightButton, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
    {Qt::MiddleButton, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
};

// Gives nullptr for a button outside the table, such as a side button; mouseButton then sends
// nothing.
const ButtonMessages* messagesOf(Qt::MouseButton button)
{
  for (const ButtonMessages& m : kButtonMessages)
    if (m.button == button) return &m;
  return nullptr;
}
} // namespace

void ControlPeer::mouseButton(QMouseEvent* e)
{
  call(e, [&] {
    const ButtonMessages* m = messagesOf(e->button());
    if (!m) return;
    // The press message is the default, so a double click on a control without csDoubleClicks
    // arrives as a second press. Qt's press, release, double click, release then becomes down, up,
    // down, up.
    uint32_t msg = m->down;
    if (e->type() == QEvent::MouseButtonRelease)
      msg = m->up;
    else if (e->type() == QEvent::MouseButtonDblClick && m_control->ControlStyle().Contains(csDoubleClicks))
      msg = m->doubleClick;
    // Widget coordinates become client coordinates: with a clientOffset of (2, 20), a click at
    // (30, 25) is sent as (28, 5).
    QPoint p = e->position().toPoint() - clientOffset();
    // On a release, Qt's buttons() no longer holds the button that went up, so a lone left release
    // carries no MK_LBUTTON.
    m_control->Perform(msg, keyStateFromQt(e->modifiers(), e->buttons()), MakeLParam(p.x(), p.y()));
  });
}

void ControlPeer::mouseMove(QMouseEvent* e)
{
  call(e, [&] {
    QPoint p = e->position().toPoint() - clientOffset();
    m_control->Perform(WM_MOUSEMOVE, keyStateFromQt(e->modifiers(), e->buttons()),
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
static intptr_t focusCause(QEvent* e)
{
  auto* focus = dynamic_cast<QFocusEvent*>(e);
  // Without a focus event there is no reason to read, and 0 stands for an ordinary move between
  // widgets.
  if (!focus) return 0;
  const Qt::FocusReason r = focus->reason();
  return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason ? FocusByActivation : 0;
}

void ControlPeer::focusChanged(QEvent* e)
{
  if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) return;
  const uint32_t msg = e->type() == QEvent::FocusIn ? WM_SETFOCUS : WM_KILLFOCUS;
  call(e, [&] { m_control->Perform(msg, 0, focusCause(e)); });
}

void ControlPeer::contextMenu(QContextMenuEvent* e)
{
  call(e, [&] {
    // Screen coordinates, as WM_CONTEXTMENU expects, so clientOffset is not subtracted as it is
    // for the mouse messages.
    const QPoint at = e->globalPos();
    m_control->Perform(WM_CONTEXTMENU, 0, MakeLParam(at.x(), at.y()));
  });
}

static bool isSpecialKey(uint16_t vk)
{
  // The four arrow codes are consecutive (left, up, right, down), so one range test covers them.
  return vk == VK_TAB || (vk >= VK_LEFT && vk <= VK_DOWN) || vk == VK_RETURN || vk == VK_ESCAPE;
}

void ControlPeer::keyPress(QKeyEvent* e)
{
  call(e, [&] {
    auto* wc = dynamic_cast<TWinControl*>(m_control);
    if (!wc) return;
    const uint16_t vk = virtualKeyFromQt(e);
    const char16_t ch = charFromQt(e);
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Shift does not count, so Shift+Tab still navigates, while Ctrl+Tab skips the question below
    // and is sent as an ordinary key.
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier));
    // A zero answer means the control leaves the key to navigation; any other answer sends it on
    // as a normal key press.
    if (plain && isSpecialKey(vk) && wc->Perform(CM_WANTSPECIALKEY, vk, 0) == 0) {
      if (!m_control) return;
      const bool arrow = vk >= VK_LEFT && vk <= VK_DOWN;
      // Return and Escape do not enter here, so even when unwanted they continue to WM_KEYDOWN and
      // WM_CHAR. Arrows stay with a control whose WantsArrows is true. Direction: Tab, Right and
      // Down go forward; Shift+Tab, Key_Backtab, Left and Up go back.
      if (vk == VK_TAB || (arrow && !wc->WantsArrows())) {
        // Dialog navigation: the key is used up.
        bool forward = vk == VK_TAB ? !(mods & Qt::ShiftModifier) && e->key() != Qt::Key_Backtab
                                    : (vk == VK_RIGHT || vk == VK_DOWN);
        // Only Tab is passed to the host's focus chain; arrows in a hosted window still move
        // within top. With no top the key is used up without a move.
        TWinControl* top = GetParentWindow(wc);
        if (vk == VK_TAB && top && top->ParentWindow())
          moveHostFocus(this, forward); // the host program's focus chain
        else if (top)
          top->SelectNext(wc == top ? nullptr : wc, forward, true);
        return;
      }
    }
    if (!m_control) return;
    // The key goes before its character, and either may be missing: F5 has a code but no
    // character, so WM_CHAR is not sent, while a key absent from the tables that still has text
    // sends only WM_CHAR.
    if (vk != 0) wc->Perform(WM_KEYDOWN, vk, 1);
    if (!m_control || ch == 0) return;
    wc->Perform(WM_CHAR, ch, 1);
  });
}

void ControlPeer::keyRelease(QKeyEvent* e)
{
  call(e, [&] {
    // Releases skip the navigation test, so the release of a Tab whose press was used up is still
    // sent, by the peer that receives it.
    uint16_t vk = virtualKeyFromQt(e);
    if (vk != 0) m_control->Perform(WM_KEYUP, vk, 1);
  });
}

// Qt keys <-> virtual-key codes and typed characters.
namespace {

struct KeyPair {
  int qt;
  uint16_t vk;
};

// Read in both directions. Going back from a code, the first matching row is taken, so Key_Tab has
// to stay ahead of Key_Backtab and Key_Return ahead of Key_Enter.
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},        {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},      {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},      {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},      {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},          {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},            {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},    {Qt::Key_Delete, VK_DELETE},  {Qt::Key_Menu, VK_APPS},
};

// Punctuation by the key that carries it (shifted and unshifted).
constexpr KeyPair kPunctuation[] = {
    {Qt::Key_Plus, VK_OEM_PLUS},       {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Minus, VK_OEM_MINUS},     {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Comma, VK_OEM_COMMA},     {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Period, VK_OEM_PERIOD},   {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},         {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_Semicolon, VK_OEM_1},     {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_QuoteLeft, VK_OEM_3},     {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},   {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},     {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},  {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'},             {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},         {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},            {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},          {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},          {Qt::Key_ParenRight, '0'},
};

constexpr KeyPair kKeypad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
};

} // namespace

uint16_t virtualKeyFromQt(const QKeyEvent* e)
{
  const int key = e->key();
  const bool keypad = e->modifiers() & Qt::KeypadModifier;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint16_t>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return static_cast<uint16_t>((keypad ? VK_NUMPAD0 : '0') + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<uint16_t>(VK_F1 + (key - Qt::Key_F1));
  for (const KeyPair& k : kNamedKeys)
    if (k.qt == key) return k.vk;
  // The keypad rows must come first, because kPunctuation has the same Qt keys: Key_Plus is VK_ADD
  // on the keypad and VK_OEM_PLUS elsewhere.
  if (keypad)
    for (const KeyPair& k : kKeypad)
      if (k.qt == key) return k.vk;
  for (const KeyPair& k : kPunctuation)
    if (k.qt == key) return k.vk;
  return 0;
}

char16_t charFromQt(const QKeyEvent* e)
{
  const int key = e->key();
  const Qt::KeyboardModifiers mods = e->modifiers();
  // Handled whatever modifiers are held, so Ctrl+Backspace still gives 8. Left to the text below,
  // these control characters would be filtered out.
  switch (key) {
  case Qt::Key_Backspace: return 8;
  case Qt::Key_Tab:
  case Qt::Key_Backtab: return 9;
  case Qt::Key_Return:
  case Qt::Key_Enter: return 13;
  case Qt::Key_Escape: return 27;
  case Qt::Key_Delete: return 0;
  default: break;
  }
  const bool ctrl = mods & Qt::ControlModifier;
  const bool alt = mods & Qt::AltModifier;
  if (ctrl && !alt) {
    // Ctrl+letter types the control characters #1..#26.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char16_t>(1 + (key - Qt::Key_A));
    // These three continue the run after Ctrl+Z, which is 1 + 25 = 26.
    if (key == Qt::Key_BracketLeft) return 27;
    if (key == Qt::Key_Backslash) return 28;
    if (key == Qt::Key_BracketRight) return 29;
    return 0;
  }
  if (alt && !ctrl) return 0; // a menu accelerator, not a character
  const QString text = e->text();
  if (text.isEmpty()) return 0;
  const char16_t c = text.at(0).unicode();
  // Control characters and DEL in the text do not count as typed.
  if (c < 0x20 || c == 0x7F) return 0;
  return c;
}

int qtKeyFromVirtualKey(uint16_t vk)
{
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + (vk - VK_NUMPAD0);
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + (vk - VK_F1);
  for (const KeyPair& k : kNamedKeys)
    if (k.vk == vk) return k.qt;
  // Shifted and unshifted keys share a code, and the earlier row is returned: VK_OEM_COMMA gives
  // Key_Comma, not Key_Less. A code found nowhere gives 0, for which shortCutText in the menu code
  // shows no shortcut.
  for (const KeyPair& k : kPunctuation)
    if (k.vk == vk) return k.qt;
  return 0;
}

} // namespace quidlet
