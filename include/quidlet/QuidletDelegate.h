// SPDX-License-Identifier: MIT
#pragma once

/// \file
/// QuidletDelegate, a QuidletEdit as the editor of amount cells in item views.

#include <quidlet/Export.h>
#include <QStyledItemDelegate>

class QuidletEdit;

/// A QuidletEdit as the editor of amount cells in item views.
///
/// \code
/// auto* amounts = new QuidletDelegate(view);
/// view->setItemDelegateForColumn(2, amounts);
/// \endcode
///
/// The cell's Qt::EditRole value goes into the editor and comes back in the
/// same form: a number (double, int ...) as a double, a text as the exact
/// number text with '.' ("12.50" stays "12.50" unless the user changes it).
/// Enter or Return completes the calculation and commits; Tab and Backtab
/// commit and move on; the focus leaving the editor commits; Esc closes the
/// editor and leaves the cell as it was. Opening the keypad and using it
/// never ends the edit. A display that holds no number, or an amount outside
/// the editor's minimum and maximum, is not written back. Cells show numbers
/// in the view's locale with decimals() decimals, right-aligned unless the
/// model says otherwise.
class QUIDLET_EXPORT QuidletDelegate : public QStyledItemDelegate {
  Q_OBJECT
  /// Decimals of the amounts shown in cells (2 by default), not of the values stored.
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals)

public:
  /// A delegate for the views and columns it is set on; \a parent owns it.
  explicit QuidletDelegate(QObject* parent = nullptr);
  /// Frees the delegate (set it on no view afterwards).
  ~QuidletDelegate() override;

  /// The #decimals property.
  int decimals() const { return m_decimals; }
  /// Sets the #decimals property: 0 to 15; other values are clamped.
  void setDecimals(int decimals);

  /// A QuidletEdit as the cell's editor, parented to \a parent.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  /// Puts the cell's Qt::EditRole value into the editor (a number or a number text).
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  /// Writes the editor's amount back in the form the cell held it; nothing
  /// when the editor holds no number or one outside its limits.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  /// A number in \a locale with decimals() decimals; other values as the base class shows them.
  QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
  /// Aligns amounts right unless the model gives an alignment.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
  /// Enter, Return, Tab, Backtab, Esc and the focus leaving an editor: commit, move or close.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void commitAndClose(QuidletEdit* editor, QAbstractItemDelegate::EndEditHint hint);
  void close(QuidletEdit* editor, QAbstractItemDelegate::EndEditHint hint);

  int m_decimals = 2;
};
