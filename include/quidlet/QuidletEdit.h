// SPDX-License-Identifier: MIT
#pragma once

/// \file
/// QuidletEdit, the calculator money edit box as a Qt widget.

#include <quidlet/Export.h>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

/// The calculator money edit box as one more Qt widget.
///
/// A one-line, right-aligned edit for amounts whose text is the display of a
/// pocket calculator: digits typed build a number, + - * / and = (or Enter)
/// calculate, and a drop button at the box's right edge (or F4) opens a
/// keypad under it. Use it like a QLineEdit:
///
/// \code
/// auto* net = new QuidletEdit(this);
/// form->addRow(tr("Net"), net);
/// connect(net, &QuidletEdit::valueChanged, this, &Invoice::recompute);
/// net->setExtraKeys({"+19%"});
/// net->setExtraKeyHandler([](int key, double& value) { if (key == 1) value *= 1.19; });
/// \endcode
///
/// The program needs a QApplication before the first QuidletEdit is made; the
/// box attaches to it and leaves its palette, fonts and quit behaviour alone.
/// The widget takes part in layouts (as tall as the style's line edits; with
/// #hostLook off, the box's own minimum height), in the focus chain (Tab,
/// Backtab, setTabOrder, setFocus: its focus proxy is the edit inside), and
/// follows setEnabled, setFont, setToolTip and the host's style and palette
/// wherever the keypad looks do not set colours of their own.
///
/// Errors raised while the box handles input (a failed calculation, an
/// exception thrown by the extra-key handler) never reach the host's event
/// loop: they are announced through errorOccurred() and then go to the box's
/// usual error report (an error box, or the handler the box's application
/// object was given).
///
/// The header uses Q_SIGNALS and Q_SLOTS only, so programs built with
/// QT_NO_KEYWORDS can include it. Include it as `<quidlet/QuidletEdit.h>` and
/// link `quidlet::widgets` (CMake) or `quidlet-widgets` (pkg-config).
class QUIDLET_EXPORT QuidletEdit : public QWidget {
  Q_OBJECT
  /// The box's text, exactly as shown (the decimal separator is the user's).
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
  /// The number the text reads; NaN while the text is not a number. Setting
  /// a value writes it with 15 significant digits.
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged STORED false)
  /// The number exactly as the box holds it, with '.' as separator whatever
  /// the locale ("" while the text is not a number). Setting it takes any
  /// number text with '.', rounding it correctly to the box's precision.
  Q_PROPERTY(QString exactValue READ exactValue WRITE setExactValue NOTIFY textChanged STORED false)
  /// Whether characters other than the calculator keys may be typed (false
  /// by default: letters are refused).
  Q_PROPERTY(bool editorEnabled READ isEditorEnabled WRITE setEditorEnabled)
  /// Whether the text can only be read, selected and copied.
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
  /// Width of a keypad key in pixels (0: the default size).
  Q_PROPERTY(int keypadButtonWidth READ keypadButtonWidth WRITE setKeypadButtonWidth)
  /// Height of a keypad key in pixels (0: the default size).
  Q_PROPERTY(int keypadButtonHeight READ keypadButtonHeight WRITE setKeypadButtonHeight)
  /// Whether the keypad's keys are flat (drawn as tool buttons with #hostLook).
  Q_PROPERTY(bool keypadFlat READ isKeypadFlat WRITE setKeypadFlat)
  /// The keypad's background colour; reset (or set invalid) for the default.
  Q_PROPERTY(QColor keypadColor READ keypadColor WRITE setKeypadColor RESET resetKeypadColor)
  /// The keypad keys' colour; reset (or set invalid) for the default.
  Q_PROPERTY(QColor keypadButtonColor READ keypadButtonColor WRITE setKeypadButtonColor RESET resetKeypadButtonColor)
  /// The font of the keys' captions; reset for the default.
  Q_PROPERTY(QFont keypadFont READ keypadFont WRITE setKeypadFont RESET resetKeypadFont)
  /// Whether the box looks as the host's style draws its own widgets (the
  /// default): the frame and height of a line edit, the drop button as an
  /// editable combo box's, the keypad in the palette with keys drawn as push
  /// buttons (tool buttons when #keypadFlat), following palette and style
  /// changes, an open keypad too. Colours and a font set on the keypad win.
  /// False: the classic looks of the box on the library's own forms.
  Q_PROPERTY(bool hostLook READ hasHostLook WRITE setHostLook)
  /// Captions of the extra keys, one per keypad row (at most four); an empty
  /// caption leaves its row without one. Pressing one calls the handler given
  /// to setExtraKeyHandler().
  Q_PROPERTY(QStringList extraKeys READ extraKeys WRITE setExtraKeys)
  /// The first extra key's caption, as earlier .ui files set it (see #extraKeys).
  Q_PROPERTY(QString extraKey1 READ extraKey1 WRITE setExtraKey1 DESIGNABLE false)
  /// The second extra key's caption, as earlier .ui files set it.
  Q_PROPERTY(QString extraKey2 READ extraKey2 WRITE setExtraKey2 DESIGNABLE false)
  /// The third extra key's caption, as earlier .ui files set it.
  Q_PROPERTY(QString extraKey3 READ extraKey3 WRITE setExtraKey3 DESIGNABLE false)
  /// The fourth extra key's caption, as earlier .ui files set it.
  Q_PROPERTY(QString extraKey4 READ extraKey4 WRITE setExtraKey4 DESIGNABLE false)
  /// Results rounded to this many places, half away from zero on the shown
  /// digits (-1, the default: as calculated; up to 18); a digit that would
  /// lengthen the fraction beyond them is not typed.
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
  /// The smallest value taken: a result below it is refused with an error,
  /// an entry below it is reported when completed or left (#minimum and
  /// #maximum both 0: no limits).
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
  /// The largest value taken (see #minimum).
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
  /// The text is a number within #minimum and #maximum.
  Q_PROPERTY(bool acceptableInput READ hasAcceptableInput)
  /// Whether digits are grouped (by the locale's character) while the box has no focus.
  Q_PROPERTY(bool groupSeparatorShown READ isGroupSeparatorShown WRITE setGroupSeparatorShown)
  /// Text shown before the amount while the box has no focus (a currency); text() stays the number.
  Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
  /// Text shown after the amount while the box has no focus; text() stays the number.
  Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
  /// Whether negative amounts are shown in parentheses while the box has no focus.
  Q_PROPERTY(bool negativeInParentheses READ negativeInParentheses WRITE setNegativeInParentheses)
  /// What the box shows: the formatted amount while it has no focus, else the text.
  Q_PROPERTY(QString displayText READ displayText)
  /// Whether the operation waiting for its second number ("12 +") is shown
  /// at the box's left edge and above the keypad's keys (true by default).
  Q_PROPERTY(bool pendingOperationShown READ isPendingOperationShown WRITE setPendingOperationShown)
  /// Whether the keypad has a row of memory keys (MC MR MS M+ M-).
  Q_PROPERTY(bool keypadMemoryKeys READ keypadMemoryKeys WRITE setKeypadMemoryKeys)
  /// Whether the memory holds a number (shown as "M" in the box).
  Q_PROPERTY(bool hasMemory READ hasMemory NOTIFY memoryChanged)

