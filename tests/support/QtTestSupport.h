// SPDX-License-Identifier: MIT
#pragma once
// Test support for the class library over Qt (link quidlet_test_support;
// it brings main): real key and mouse events sent to a control's peer,
// polling with a time limit, and the texts the application object would
// have shown in its error box.
//
//   TypeKeys(Edit, "12");                       // WM_KEYDOWN + WM_CHAR each
//   KeyClick(Edit, Qt::Key_Delete);
//   MouseClick(Edit, {5, 5});                   // through the window, as a user would
//   EXPECT_TRUE(WaitFor([&] { return Done; })); // processes events meanwhile
//   EXPECT_EQ(TakeShownErrors(), std::vector<String>{"Boom."});
//
// Between tests the support clears the recorded errors and the platform
// overrides (screen height, cursor position, fonts).

#include <functional>
#include <vector>

#include <QPoint>
#include <QString>
#include <Qt>

#include <quidlet/classlib/Controls.h>

class QWidget;

namespace quidlet_test {

// The widget behind a control (its handle is created when needed).
QWidget* PeerWidget(TControl* Control);

// Key press and release on the control's peer, as the window system delivers
// them. Text is what the key types; by default the key's own character.
void KeyPress(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
              const QString& Text = QString());
void KeyRelease(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
void KeyClick(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
              const QString& Text = QString());
// One key click per character (letters, digits, punctuation, '\r', '\b', '\x1b').
void TypeKeys(TControl* Target, const QString& Text);
// A key click delivered to whatever widget has the keyboard focus.
void KeyClickFocused(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
                     const QString& Text = QString());

// Mouse events at a point in the control's client coordinates, sent through
// its window like real input (so activation and focus follow). The library's
// cursor position follows the events.
void MousePress(TControl* Target, TPoint ClientPos, Qt::MouseButton Button = Qt::LeftButton,
                Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
void MouseRelease(TControl* Target, TPoint ClientPos, Qt::MouseButton Button = Qt::LeftButton,
                  Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
void MouseClick(TControl* Target, TPoint ClientPos, Qt::MouseButton Button = Qt::LeftButton,
                Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
void MouseDoubleClick(TControl* Target, TPoint ClientPos);

// Handles pending events (posted messages, deferred deletions).
void ProcessEvents();
// Processes events until Predicate holds or TimeoutMs passes; the result of Predicate.
bool WaitFor(const std::function<bool()>& Predicate, int TimeoutMs = 3000);

// Texts the application object would have shown, in order; cleared between tests.
const std::vector<String>& ShownErrors();
std::vector<String> TakeShownErrors();

} // namespace quidlet_test
