// SPDX-License-Identifier: MIT
#pragma once
// Private: the few states of Qt's line edit that its public interface leaves
// out, read from Qt's private classes in LineEditInternals.cpp only, and only
// with the Qt versions that code was checked against. With any other Qt,
// lineEditInternalsAvailable() is false and the edit peer leaves all of its
// painting to Qt.

class QLineEdit;
class QObject;
class QTextLayout;

namespace quidlet {

bool lineEditInternalsAvailable();
// The object behind the line edit's text and selection: blocking its signals
// lets a paint change the selection without scheduling another paint.
QObject* lineEditControl(const QLineEdit* edit);
// The layout of the text as the line edit drew it.
const QTextLayout* lineEditTextLayout(const QLineEdit* edit);
// The width of the caret the line edit's last paint drew, 0 for none: it
// draws it shown (focused, or as the style wants it beside a selection) and
// in the on phase of its blinking; read-only edits draw none.
int lineEditDrawnCaretWidth(const QLineEdit* edit);

} // namespace quidlet
