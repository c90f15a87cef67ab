// SPDX-License-Identifier: MIT
#include "classlib/qt/LineEditInternals.h"

#include <QLineEdit>
#include <QtGlobal>

// The private members read below were checked against Qt 6.4 (Debian 12's
// 6.4.2); the build passes QUIDLET_QT_PRIVATE_HEADERS when Qt's private
// headers are installed.
#if defined(QUIDLET_QT_PRIVATE_HEADERS) && QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && \
    QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#define QUIDLET_LINE_EDIT_INTERNALS 1
#include <QtWidgets/private/qlineedit_p.h>
#include <QtWidgets/private/qwidgetlinecontrol_p.h>
#endif

namespace quidlet {

#ifdef QUIDLET_LINE_EDIT_INTERNALS

namespace {
// Reads a line edit's control, text layout and caret state from Qt's private object, which
// privateOf fetches, or answers with fixed stand-by values when that access is not compiled in.
// Both branches define the same four functions, so callers link either way.
const QLineEditPrivate& privateOf(const QLineEdit* edit)
{
  // The cast is unchecked and the result is dereferenced at once, so edit must be a live
  // QLineEdit, not null.
  return *static_cast<const QLineEditPrivate*>(QObjectPrivate::get(edit));
}
} // namespace

bool lineEditInternalsAvailable() { return true; }

QObject* lineEditControl(const QLineEdit* edit) { return privateOf(edit).control; }

const QTextLayout* lineEditTextLayout(const QLineEdit* edit) { return privateOf(edit).control->textLayout(); }

int lineEditDrawnCaretWidth(const QLineEdit* edit)
{
  const QLineEditPrivate& d = privateOf(edit);
  const bool drawn = d.cursorVisible && !edit->isReadOnly() && d.control->cursorBlinkStatus();
  return drawn ? d.control->cursorWidth() : 0;
}

#else

// Callers have to expect the null pointers and the zero width returned in this branch.
bool lineEditInternalsAvailable() { return false; }
QObject* lineEditControl(const QLineEdit*) { return nullptr; }
const QTextLayout* lineEditTextLayout(const QLineEdit*) { return nullptr; }
int lineEditDrawnCaretWidth(const QLineEdit*) { return 0; }

#endif

} // namespace quidlet
