// SPDX-License-Identifier: MIT
#pragma once
// The Qt side of a control: every peer widget also derives from ControlPeer,
// which knows the control, implements what the library asks of every peer and
// turns Qt input into the library's messages (its looks: PeerLooks.h; its
// input: PeerInput.h). Nothing thrown by the library
// gets back into Qt: call() hands it to the application object.
//
// A peer widget is the library's interface for its kind through PeerOf or
// WinPeerOf (below), which hand every call of that interface to ControlPeer's
// virtual functions of the same name: a peer overrides those once, whichever
// side calls them.

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <quidlet/classlib/Controls.h>
#include <quidlet/classlib/WidgetSet.h>
#include <quidlet/rtl/ScopeExit.h>
#include "classlib/qt/Accessibility.h"

#include <optional>
#include <utility>

class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;

namespace quidlet {

class QUIDLET_EXPORT ControlPeer {
public:
  explicit ControlPeer(TControl* control) : m_control(control) { installAccessibleFactory(); }
  ControlPeer(const ControlPeer&) = delete;
  ControlPeer& operator=(const ControlPeer&) = delete;
  virtual ~ControlPeer() = default;

  virtual QWidget* widget() = 0;
  TControl* control() const { return m_control; }

  // Runs f on behalf of a Qt event (nothing happens once detached).
  template <typename F>
  void call(QEvent* native, F&& f)
  {
    if (!m_control) return;
    const auto scope = dispatching(native);
    try {
      f();
    } catch (...) {
      reportException();
    }
  }

  // Runs a paint of the control on behalf of Qt's paint event. An error is
  // reported after the paint, and only once until a paint succeeds again.
  template <typename F>
  void paint(F&& f)
  {
    if (!m_control) return;
    const auto scope = dispatching(nullptr);
    try {
      f();
      m_paintFailed = false;
    } catch (...) {
      reportPaintFailure();
    }
  }

  // What TWSControl asks, in its names. The widget's geometry is the
  // control's bounds plus the client offset of the parent.
  virtual void ApplyBounds();
  virtual void ApplyVisible();
  virtual void ApplyEnabled();
  virtual void ApplyFont();
  virtual void ApplyColor();
  virtual void ApplyFontAndColor()
  {
    ApplyFont();
    ApplyColor();
  }
  virtual void ApplyCursor();
  virtual void ApplyHint();
  // The name and description are kept here and read by the widget's
  // accessible interface when a tool asks (Accessibility.cpp): setting them
  // on the widget would make Qt build that interface for every widget made.
  virtual void ApplyAccessibleName();
  virtual void ApplyAccessibleDescription();
  // Tells assistive tools that the control's expansion changed (Accessibility.cpp).
  virtual void ApplyAccessibleState();
  virtual void ApplyText() {}
  virtual void Invalidate();
  virtual void Repaint();
  virtual void BringToFront();
  virtual TPoint ClientOrigin() const;
  virtual void DefaultHandler(TMessage&) {}
  virtual TShiftState ShiftState() const;
  virtual bool IsDispatching() const { return m_depth > 0; }
  virtual bool IsInside(const TWSControl* other) const;
  // Later Qt events are ignored.
  virtual void Detach() { m_control = nullptr; }
  virtual void Destroy();

  // Qt input -> messages (PeerInput.cpp; see routePeerInput).
  // A press, release or double click: the button's message from one table.
  void mouseButton(QMouseEvent* e);
  void mouseMove(QMouseEvent* e);
  void mouseEnter(QEvent* e);
  void mouseLeave(QEvent* e);
  void keyPress(QKeyEvent* e);
  void keyRelease(QKeyEvent* e);
  // After the widget's own handling of a FocusIn or FocusOut: WM_SETFOCUS or
  // WM_KILLFOCUS; any other event is left alone.
  void focusChanged(QEvent* e);
  // A right click: WM_CONTEXTMENU at the click's screen position.
  void contextMenu(QContextMenuEvent* e);

  // The peer of a widget, of a control or of a peer interface; nullptr when
  // it has none.
  static ControlPeer* of(QObject* object);
  static ControlPeer* of(const TControl* control);
  static ControlPeer* of(const TWSControl* peer);

