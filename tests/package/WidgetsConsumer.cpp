// SPDX-License-Identifier: MIT
// A Qt program built with nothing but `pkg-config --cflags --libs
// quidlet-widgets`: types 7*6= into a QuidletEdit and expects 42, with the
// change signalled.
#include <quidlet/QuidletEdit.h>

#include <QApplication>
#include <QKeyEvent>

#include <cstdio>

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  QuidletEdit edit;
  int changes = 0;
  QObject::connect(&edit, &QuidletEdit::valueChanged, [&changes] { ++changes; });
  edit.show();
  edit.activateWindow();
  edit.setFocus();
  QApplication::processEvents();
  const struct { Qt::Key key; const char* text; } keys[] = {
    {Qt::Key_7, "7"}, {Qt::Key_Asterisk, "*"}, {Qt::Key_6, "6"}, {Qt::Key_Equal, "="}};
  for (const auto& k : keys) {
    QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, QString::fromLatin1(k.text));
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &edit, &press);
    QApplication::processEvents();
  }
  if (edit.value() != 42 || changes == 0)
    return std::printf("box shows '%s' after %d changes, expected 42\n", qPrintable(edit.text()), changes), 1;
  std::puts("widgets consumer: ok");
  return 0;
}
