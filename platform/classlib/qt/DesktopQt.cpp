// The clipboard and the screens' work areas, from Qt.

#include "classlib/Platform.h"

#include <QClipboard>
#include <QGuiApplication>

String ClipboardText()
{
  if (!QGuiApplication::instance()) return {};
  return QGuiApplication::clipboard()->text().toStdString();
}
