// SPDX-License-Identifier: MIT
// qt-invoice: an ordinary Qt Widgets program using QuidletEdit.
//   qt-invoice           shows the window
//   qt-invoice --check   fills in an amount, checks the result and the Tab
//                        order headless (QT_QPA_PLATFORM=offscreen), exits 0 or 1

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>

#include <cstdio>
#include <cstring>

#include "InvoiceWindow.h"
#include <quidlet/QuidletEdit.h>
#include "ui_InvoiceWindow.h"

static int Check(InvoiceWindow& w)
{
  Ui::InvoiceWindow& ui = w.ui();
  w.show();
  w.activateWindow();
  QApplication::processEvents();
  ui.net->setValue(250);
  if (ui.gross->text() != QLatin1String("297.5"))
    return std::printf("gross is '%s', expected 297.5\n", qPrintable(ui.gross->text())), 1;
  // Tab from the line edit walks through the three boxes to the button.
  ui.customer->setFocus();
  QWidget* expected[] = {ui.net, ui.rate, ui.gross, ui.clear};
  for (QWidget* next : expected) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QApplication::processEvents();
    QWidget* f = QApplication::focusWidget();
    const bool inside = f == next || (f && next->isAncestorOf(f));
    if (!inside) return std::printf("Tab reached '%s', expected '%s'\n", f ? qPrintable(f->objectName()) : "nothing",
                                    qPrintable(next->objectName())), 1;
  }
  std::puts("qt-invoice: ok");
  return 0;
}

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  InvoiceWindow window;
  if (argc > 1 && std::strcmp(argv[1], "--check") == 0) return Check(window);
  window.show();
  return QApplication::exec();
}
