// SPDX-License-Identifier: MIT
#include <quidlet/QuidletDelegate.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <optional>

#include <quidlet/QuidletEdit.h>

namespace {

bool IsNumberType(const QVariant& value)
{
  switch (value.typeId()) {
  case QMetaType::Double:
  case QMetaType::Float:
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Long:
  case QMetaType::ULong:
    return true;
  default:
    return false;
  }
}

// The amount a cell holds: a number, or a text of one written with '.'.
std::optional<double> AmountOf(const QVariant& value)
{
  bool ok = false;
  double amount = 0;
  if (IsNumberType(value))
    amount = value.toDouble(&ok);
  else if (value.typeId() == QMetaType::QString)
    amount = QLocale::c().toDouble(value.toString().trimmed(), &ok);
  if (!ok || !std::isfinite(amount)) return std::nullopt;
  return amount;
}

// The editor whose inner edit this is (the box takes the keys there).
QuidletEdit* EditorOf(QObject* watched)
{
  auto* w = qobject_cast<QWidget*>(watched);
  auto* editor = w ? qobject_cast<QuidletEdit*>(w->parentWidget()) : nullptr;
  return editor && editor->focusProxy() == w ? editor : nullptr;
}

} // namespace

QuidletDelegate::QuidletDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QuidletDelegate::~QuidletDelegate() = default;

void QuidletDelegate::setDecimals(int decimals) { m_decimals = std::clamp(decimals, 0, 15); }

QWidget* QuidletDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
  auto* editor = new QuidletEdit(parent);
  auto* self = const_cast<QuidletDelegate*>(this);
  // Keys and focus reach the edit inside, never the editor widget itself.
  editor->focusProxy()->installEventFilter(self);
  QPointer<QuidletEdit> guarded(editor);
  connect(editor, &QuidletEdit::returnPressed, self, [self, guarded] {
    if (guarded) self->commitAndClose(guarded, QAbstractItemDelegate::SubmitModelCache);
  });
  return editor;
}

void QuidletDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
  auto* edit = qobject_cast<QuidletEdit*>(editor);
  if (!edit) return QStyledItemDelegate::setEditorData(editor, index);
  const QVariant value = index.data(Qt::EditRole);
  if (value.typeId() == QMetaType::QString && AmountOf(value))
    edit->setExactValue(value.toString());
  else if (const std::optional<double> amount = AmountOf(value))
    edit->setValue(*amount);
  else
    edit->setText(QStringLiteral("0"));
}

void QuidletDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
  auto* edit = qobject_cast<QuidletEdit*>(editor);
  if (!edit) return QStyledItemDelegate::setModelData(editor, model, index);
  // A display that is no number ("-", or text an error left), or one outside
  // the editor's limits, keeps the cell's value.
  if (edit->exactValue().isEmpty() || !edit->hasAcceptableInput()) return;
  if (index.data(Qt::EditRole).typeId() == QMetaType::QString)
    model->setData(index, edit->exactValue(), Qt::EditRole);
  else
    model->setData(index, edit->value(), Qt::EditRole);
}

QString QuidletDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
  if (const std::optional<double> amount = AmountOf(value)) return locale.toString(*amount, 'f', m_decimals);
  return QStyledItemDelegate::displayText(value, locale);
}

void QuidletDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
  QStyledItemDelegate::initStyleOption(option, index);
  if (!index.data(Qt::TextAlignmentRole).isValid() && AmountOf(index.data(Qt::DisplayRole)))
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

void QuidletDelegate::commitAndClose(QuidletEdit* editor, QAbstractItemDelegate::EndEditHint hint)
{
  Q_EMIT commitData(editor);
  close(editor, hint);
}

void QuidletDelegate::close(QuidletEdit* editor, QAbstractItemDelegate::EndEditHint hint)
{
  // The view hides the editor and deletes it later: the focus it loses on
  // the way is no second commit.
  editor->focusProxy()->removeEventFilter(this);
  disconnect(editor, nullptr, this, nullptr);
  Q_EMIT closeEditor(editor, hint);
}

bool QuidletDelegate::eventFilter(QObject* watched, QEvent* event)
{
  QuidletEdit* editor = EditorOf(watched);
  if (!editor) {
    // The editor widget itself never has the focus: what Qt's default filter
    // would do there (commit on Enter before the box computes) is not wanted.
    if (qobject_cast<QuidletEdit*>(watched)) return false;
    return QStyledItemDelegate::eventFilter(watched, event);
  }
  switch (event->type()) {
  case QEvent::KeyPress: {
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Tab:
      if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
      commitAndClose(editor, QAbstractItemDelegate::EditNextItem);
      return true;
    case Qt::Key_Backtab:
      if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
      commitAndClose(editor, QAbstractItemDelegate::EditPreviousItem);
      return true;
    case Qt::Key_Escape:
      close(editor, QAbstractItemDelegate::RevertModelCache);
      return true;
    default:
      return false;
    }
  }
  case QEvent::FocusOut: {
    // The keypad taking the activation, or a modal box (an error the box
    // reports) over the view, interrupts the edit without ending it.
    if (editor->isCalculatorOpen()) return false;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && !modal->isAncestorOf(editor)) return false;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
      if (w == editor) return false;
    commitAndClose(editor, QAbstractItemDelegate::NoHint);
    return false;
  }
  default:
    return false;
  }
}
