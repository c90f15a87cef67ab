#pragma once
// The Qt side of a control: every peer widget also derives from ControlPeer,
// which knows the control and turns Qt input into the library's messages.
// Nothing thrown by the library gets back into Qt: call() hands it to the
// application object.

#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include "classlib/Controls.h"

#include <initializer_list>

class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;

// Gives the widget these colours as its own in every colour group. Each
// setPalette resolves and propagates the whole palette, so nothing happens
// when the widget already has them as its own. A window leaves a system
// colour that the application's palette already gives it (it then follows
// the desktop's theme), a child widget one that it shows from its parent in
// every colour group: neither resolves a palette of its own for it. After a
// change, the peers inside the widget apply theirs again.
struct PaletteColor {
  QPalette::ColorRole Role;
  TColor Color;
};
void SetOwnColors(QWidget* w, std::initializer_list<PaletteColor> colors);
// Gives the widget the font, unless it already shows it (as its own, or a
// child widget from its parent: setting it again would resolve and
// propagate it for nothing). After a change, the peers inside the widget
// apply theirs again.
void SetOwnFont(QWidget* w, const QFont& font);
// The peers inside w apply their fonts and/or colours again.
void ReapplyChildren(QWidget* w, bool fonts, bool colors);

class ControlPeer {
public:
  explicit ControlPeer(TControl* control) : m_control(control) {}
  virtual ~ControlPeer() = default;
  ControlPeer(const ControlPeer&) = delete;
  ControlPeer& operator=(const ControlPeer&) = delete;

  virtual QWidget* widget() = 0;
  TControl* control() const { return m_control; }
  // The control is going away; later Qt events are ignored.
  void detach() { m_control = nullptr; }
  bool isDispatching() const { return m_depth > 0; }
  // The Qt event being translated, for the default handling of its message.
  QEvent* qtEvent() const { return m_native; }

  // Runs f on behalf of a Qt event (nothing happens once detached).
  template <typename F>
  void call(QEvent* native, F&& f)
  {
    if (!m_control) return;
    Scope scope(this, native);
    try {
      f();
    } catch (...) {
      reportException();
    }
  }

  // The peer's widget geometry for the control's bounds (client offset of the parent).
  virtual void applyBounds();
  virtual void applyVisible();
  virtual void applyEnabled();
  virtual void applyFont();
  virtual void applyColor();
  virtual void applyCursor();
  virtual void applyHint();
  void applyAccessibleName();
  void applyAccessibleDescription();
  // Tells assistive tools that the control's expansion changed (Accessibility.cpp).
  void applyAccessibleState();
  virtual void applyText() {}

  // Qt input -> messages. They return false when the control went away.
  void mousePress(QMouseEvent* e);
  void mouseRelease(QMouseEvent* e);
  void mouseDoubleClick(QMouseEvent* e);
  void mouseMove(QMouseEvent* e);
  void mouseEnter(QEvent* e);
  void mouseLeave(QEvent* e);
  void keyPress(QKeyEvent* e);
  void keyRelease(QKeyEvent* e);
  void focusIn(QEvent* e);
  void focusOut(QEvent* e);
  // A right click: WM_CONTEXTMENU at the click's screen position.
  void contextMenu(QContextMenuEvent* e);

  // The peer of a widget, or nullptr.
  static ControlPeer* of(QObject* object);
  // Deletes the peer now, or (while it is handling an event) as soon as that returns.
  static void destroy(ControlPeer* peer);

  // Offset of the control's client area inside the widget.
  virtual QPoint clientOffset() const { return {}; }

protected:
  TControl* m_control;

private:
  struct Scope {
    Scope(ControlPeer* p, QEvent* native) : peer(p), saved(p->m_native)
    {
      ++peer->m_depth;
      peer->m_native = native;
    }
    ~Scope()
    {
      peer->m_native = saved;
      --peer->m_depth;
    }
    ControlPeer* peer;
    QEvent* saved;
  };
  void reportException();

  int m_depth = 0;
  QEvent* m_native = nullptr;
};

// Builds a widget-local position from the control's client coordinates.
QPoint ClientToWidget(TControl* control, int x, int y);
// The messages' key state (MK_*) and shift state from Qt's.
TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
uintptr_t KeyStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// Virtual-key code of a Qt key (0 when none), and the character it types (0 when none).
uint16_t VirtualKeyFromQt(const QKeyEvent* e);
char16_t CharFromQt(const QKeyEvent* e);
// A Qt key event for a virtual-key code (messages sent by code).
int QtKeyFromVirtualKey(uint16_t vk);

inline intptr_t MakeLParam(int lo, int hi)
{
  return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(lo))) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16));
}
inline int LParamX(intptr_t l) { return static_cast<int16_t>(static_cast<uint32_t>(l) & 0xFFFF); }
inline int LParamY(intptr_t l) { return static_cast<int16_t>((static_cast<uint32_t>(l) >> 16) & 0xFFFF); }

constexpr uintptr_t MK_LBUTTON = 0x0001;
constexpr uintptr_t MK_RBUTTON = 0x0002;
constexpr uintptr_t MK_SHIFT = 0x0004;
constexpr uintptr_t MK_CONTROL = 0x0008;
constexpr uintptr_t MK_MBUTTON = 0x0010;
