// SPDX-License-Identifier: MIT
// qt-form: a QuidletEdit among the host's own input widgets.
//   qt-form [-style fusion|windows] [--dark] [--classic] [--open]
// --dark      a dark palette for the whole program
// --classic   the box's classic looks instead of the host's
// --open      the box's keypad opens once the window is up

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>

#include <quidlet/QuidletEdit.h>

namespace {

// Shows a form of ordinary Qt input widgets with a QuidletEdit among them, so that their looks can
// be compared. The command line is read first, because the dark palette is set for the whole
// application before the widgets are built. The rows are then filled, the window is sized to them
// and shown, and opening the keypad is left to a timer that fires once the event loop runs.
QPalette DarkPalette()
{
  QPalette p;
  const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), disabled(127, 127, 127);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, window);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::red);
  // The bevel shades keep their order around the window's 53: 80 and 66 are lighter, 44, 25 and 10
  // darker. Styles that draw raised and sunken edges rely on it.
  p.setColor(QPalette::Light, QColor(80, 80, 80));
  p.setColor(QPalette::Midlight, QColor(66, 66, 66));
  p.setColor(QPalette::Mid, QColor(44, 44, 44));
  p.setColor(QPalette::Dark, QColor(25, 25, 25));
  p.setColor(QPalette::Shadow, QColor(10, 10, 10));
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::white);
  // The calls without a group set a role for all groups, so these overrides for disabled widgets
  // must follow them.
  p.setColor(QPalette::Disabled, QPalette::Text, disabled);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
  p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
  return p;
}

} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.contains(QStringLiteral("--dark"))) QApplication::setPalette(DarkPalette());

  QWidget window;
  window.setWindowTitle(QStringLiteral("Quidlet form (%1)").arg(QApplication::style()->name()));
  // The layout belongs to the window, and addRow makes the window the parent of each field, which
  // is why nothing here is deleted.
  auto* form = new QFormLayout(&window);
  auto* line = new QLineEdit(QStringLiteral("Invoice 2026-118"));
  auto* spin = new QDoubleSpinBox;
  spin->setValue(19.0);
  spin->setSuffix(QStringLiteral(" %"));
  auto* combo = new QComboBox;
  combo->setEditable(true);
  combo->addItems({QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("CHF")});
  auto* box = new QuidletEdit;
  box->setHostLook(!args.contains(QStringLiteral("--classic")));
  box->setText(QStringLiteral("1234.5"));
  form->addRow(QStringLiteral("Reference"), line);
  form->addRow(QStringLiteral("Tax rate"), spin);
  form->addRow(QStringLiteral("Currency"), combo);
  form->addRow(QStringLiteral("Net amount"), box);
  // Only the width is fixed; the height hint counts the rows, so it is asked for after they are
  // added.
  window.resize(320, window.sizeHint().height());
  window.show();
  // With the box as context object, the call is dropped if the box is destroyed within the 500 ms.
  if (args.contains(QStringLiteral("--open"))) QTimer::singleShot(500, box, [box] {
      box->setFocus();
      box->openCalculator();
    });
  return QApplication::exec();
}
