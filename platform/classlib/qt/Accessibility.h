// SPDX-License-Identifier: MIT
#pragma once
// Private: what assistive tools get for the edit box and the speed button.
// Their actions and edits go through the control's messages, never around
// them: text an assistive tool writes into a box is a paste, a deletion is
// WM_CLEAR on the range, and the focus action is the library's SetFocus.

#include <QAccessible>

class QWidget;

namespace quidlet {

// Installs the interface factory; the peers call it before Qt can ask for
// their interfaces (it caches the first answer per widget).
void installAccessibleFactory();

// Tells listening assistive tools that something of the widget changed.
// Without one nothing is sent: sending makes Qt build the widget's
// accessible interface, which nobody would read.
void notifyAccessible(QWidget* w, QAccessible::Event what);

} // namespace quidlet
