// SPDX-License-Identifier: MIT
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
// The widget takes part in layouts (as tall as the style's line edits; with
// hostLook off, the box's own minimum height), in the focus chain (Tab,
// Backtab, setTabOrder, setFocus: its focus proxy is the edit inside), and
// follows setEnabled, setFont, setToolTip and the host's style and palette
// wherever the keypad looks below do not set colours of their own.
//
// Errors raised while the box handles input (a failed calculation, an
// exception thrown by the extra-key handler) never reach the host's event
// loop: they are announced through errorOccurred and then go to the box's
// usual error report (an error box, or the handler the box's application
// object was given).
//
// The header uses Q_SIGNALS and Q_SLOTS only, so programs built with
// QT_NO_KEYWORDS can include it.

#include <quidlet/Export.h>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QUIDLET_EXPORT QuidletEdit : public QWidget {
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
  Q_PROPERTY(bool editorEnabled READ isEditorEnabled WRITE setEditorEnabled)
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
  // The keypad's looks: key size in pixels (0: the default size), flat
  // keys, the keypad's colour and its keys' colour (reset, or set invalid:
  // the defaults), and the key captions' font.
  Q_PROPERTY(int keypadButtonWidth READ keypadButtonWidth WRITE setKeypadButtonWidth)
  Q_PROPERTY(int keypadButtonHeight READ keypadButtonHeight WRITE setKeypadButtonHeight)
  Q_PROPERTY(bool keypadFlat READ isKeypadFlat WRITE setKeypadFlat)
  Q_PROPERTY(QColor keypadColor READ keypadColor WRITE setKeypadColor RESET resetKeypadColor)
  Q_PROPERTY(QColor keypadButtonColor READ keypadButtonColor WRITE setKeypadButtonColor RESET resetKeypadButtonColor)
  Q_PROPERTY(QFont keypadFont READ keypadFont WRITE setKeypadFont RESET resetKeypadFont)
  // Whether the box looks as the host's style draws its own widgets (the
  // default): the frame and height of a line edit, the drop button as an
  // editable combo box's, the keypad in the palette with keys drawn as push
  // buttons (tool buttons when keypadFlat), following palette and style
  // changes, an open keypad too. Colours and a font set above win. False:
  // the classic looks of the box on the library's own forms.
  Q_PROPERTY(bool hostLook READ hasHostLook WRITE setHostLook)
  // Captions of the extra keys, one per keypad row (at most four); an empty
  // caption leaves its row without one.
  Q_PROPERTY(QStringList extraKeys READ extraKeys WRITE setExtraKeys)
  // The same captions one by one, as earlier .ui files set them.
  Q_PROPERTY(QString extraKey1 READ extraKey1 WRITE setExtraKey1 DESIGNABLE false)
  Q_PROPERTY(QString extraKey2 READ extraKey2 WRITE setExtraKey2 DESIGNABLE false)
  Q_PROPERTY(QString extraKey3 READ extraKey3 WRITE setExtraKey3 DESIGNABLE false)
  Q_PROPERTY(QString extraKey4 READ extraKey4 WRITE setExtraKey4 DESIGNABLE false)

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
  // What errorOccurred reports.
  enum class Error {
    DivisionByZero,   // a division by zero
    Overflow,         // a result (or a value set) beyond the box's range
    InvalidOperation, // 0 / 0 and the like
    NotANumber,       // the display, or a value set, is no number
    PasteRefused,     // a paste (or drop) that holds no amount the box takes
    ExtraKeyFailed,   // the extra-key handler threw
    OutOfRange,       // a value outside minimum..maximum, or a setting out of its range
    UnknownError,     // any other error of the box
  };
  Q_ENUM(Error)

  // Called when extra key Key (1 to 4) is pressed, with the box's value; a
  // changed Value becomes the box's text. An exception it throws is reported
  // (errorOccurred, then the error report) and leaves the text as it was.
  using ExtraKeyHandler = std::function<void(int Key, double& Value)>;

  explicit QuidletEdit(QWidget* parent = nullptr);
  ~QuidletEdit() override;

  QString text() const;
  double value() const;
  QString exactValue() const;
  // Text that is not a number is refused: errorOccurred, text unchanged.
  void setExactValue(const QString& value);

  bool isEditorEnabled() const;
  bool editorEnabled() const { return isEditorEnabled(); }
  void setEditorEnabled(bool enabled);
  bool isReadOnly() const;
  void setReadOnly(bool readOnly);

  int keypadButtonWidth() const;
  void setKeypadButtonWidth(int width);
  int keypadButtonHeight() const;
  void setKeypadButtonHeight(int height);
  bool isKeypadFlat() const;
  bool keypadFlat() const { return isKeypadFlat(); }
  void setKeypadFlat(bool flat);
  QColor keypadColor() const;
  void setKeypadColor(const QColor& color);
  void resetKeypadColor();
  QColor keypadButtonColor() const;
  void setKeypadButtonColor(const QColor& color);
  void resetKeypadButtonColor();
  QFont keypadFont() const;
  void setKeypadFont(const QFont& font);
  void resetKeypadFont();

  bool hasHostLook() const;
  void setHostLook(bool on);

  // Four captions, "" where a row has no extra key (trailing empty ones left out).
  QStringList extraKeys() const;
  // Up to four captions; more than four is refused (errorOccurred), keys unchanged.
  void setExtraKeys(const QStringList& captions);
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

public Q_SLOTS:
  void setText(const QString& text);
  // A value that is not finite is refused: errorOccurred, text unchanged.
  void setValue(double value);
  // Clears the whole calculation, as the C key: "0", nothing pending.
  void clear();
  void selectAll();
  // Opens the keypad under the box (as the drop button does).
  void openCalculator();
  // Closes an open keypad, as Esc in it does.
  void closeCalculator();
  // --- The memory (Ctrl+M, Ctrl+R, Ctrl+P, Ctrl+Q, Ctrl+L in the box) ---
  void memoryStore();
  void memoryRecall();
  void memoryAdd();
  void memorySubtract();
  void memoryClear();

Q_SIGNALS:
  // Once per change of the text, whoever made it.
  void textChanged(const QString& text);
  // Once per change of the number the text reads (not for "1" -> "1.").
  void valueChanged(double value);
  // Enter or Return in the box (the keypad closed), after the calculation it completes.
  void returnPressed();
  // Enter or Return in the box, or the focus leaving it after a change
  // (not to its own keypad).
  void editingFinished();
  void calculatorOpened();
  void calculatorClosed();
  // An error the box reported, and its message.
  void errorOccurred(QuidletEdit::Error error, const QString& message);
  // The memory was stored, changed or cleared.
  void memoryChanged(bool hasMemory);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct Private;
  friend struct Private;
  std::unique_ptr<Private> d;
};
