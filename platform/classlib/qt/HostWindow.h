// SPDX-License-Identifier: MIT
#pragma once
// Private: controls placed in widgets of a Qt program that the class library
// does not own (TWinControl::SetParentWindow). The host program's widget gets
// a window handle of its own; a control without a parent control whose
// ParentWindow is that handle gets a child widget of it, and the host's focus
// chain, not the library's dialog navigation, moves the focus in and out.
// The host widget must outlive the control's window (Qt would delete the peer
// with it): destroy the control, or set its ParentWindow to nullptr, first.

#include <QWidget>

#include <quidlet/classlib/Controls.h>

namespace quidlet {

class ControlPeer;

// The handle standing for a host widget (the same one every time while the
// widget lives); nullptr for nullptr. FindControl finds no control for it.
QUIDLET_EXPORT HWND hostWindowHandle(QWidget* host);
// The host widget of a handle, or nullptr (a control's handle, or a widget gone).
QWidget* hostWidget(HWND handle);

// Tab or Backtab leaving a hosted control: the host's next (or previous)
// widget in its focus chain takes the focus.
void moveHostFocus(ControlPeer* from, bool forward);

} // namespace quidlet