public:
  /// What errorOccurred() reports.
  enum class Error {
    DivisionByZero,   ///< A division by zero.
    Overflow,         ///< A result (or a value set) beyond the box's range.
    InvalidOperation, ///< 0 / 0 and the like.
    NotANumber,       ///< The display, or a value set, is no number.
    PasteRefused,     ///< A paste (or drop) that holds no amount the box takes.
    ExtraKeyFailed,   ///< The extra-key handler threw.
    OutOfRange,       ///< A value outside minimum..maximum, or a setting out of its range.
    UnknownError,     ///< Any other error of the box.
  };
  Q_ENUM(Error)

  /// Called when extra key \a Key (1 to 4) is pressed, with the box's value;
  /// a changed \a Value becomes the box's text. An exception it throws is
  /// reported (errorOccurred(), then the error report) and leaves the text as
  /// it was.
  using ExtraKeyHandler = std::function<void(int Key, double& Value)>;

  /// Makes a box showing "0"; a QApplication must exist.
  explicit QuidletEdit(QWidget* parent = nullptr);
  /// Frees the box; an open keypad goes with it (calculatorClosed() is not emitted).
  ~QuidletEdit() override;

  /// The #text property.
  QString text() const;
  /// The #value property: NaN while the text is not a number.
  double value() const;
  /// The #exactValue property: "" while the text is not a number.
  QString exactValue() const;
  /// Sets the text from a number text with '.'; text that is not a number is
  /// refused (errorOccurred() with NotANumber), the text unchanged.
  void setExactValue(const QString& value);

  /// \name Typing and editing
  /// The #editorEnabled and #readOnly properties.
  /** @{ */
  /// The #editorEnabled property.
  bool isEditorEnabled() const;
  /// Same as isEditorEnabled().
  bool editorEnabled() const { return isEditorEnabled(); }
  /// Sets the #editorEnabled property.
  void setEditorEnabled(bool enabled);
  /// The #readOnly property.
  bool isReadOnly() const;
  /// Sets the #readOnly property.
  void setReadOnly(bool readOnly);
  /** @} */

  /// \name Keypad looks
  /// The #keypadButtonWidth, #keypadButtonHeight, #keypadFlat, #keypadColor,
  /// #keypadButtonColor and #keypadFont properties; the reset functions
  /// bring back the defaults (with #hostLook, the palette's and the box's).
  /** @{ */
  /// The #keypadButtonWidth property.
  int keypadButtonWidth() const;
  /// Sets the #keypadButtonWidth property.
  void setKeypadButtonWidth(int width);
  /// The #keypadButtonHeight property.
  int keypadButtonHeight() const;
  /// Sets the #keypadButtonHeight property.
  void setKeypadButtonHeight(int height);
  /// The #keypadFlat property.
  bool isKeypadFlat() const;
  /// Same as isKeypadFlat().
  bool keypadFlat() const { return isKeypadFlat(); }
  /// Sets the #keypadFlat property.
  void setKeypadFlat(bool flat);
  /// The #keypadColor property.
  QColor keypadColor() const;
  /// Sets the #keypadColor property.
  void setKeypadColor(const QColor& color);
  /// Gives the #keypadColor property its default back.
  void resetKeypadColor();
  /// The #keypadButtonColor property.
  QColor keypadButtonColor() const;
  /// Sets the #keypadButtonColor property.
  void setKeypadButtonColor(const QColor& color);
  /// Gives the #keypadButtonColor property its default back.
  void resetKeypadButtonColor();
  /// The #keypadFont property.
  QFont keypadFont() const;
  /// Sets the #keypadFont property.
  void setKeypadFont(const QFont& font);
  /// Gives the #keypadFont property its default back.
  void resetKeypadFont();
  /** @} */

  /// \name The host's looks
  /// The #hostLook property.
  /** @{ */
  /// The #hostLook property.
  bool hasHostLook() const;
  /// Sets the #hostLook property.
  void setHostLook(bool on);
  /** @} */

  /// Four captions, "" where a row has no extra key (trailing empty ones left out).
  QStringList extraKeys() const;
  /// Up to four captions; more than four is refused (errorOccurred() with
  /// OutOfRange), the keys unchanged.
  void setExtraKeys(const QStringList& captions);
  /// The caption of extra key \a key (1 to 4); "" for any other.
  QString extraKey(int key) const;
  /// Sets the caption of extra key \a key (1 to 4); other keys are ignored.
  void setExtraKey(int key, const QString& caption);
  /// \name One extra key at a time
  /// The #extraKey1 to #extraKey4 properties.
  /** @{ */
  /// The #extraKey1 property.
  QString extraKey1() const { return extraKey(1); }
  /// Sets the #extraKey1 property.
  void setExtraKey1(const QString& c) { setExtraKey(1, c); }
  /// The #extraKey2 property.
  QString extraKey2() const { return extraKey(2); }
  /// Sets the #extraKey2 property.
  void setExtraKey2(const QString& c) { setExtraKey(2, c); }
  /// The #extraKey3 property.
  QString extraKey3() const { return extraKey(3); }
  /// Sets the #extraKey3 property.
  void setExtraKey3(const QString& c) { setExtraKey(3, c); }
  /// The #extraKey4 property.
  QString extraKey4() const { return extraKey(4); }
  /// Sets the #extraKey4 property.
  void setExtraKey4(const QString& c) { setExtraKey(4, c); }
  /** @} */

  /// What the extra keys do (see ExtraKeyHandler); an empty handler makes
  /// them do nothing.
  void setExtraKeyHandler(ExtraKeyHandler handler);

  /// The keypad is open: between calculatorOpened() and calculatorClosed().
  bool isCalculatorOpen() const;

  /// The #decimals property.
  int decimals() const;
  /// Sets #decimals; outside -1 to 18 it is refused (errorOccurred() with
  /// OutOfRange), unchanged.
  void setDecimals(int decimals);
  /// \name Limits
  /// The #minimum, #maximum and #acceptableInput properties.
  /** @{ */
  /// The #minimum property.
  double minimum() const;
  /// Sets the #minimum property.
  void setMinimum(double minimum);
  /// The #maximum property.
  double maximum() const;
  /// Sets the #maximum property.
  void setMaximum(double maximum);
  /// The #acceptableInput property.
  bool hasAcceptableInput() const;
  /** @} */
  /// \name Display format while the box has no focus
  /// The #groupSeparatorShown, #prefix, #suffix and #negativeInParentheses
  /// properties.
  /** @{ */
  /// The #groupSeparatorShown property.
  bool isGroupSeparatorShown() const;
  /// Sets the #groupSeparatorShown property.
  void setGroupSeparatorShown(bool shown);
  /// The #prefix property.
  QString prefix() const;
  /// Sets the #prefix property.
  void setPrefix(const QString& prefix);
  /// The #suffix property.
  QString suffix() const;
  /// Sets the #suffix property.
  void setSuffix(const QString& suffix);
  /// The #negativeInParentheses property.
  bool negativeInParentheses() const;
  /// Sets the #negativeInParentheses property.
  void setNegativeInParentheses(bool enabled);
  /** @} */
  /// What the box shows: the formatted value while it has no focus, else text().
  QString displayText() const;
  /// \name The pending operation and the memory
  /// The #pendingOperationShown, #keypadMemoryKeys and #hasMemory properties.
  /** @{ */
  /// The #pendingOperationShown property.
  bool isPendingOperationShown() const;
  /// Sets the #pendingOperationShown property.
  void setPendingOperationShown(bool shown);
  /// The #keypadMemoryKeys property.
  bool keypadMemoryKeys() const;
  /// Sets the #keypadMemoryKeys property.
  void setKeypadMemoryKeys(bool shown);
  /// The #hasMemory property.
  bool hasMemory() const;
  /** @} */

  /// About seventeen characters wide (at least 121 pixels) with the drop
  /// button, as tall as the style's line edits.
  QSize sizeHint() const override;
  /// About four characters and the drop button wide.
  QSize minimumSizeHint() const override;