  // Offset of the control's client area inside the widget.
  virtual QPoint clientOffset() const { return {}; }
  // The cursor crDefault shows: the widget's own (a text box's text cursor),
  // or none, to show the parent's.
  virtual std::optional<Qt::CursorShape> defaultCursor() const { return std::nullopt; }

  // What the control gives assistive tools (empty: Qt's own answer).
  const String& accessibleName() const { return m_accessibleName; }
  const String& accessibleDescription() const { return m_accessibleDescription; }

protected:
  // The Qt event being translated, for the default handling of its message.
  QEvent* currentEvent() const { return m_native; }

  TControl* m_control;

private:
  // The peer dispatches native (nullptr: no Qt event) until the scope ends;
  // the outermost dispatch's end runs what waited for it.
  auto dispatching(QEvent* native)
  {
    ++m_depth;
    return TScopeExit([this, saved = std::exchange(m_native, native)] {
      m_native = saved;
      if (--m_depth == 0) dispatchEnded();
    });
  }
  static void dispatchEnded();
  void reportException();
  void reportPaintFailure();
  // Keeps a text the control gives assistive tools; tells them when it changed.
  void keepAccessibleText(String& kept, String text, QAccessible::Event changed);

  int m_depth = 0;
  bool m_paintFailed = false;
  QEvent* m_native = nullptr;
  String m_accessibleName;
  String m_accessibleDescription;
};

// What TWSWinControl adds, for every peer of a windowed control.
class WinPeer : public ControlPeer {
public:
  using ControlPeer::ControlPeer;
  virtual void ActivateWindow();
  virtual void SetFocus();
  virtual bool Focused() const;
  virtual void PrepareHosted();
};

// Interface (TWSControl or a kind derived from it) implemented by Base.
template <typename Interface, typename Base = ControlPeer>
class PeerOf : public Interface, public Base {
public:
  using Base::Base;
  void ApplyBounds() override { Base::ApplyBounds(); }
  void ApplyVisible() override { Base::ApplyVisible(); }
  void ApplyEnabled() override { Base::ApplyEnabled(); }
  void ApplyFont() override { Base::ApplyFont(); }
  void ApplyColor() override { Base::ApplyColor(); }
  void ApplyFontAndColor() override { Base::ApplyFontAndColor(); }
  void ApplyCursor() override { Base::ApplyCursor(); }
  void ApplyHint() override { Base::ApplyHint(); }
  void ApplyAccessibleName() override { Base::ApplyAccessibleName(); }
  void ApplyAccessibleDescription() override { Base::ApplyAccessibleDescription(); }
  void ApplyAccessibleState() override { Base::ApplyAccessibleState(); }
  void ApplyText() override { Base::ApplyText(); }
  void Invalidate() override { Base::Invalidate(); }
  void Repaint() override { Base::Repaint(); }
  void BringToFront() override { Base::BringToFront(); }
  TPoint ClientOrigin() const override { return Base::ClientOrigin(); }
  void DefaultHandler(TMessage& message) override { Base::DefaultHandler(message); }
  TShiftState ShiftState() const override { return Base::ShiftState(); }
  bool IsDispatching() const override { return Base::IsDispatching(); }
  bool IsInside(const TWSControl* other) const override { return Base::IsInside(other); }
  void Detach() override { Base::Detach(); }
  void Destroy() override { Base::Destroy(); }
};

// A windowed kind (TWSWinControl or derived from it), implemented by WinPeer.
template <typename Interface>
class WinPeerOf : public PeerOf<Interface, WinPeer> {
public:
  using PeerOf<Interface, WinPeer>::PeerOf;
  void ActivateWindow() override { WinPeer::ActivateWindow(); }
  void SetFocus() override { WinPeer::SetFocus(); }
  bool Focused() const override { return WinPeer::Focused(); }
  void PrepareHosted() override { WinPeer::PrepareHosted(); }
};

// Builds a widget-local position from the control's client coordinates.
QPoint clientToWidget(TControl* control, int x, int y);
} // namespace quidlet
