// SPDX-License-Identifier: MIT
// qt-ledger: invoice lines in a QTableView whose quantities and prices are
// edited with QuidletDelegate; each line's amount and the total follow.
//   qt-ledger           shows the window
//   qt-ledger --edit    shows it with the last price's editor open
//   qt-ledger --check   edits a price through the delegate headless
//                       (QT_QPA_PLATFORM=offscreen), checks the total, exits 0 or 1

#include <QApplication>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

#include <quidlet/QuidletDelegate.h>
#include <quidlet/QuidletEdit.h>

namespace {

// Keeps a small invoice in an item model and lets the table edit it through delegates. An edited
// quantity or price makes the model signal a change, which recomputes that line's amount and then
// the total. The enumerators double as model column numbers, and the last one is their count, so a
// new column goes before it. The headers and the order of items in a new line must follow the same
// order.
enum Column { Item, Quantity, Price, Amount, Columns };

class Ledger : public QMainWindow {
public:
  Ledger()
  {
    setWindowTitle(tr("Invoice lines"));
    model.setHorizontalHeaderLabels({tr("Item"), tr("Quantity"), tr("Unit price"), tr("Amount")});
    addLine(tr("Paper A4, box of 5"), 2, 24.90);
    addLine(tr("Toner cartridge"), 1, 89.00);
    addLine(tr("Delivery"), 1, 6.50);

    view = new QTableView;
    view->setModel(&model);
    // Quantities are whole numbers. The other delegate keeps its default places, which the total
    // label uses too.
    quantities.setDecimals(0);
    view->setItemDelegateForColumn(Quantity, &quantities);
    view->setItemDelegateForColumn(Price, &amounts);
    view->setItemDelegateForColumn(Amount, &amounts);
    view->horizontalHeader()->setSectionResizeMode(Item, QHeaderView::Stretch);
    view->verticalHeader()->hide();

    total = new QLabel;
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* form = new QFormLayout;
    form->addRow(tr("Total"), total);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(view);
    layout->addLayout(form);
    setCentralWidget(central);

    // Needs the total label, which each call writes. The signal is connected afterwards, so
    // filling the table does not trigger it.
    for (int row = 0; row < model.rowCount(); ++row) recomputeLine(row);
    QObject::connect(&model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
      // Writing an amount raises itemChanged again; this column test is what stops the recursion.
      if (item->column() == Quantity || item->column() == Price) recomputeLine(item->row());
    });
    resize(520, 240);
  }

  QTableView* view = nullptr;
  QStandardItemModel model{0, Columns};
  QLabel* total = nullptr;

private:
  void addLine(const QString& item, int quantity, double price)
  {
    auto* amount = new QStandardItem;
    // An amount is derived, so the user must not type over it.
    amount->setEditable(false);
    QList<QStandardItem*> line{new QStandardItem(item), new QStandardItem, new QStandardItem, amount};
    // A standard item keeps edit and display data as one value, so the number set here is also
    // what data() returns in recomputeLine.
    line[Quantity]->setData(quantity, Qt::EditRole);
    line[Price]->setData(price, Qt::EditRole);
    model.appendRow(line);
  }

  void recomputeLine(int row)
  {
    const double amount =
        model.index(row, Quantity).data().toDouble() * model.index(row, Price).data().toDouble();
    model.setData(model.index(row, Amount), amount);
    // Summed afresh each time, so no rounding drift builds up. Amounts not yet computed count as
    // 0: during construction the total goes 49.80, 138.80, 145.30.
    double sum = 0;
    for (int r = 0; r < model.rowCount(); ++r) sum += model.index(r, Amount).data().toDouble();
    total->setText(locale().toString(sum, 'f', amounts.decimals()));
  }

  // The view does not own its delegates, so they live here as members.
  QuidletDelegate amounts, quantities;
};

int Check(Ledger& w)
{
  w.show();
  w.activateWindow();
  // Without an active window there is no focus widget to type into.
  if (!QTest::qWaitForWindowActive(&w)) return std::puts("the window never became active"), 1;
  // The delivery's price: 6.50 -> 6.50 + 3 = 9.50, typed as a user would.
  const QModelIndex price = w.model.index(2, Price);
  w.view->setCurrentIndex(price);
  w.view->edit(price);
  QApplication::processEvents();
  QWidget* editor = QApplication::focusWidget();
  if (!editor) return std::puts("no editor opened"), 1;
  QTest::keyClicks(editor, QStringLiteral("6.5+3"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  // Formatted with the window's locale, as the label is, so both texts use the same separators.
  // The sum is 148.30.
  const QString expected = w.locale().toString(2 * 24.90 + 89.00 + 9.50, 'f', 2);
  if (w.total->text() != expected)
    return std::printf("total is '%s', expected '%s'\n", qPrintable(w.total->text()), qPrintable(expected)), 1;
  std::puts("qt-ledger: ok");
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  Ledger window;
  // The check pumps events itself and returns without entering the event loop.
  if (argc > 1 && std::strcmp(argv[1], "--check") == 0) return Check(window);
  window.show();
  if (argc > 1 && std::strcmp(argv[1], "--edit") == 0) {
    const QModelIndex price = window.model.index(2, Price);
    window.view->setCurrentIndex(price);
    window.view->edit(price);
  }
  return QApplication::exec();
}
