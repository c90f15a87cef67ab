#pragma once
// QuidletEdit: the calculator money edit box as one more Qt widget.
//
// A one-line, right-aligned edit for amounts whose text is the display of a
// pocket calculator; a drop button at its right edge (or F4) opens a keypad
// under the box. Use it like a QLineEdit:
//
//   auto* net = new QuidletEdit(this);
//   form->addRow(tr("Net"), net);
//   connect(net, &QuidletEdit::valueChanged, this, &Invoice::recompute);
//   net->setExtraKeyHandler([](int key, double& value) { if (key == 1) value *= 1.19; });
//
// The program needs a QApplication before the first QuidletEdit is made; the
// box attaches to it and leaves its palette, fonts and quit behaviour alone.
// The widget takes part in layouts (its height is the box's minimum height),
// in the focus chain (Tab, Backtab, setTabOrder, setFocus: its focus proxy is
// the edit inside), and follows setEnabled, setFont, setToolTip and the
// host's style wherever the keypad looks below do not set colours of their own.
//
// Errors raised while the box handles input (a failed calculation, an
// exception thrown by the extra-key handler) never reach the host's event
// loop: they are announced through errorOccurred and then go to the box's
// usual error report (an error box, or the handler the box's application
// object was given).

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QuidletEdit : public QWidget {
  Q_OBJECT
  // The box's text, exactly as shown (the decimal separator is the user's).
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
  // The number the text reads; NaN while the text is not a number. Setting
  // a value writes it with 15 significant digits.
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged STORED false)
  // The number exactly as the box holds it, with '.' as separator whatever
  // the locale ("" while the text is not a number). Setting it takes any
  // number text with '.', rounding it correctly to the box's precision.
  Q_PROPERTY(QString exactValue READ exactValue WRITE setExactValue NOTIFY textChanged STORED false)
  // Whether characters other than the calculator keys may be typed.
  Q_PROPERTY(bool editorEnabled READ editorEnabled WRITE setEditorEnabled)
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
  // The keypad's looks: key size in pixels (0: the default size), flat
  // keys, the keypad's colour and its keys' colour (invalid: the defaults),
  // and the key captions' font.
  Q_PROPERTY(int keypadButtonWidth READ keypadButtonWidth WRITE setKeypadButtonWidth)
  Q_PROPERTY(int keypadButtonHeight READ keypadButtonHeight WRITE setKeypadButtonHeight)
  Q_PROPERTY(bool keypadFlat READ keypadFlat WRITE setKeypadFlat)
  Q_PROPERTY(QColor keypadColor READ keypadColor WRITE setKeypadColor)
  Q_PROPERTY(QColor keypadButtonColor READ keypadButtonColor WRITE setKeypadButtonColor)
  Q_PROPERTY(QFont keypadFont READ keypadFont WRITE setKeypadFont)
  // Captions of the four extra keys; an empty caption hides its row.
  Q_PROPERTY(QString extraKey1 READ extraKey1 WRITE setExtraKey1)
  Q_PROPERTY(QString extraKey2 READ extraKey2 WRITE setExtraKey2)
  Q_PROPERTY(QString extraKey3 READ extraKey3 WRITE setExtraKey3)
  Q_PROPERTY(QString extraKey4 READ extraKey4 WRITE setExtraKey4)

  // --- Decimals, limits, display format, memory, the pending operation ---
  // Results rounded to this many places, half away from zero on the shown
  // digits (-1: as calculated; up to 18); a digit that would lengthen the
  // fraction is not typed.
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
  // A result outside [minimum, maximum] is refused with an error; an entry
  // outside is reported when completed or left (both 0: no limits).
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(bool acceptableInput READ hasAcceptableInput)
  // Shown while the box has no focus: grouping, the decimals fixed, a
  // prefix and a suffix, negatives in parentheses. text() stays the number.
  Q_PROPERTY(bool groupSeparatorShown READ isGroupSeparatorShown WRITE setGroupSeparatorShown)
  Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
  Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
  Q_PROPERTY(bool negativeInParentheses READ negativeInParentheses WRITE setNegativeInParentheses)
  Q_PROPERTY(QString displayText READ displayText)
  // The operation waiting for its second number, at the box's left edge and
  // above the keypad's keys.
  Q_PROPERTY(bool pendingOperationShown READ isPendingOperationShown WRITE setPendingOperationShown)
  // A row of memory keys on the keypad (MC MR MS M+ M-).
  Q_PROPERTY(bool keypadMemoryKeys READ keypadMemoryKeys WRITE setKeypadMemoryKeys)
  Q_PROPERTY(bool hasMemory READ hasMemory NOTIFY memoryChanged)

