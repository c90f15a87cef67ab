// SPDX-License-Identifier: MIT
#include "support/QtTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <quidlet/classlib/Forms.h>
#include <quidlet/classlib/Platform.h>
#include "classlib/qt/ControlPeer.h"

// Qt's entry for window-system mouse input, as QTest uses it.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace quidlet_test {

namespace {
// State shared by the helpers below and kept from one test to the next: recorded error texts,
// mouse buttons held down, and the clock for mouse events. OnTestEnd in the test main empties the
// first two; Timestamp is not reset and goes on from where it stood.
std::vector<String> Errors;
Qt::MouseButtons Buttons;
int Timestamp = 1000;
} // namespace

void RecordShownError(const String& Text) { Errors.push_back(Text); }
void ClearShownErrors() { Errors.clear(); }

// The real error box is a modal window: it takes the activation from the
// window that was active (a keypad closes on that) and gives it back when
// dismissed. The stand-in does the same, without waiting for a user.
void TakeActivationLikeAnErrorBox()
{
  // A guarded pointer, because the window may be destroyed while the box has the activation.
  QPointer<QWidget> Previous = QApplication::activeWindow();
  QWidget Box(nullptr, Qt::Dialog);
  Box.setWindowModality(Qt::ApplicationModal);
  Box.setWindowTitle("Error");
  Box.resize(200, 80);
  Box.show();
  Box.activateWindow();
  // Waits at most a second; the steps below run even if the box never became active.
  WaitFor([&Box] { return QApplication::activeWindow() == &Box; }, 1000);
  // Hidden before the activation goes back, because an application-modal box blocks the other
  // windows. A window that closed when it lost the activation is not brought back.
  Box.hide();
  if (Previous && Previous->isVisible()) Previous->activateWindow();
  ProcessEvents();
}
// Forgets buttons a test pressed without releasing; the next test's mouse events would otherwise
// report them as held.
void ResetMouse() { Buttons = Qt::NoButton; }

QWidget* PeerWidget(TControl* Control)
{
  // Only a TWinControl is asked to make its handle. Other controls can yield null here, and the
  // send helpers then do nothing.
  if (auto* win = dynamic_cast<TWinControl*>(Control)) win->HandleNeeded();
  ControlPeer* Peer = ControlPeer::of(Control);
  return Peer ? Peer->widget() : nullptr;
}

static QString DefaultText(Qt::Key Key, Qt::KeyboardModifiers Modifiers)
{
  if (Key >= Qt::Key_A && Key <= Qt::Key_Z) {
    const QChar c(static_cast<char16_t>((Modifiers & Qt::ShiftModifier ? 'A' : 'a') + (Key - Qt::Key_A)));
    // Ctrl with a letter types a control code, whether or not Shift is held: Ctrl+A gives 1,
    // Ctrl+C gives 3.
    if (Modifiers & Qt::ControlModifier) return QString(QChar(static_cast<char16_t>(1 + (Key - Qt::Key_A))));
    return QString(c);
  }
  if (Key >= Qt::Key_Space && Key <= Qt::Key_AsciiTilde) return QString(QChar(static_cast<char16_t>(Key)));
  switch (Key) {
  case Qt::Key_Return:
  case Qt::Key_Enter: return QStringLiteral("\r");
  case Qt::Key_Backspace: return QStringLiteral("\b");
  case Qt::Key_Tab: return QStringLiteral("\t");
  case Qt::Key_Escape: return QString(QChar(27));
  case Qt::Key_Delete: return QString(QChar(127));
  default: return QString();
  }
}

static void SendKey(QWidget* w, QEvent::Type Type, Qt::Key Key, Qt::KeyboardModifiers Modifiers,
                    const QString& Text)
{
  if (!w) return;
  // A null Text asks for the key's default; an empty but non-null one sends the key without text.
  QKeyEvent e(Type, Key, Modifiers, Text.isNull() ? DefaultText(Key, Modifiers) : Text);
  // Qt counts events a program sends itself as not spontaneous; this marks the event as
  // window-system input.
  QSpontaneKeyEvent::setSpontaneous(&e);
  QApplication::instance()->notify(w, &e);
}

void KeyPress(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers, const QString& Text)
{
  SendKey(PeerWidget(Target), QEvent::KeyPress, Key, Modifiers, Text);
}

void KeyRelease(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers)
{
  SendKey(PeerWidget(Target), QEvent::KeyRelease, Key, Modifiers, QString());
}

void KeyClick(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers, const QString& Text)
{
  // The press may destroy the widget, for instance by closing a popup. The pointer then turns null
  // and the release is skipped.
  QPointer<QWidget> w = PeerWidget(Target);
  SendKey(w, QEvent::KeyPress, Key, Modifiers, Text);
  if (w) SendKey(w, QEvent::KeyRelease, Key, Modifiers, Text);
}

