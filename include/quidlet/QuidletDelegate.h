// SPDX-License-Identifier: MIT
#pragma once
// QuidletDelegate: a QuidletEdit as the editor of amount cells in item views.
//
//   auto* amounts = new QuidletDelegate(view);
//   view->setItemDelegateForColumn(2, amounts);
//
// The cell's Qt::EditRole value goes into the editor and comes back in the
// same form: a number (double, int ...) as a double, a text as the exact
// number text with '.' ("12.50" stays "12.50" unless the user changes it).
// Enter or Return completes the calculation and commits; Tab and Backtab
// commit and move on; the focus leaving the editor commits; Esc closes the
// editor and leaves the cell as it was. Opening the keypad and using it
// never ends the edit. A display that holds no number is not written back.
// Cells show numbers in the view's locale with decimals() decimals, right-
// aligned unless the model says otherwise.

#include <quidlet/Export.h>
#include <QStyledItemDelegate>

class QuidletEdit;

class QUIDLET_EXPORT QuidletDelegate : public QStyledItemDelegate {
  Q_OBJECT
  // Decimals of the amounts shown in cells (not of the values stored).
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals)

public:
  explicit QuidletDelegate(QObject* parent = nullptr);
  ~QuidletDelegate() override;

  int decimals() const { return m_decimals; }
  // 0 to 15; other values are clamped.
  void setDecimals(int decimals);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void commitAndClose(QuidletEdit* editor, QAbstractItemDelegate::EndEditHint hint);
  void close(QuidletEdit* editor, QAbstractItemDelegate::EndEditHint hint);

  int m_decimals = 2;
};