public Q_SLOTS:
  /// Sets the #text property: any text, as if the user had typed it.
  void setText(const QString& text);
  /// Sets the #value property, written with 15 significant digits; a value
  /// that is not finite is refused (errorOccurred()), the text unchanged.
  void setValue(double value);
  /// Clears the whole calculation, as the C key: "0", nothing pending.
  void clear();
  /// Selects the whole text.
  void selectAll();
  /// Opens the keypad under the box, as the drop button does.
  void openCalculator();
  /// Closes an open keypad, as Esc in it does.
  void closeCalculator();
  /// Stores the shown number in the memory (Ctrl+M in the box, MS on the keypad).
  void memoryStore();
  /// Shows the number in the memory (Ctrl+R, MR).
  void memoryRecall();
  /// Adds the shown number to the memory (Ctrl+P, M+).
  void memoryAdd();
  /// Subtracts the shown number from the memory (Ctrl+Q, M-).
  void memorySubtract();
  /// Empties the memory (Ctrl+L, MC).
  void memoryClear();

Q_SIGNALS:
  /// The text changed, whoever changed it: emitted once per change.
  void textChanged(const QString& text);
  /// The number the text reads changed (not for "1" to "1."): once per change.
  void valueChanged(double value);
  /// Enter or Return in the box (the keypad closed), after the calculation it completes.
  void returnPressed();
  /// Enter or Return in the box, or the focus leaving it after a change
  /// (not to its own keypad).
  void editingFinished();
  /// The keypad has opened (once per opening).
  void calculatorOpened();
  /// The keypad has closed, whatever closed it (once per closing).
  void calculatorClosed();
  /// The box reported an error: its kind and its message, before the error
  /// report shows it.
  void errorOccurred(QuidletEdit::Error error, const QString& message);
  /// The memory was stored, changed or cleared; \a hasMemory as hasMemory().
  void memoryChanged(bool hasMemory);

protected:
  /// Places the box and its drop button in the new size.
  void resizeEvent(QResizeEvent* event) override;
  /// Follows enabled, font, palette and style changes.
  void changeEvent(QEvent* event) override;
  /// Hands a changed tool tip on to the edit inside.
  bool event(QEvent* event) override;
  /// Watches the edit inside for the focus leaving it (editingFinished()).
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct Private;
  friend struct Private;
  std::unique_ptr<Private> d;
};