static Qt::Key KeyOfChar(QChar c, Qt::KeyboardModifiers& Modifiers)
{
  const char16_t u = c.unicode();
  if (u == '\r') return Qt::Key_Return;
  if (u == '\b') return Qt::Key_Backspace;
  if (u == '\t') return Qt::Key_Tab;
  if (u == 27) return Qt::Key_Escape;
  if (u >= 'a' && u <= 'z') return static_cast<Qt::Key>(Qt::Key_A + (u - 'a'));
  // Capitals add Shift, but shifted punctuation does not: '+' comes out as Key_Plus with no
  // modifier.
  if (u >= 'A' && u <= 'Z') {
    Modifiers |= Qt::ShiftModifier;
    return static_cast<Qt::Key>(Qt::Key_A + (u - 'A'));
  }
  if (u >= 0x20 && u <= 0x7e) return static_cast<Qt::Key>(u);
  return Qt::Key_unknown;
}

void TypeKeys(TControl* Target, const QString& Text)
{
  for (QChar c : Text) {
    Qt::KeyboardModifiers mods;
    const Qt::Key key = KeyOfChar(c, mods);
    // A null text makes SendKey use DefaultText, so '\r' becomes Key_Return and types "\r" again.
    // Other characters travel as they are, even those KeyOfChar maps to Key_unknown.
    const QString text = (c.unicode() == 27 || c.unicode() == '\r' || c.unicode() == '\b' || c.unicode() == '\t')
                             ? QString()
                             : QString(c);
    KeyClick(Target, key, mods, text);
  }
}

void KeyClickFocused(Qt::Key Key, Qt::KeyboardModifiers Modifiers, const QString& Text)
{
  // The focus is read once, so the release goes to the same widget even if the press moves the
  // focus.
  QPointer<QWidget> w = QApplication::focusWidget();
  SendKey(w, QEvent::KeyPress, Key, Modifiers, Text);
  if (w) SendKey(w, QEvent::KeyRelease, Key, Modifiers, Text);
}

static void SendMouse(TControl* Target, TPoint ClientPos, Qt::MouseButton Button, QEvent::Type Type,
                      Qt::KeyboardModifiers Modifiers)
{
  QWidget* w = PeerWidget(Target);
  if (!w) return;
  // With a client offset of (2, 2), client point (5, 5) is (7, 7) in the widget; if the widget
  // lies at (40, 60) in its window, the event goes to (47, 67).
  const QPoint local = QPoint(ClientPos.X, ClientPos.Y) + ControlPeer::of(Target)->clientOffset();
  QWidget* top = w->window();
  QWindow* window = top->windowHandle();
  // A widget not yet shown may have no native window; the event is then dropped and Buttons stays
  // as it was.
  if (!window) return;
  const QPoint inWindow = w->mapTo(top, local);
  const QPoint global = w->mapToGlobal(local);
  OverrideCursorPos({global.x(), global.y()});
  // The event reports the buttons as they are after the change: a left press includes the left
  // button, its release does not.
  if (Type == QEvent::MouseButtonPress)
    Buttons |= Button;
  else if (Type == QEvent::MouseButtonRelease)
    Buttons &= ~Button;
  Timestamp += 10;
  qt_handleMouseEvent(window, inWindow, global, Buttons, Button, Type, Modifiers, Timestamp);
  QCoreApplication::processEvents();
}

void MousePress(TControl* Target, TPoint ClientPos, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
  Timestamp += 1000; // never a double click by accident
  SendMouse(Target, ClientPos, Button, QEvent::MouseButtonPress, Modifiers);
}

void MouseRelease(TControl* Target, TPoint ClientPos, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
  SendMouse(Target, ClientPos, Button, QEvent::MouseButtonRelease, Modifiers);
}

void MouseClick(TControl* Target, TPoint ClientPos, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
  QPointer<QObject> alive(ControlPeer::of(Target) ? ControlPeer::of(Target)->widget() : nullptr);
  MousePress(Target, ClientPos, Button, Modifiers);
  // The press may have taken the peer away, and then there is nothing to release on.
  if (Target->Peer()) MouseRelease(Target, ClientPos, Button, Modifiers);
}

void MouseDoubleClick(TControl* Target, TPoint ClientPos)
{
  MousePress(Target, ClientPos);
  MouseRelease(Target, ClientPos);
  // Goes around MousePress and its extra second. With Timestamp at 1000 beforehand, the presses
  // fall at 2010 and 2030, close enough for Qt to see a double click.
  SendMouse(Target, ClientPos, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier);
  SendMouse(Target, ClientPos, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier);
}

void ProcessEvents()
{
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // processEvents alone can leave objects waiting on deleteLater at the current loop level, so
  // their deletion is forced here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool WaitFor(const std::function<bool()>& Predicate, int TimeoutMs)
{
  QElapsedTimer timer;
  timer.start();
  while (!Predicate()) {
    // One last look after the time limit, so a condition met during the final round still counts.
    if (timer.elapsed() > TimeoutMs) return Predicate();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(1);
  }
  return true;
}

const std::vector<String>& ShownErrors() { return Errors; }

std::vector<String> TakeShownErrors()
{
  std::vector<String> taken;
  // The swap empties the record, so a second call returns only errors shown since.
  taken.swap(Errors);
  return taken;
}

} // namespace quidlet_test