public:
  // Called when extra key Key (1 to 4) is pressed, with the box's value; a
  // changed Value becomes the box's text. An exception it throws is reported
  // (errorOccurred, then the error report) and leaves the text as it was.
  using ExtraKeyHandler = std::function<void(int Key, double& Value)>;

  explicit QuidletEdit(QWidget* parent = nullptr);
  ~QuidletEdit() override;

  QString text() const;
  void setText(const QString& text);
  double value() const;
  // A value that is not finite is refused: errorOccurred, text unchanged.
  void setValue(double value);
  QString exactValue() const;
  // Text that is not a number is refused: errorOccurred, text unchanged.
  void setExactValue(const QString& value);

  bool editorEnabled() const;
  void setEditorEnabled(bool enabled);
  bool isReadOnly() const;
  void setReadOnly(bool readOnly);

  int keypadButtonWidth() const;
  void setKeypadButtonWidth(int width);
  int keypadButtonHeight() const;
  void setKeypadButtonHeight(int height);
  bool keypadFlat() const;
  void setKeypadFlat(bool flat);
  QColor keypadColor() const;
  void setKeypadColor(const QColor& color);
  QColor keypadButtonColor() const;
  void setKeypadButtonColor(const QColor& color);
  QFont keypadFont() const;
  void setKeypadFont(const QFont& font);

  QString extraKey(int key) const; // key 1 to 4; "" for any other
  void setExtraKey(int key, const QString& caption);
  QString extraKey1() const { return extraKey(1); }
  void setExtraKey1(const QString& c) { setExtraKey(1, c); }
  QString extraKey2() const { return extraKey(2); }
  void setExtraKey2(const QString& c) { setExtraKey(2, c); }
  QString extraKey3() const { return extraKey(3); }
  void setExtraKey3(const QString& c) { setExtraKey(3, c); }
  QString extraKey4() const { return extraKey(4); }
  void setExtraKey4(const QString& c) { setExtraKey(4, c); }

  void setExtraKeyHandler(ExtraKeyHandler handler);

  // The keypad is open.
  bool isCalculatorOpen() const;
  // Opens the keypad under the box (as the drop button does).
  void openCalculator();

  // --- Decimals, limits, display format, memory, the pending operation ---
  int decimals() const;
  // Outside -1 to 18: errorOccurred, unchanged.
  void setDecimals(int decimals);
  double minimum() const;
  void setMinimum(double minimum);
  double maximum() const;
  void setMaximum(double maximum);
  // The text is a number within the limits.
  bool hasAcceptableInput() const;
  bool isGroupSeparatorShown() const;
  void setGroupSeparatorShown(bool shown);
  QString prefix() const;
  void setPrefix(const QString& prefix);
  QString suffix() const;
  void setSuffix(const QString& suffix);
  bool negativeInParentheses() const;
  void setNegativeInParentheses(bool enabled);
  // What the box shows: the formatted value while it has no focus, else text().
  QString displayText() const;
  bool isPendingOperationShown() const;
  void setPendingOperationShown(bool shown);
  bool keypadMemoryKeys() const;
  void setKeypadMemoryKeys(bool shown);
  bool hasMemory() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

public slots:
  // --- The memory (Ctrl+M, Ctrl+R, Ctrl+P, Ctrl+Q, Ctrl+L in the box) ---
  void memoryStore();
  void memoryRecall();
  void memoryAdd();
  void memorySubtract();
  void memoryClear();

signals:
  // Once per change of the text, whoever made it.
  void textChanged(const QString& text);
  // Once per change of the number the text reads (not for "1" -> "1.").
  void valueChanged(double value);
  void calculatorOpened();
  void calculatorClosed();
  // An error the box reported: the exception's class name ("EZeroDivide")
  // and its message.
  void errorOccurred(const QString& className, const QString& message);
  // The memory was stored, changed or cleared.
  void memoryChanged(bool hasMemory);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

private:
  void boxChanged();
  void popupMayHaveOpened();
  void popupClosed();
  // Runs a box action as a key would: errors go to the box's error report.
  void boxAction(const std::function<void()>& action);

  class Box;
  friend class Box;
  struct Private;
  std::unique_ptr<Private> d;
};
