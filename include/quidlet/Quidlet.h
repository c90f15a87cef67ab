// SPDX-License-Identifier: MIT
#pragma once

/// \file
/// TQuidlet, the calculator money edit box of the class library. This is the
/// header a user of the control includes, as `<quidlet/Quidlet.h>`.

#include <quidlet/Export.h>
#include <quidlet/classlib/Buttons.h>
#include <quidlet/classlib/Classes.h>
#include <quidlet/classlib/Controls.h>
#include <quidlet/classlib/Forms.h>
#include <quidlet/classlib/Graphics.h>
#include <quidlet/classlib/Messages.h>
#include <quidlet/classlib/StdCtrls.h>
#include <quidlet/classlib/TypInfo.h>

#include <quidlet/CalculatorLook.h>
#include <quidlet/DropCalculatorButton.h>
#include <quidlet/InputRules.h>
#include <quidlet/NumberFormat.h>

#include <memory>

namespace quidlet {

class TTabForm;

/// A one-line, right-aligned edit box for money amounts whose text is the
/// display of its own pocket calculator.
///
/// Digits typed into the box build a number; + - * / and = (or Enter) drive a
/// four-function calculator whose results replace the text; C, Esc and the
/// other keys of a pocket calculator work as on one. A drop button at the
/// box's right edge (or F4) opens a borderless keypad under the box with 19
/// standard keys and up to four extra keys (ExtraButtons()) whose meaning the
/// program gives in OnExtraButtonClick. Each box has its own keypad looks
/// (CalculatorLook(): key size, colours, flat keys, font, a picture on every
/// key).
///
/// \code
/// auto* Box = new TQuidlet(Form);           // owned by the form
/// Box->SetParent(Form);
/// Box->SetBounds(16, 16, 121, 21);
/// Box->CalculatorLook()->SetButtonWidth(32);
/// \endcode
///
/// Its published properties (stored in forms): EditorEnabled, CalculatorLook,
/// ExtraButtons, ButtonGlyph, Decimals, MinValue, MaxValue,
/// GroupSeparatorShown, Prefix, Suffix, NegativeInParentheses,
/// ShowPendingOperation, with the edit's own (Text, Font, ReadOnly ...) and
/// the events OnClickBtn, OnExtraButtonClick, OnDropDown and OnCloseUp.
class QUIDLET_EXPORT TQuidlet : public TCustomEdit, public TCalculatorInput {
  QUIDLET_OBJECT(TQuidlet, TCustomEdit)

public:
  /// A box showing "0", with its drop button; \a AOwner frees it.
  explicit TQuidlet(TComponent* AOwner);
  /// Frees the box, its drop button and an open keypad (without OnCloseUp).
  ~TQuidlet() override;

  /// Whether characters other than the calculator keys may be typed (false
  /// by default: letters are refused, cut and paste of free text too).
  bool EditorEnabled() const { return FEditorEnabled; }
  /// Sets EditorEnabled().
  void SetEditorEnabled(bool Value);
  /// The keypad's looks, owned by the box; change it in place.
  TCalculatorLook* CalculatorLook() const { return FCalculatorLook.get(); }
  /// Copies \a Value into CalculatorLook() (Assign).
  void SetCalculatorLook(const TCalculatorLook* Value);
  /// The extra keys' captions (up to four, one per keypad row), owned by the box.
  TExtraButtons* ExtraButtons() const { return FExtraButtons.get(); }
  /// Copies \a Value into ExtraButtons() (Assign).
  void SetExtraButtons(const TExtraButtons* Value);
  /// The drop button's own glyph (empty: the standard arrow).
  TBitmap* ButtonGlyph() const;
  /// Copies the picture of \a Value into ButtonGlyph().
  void SetButtonGlyph(const TBitmap* Value);

  /// Raised when the drop button is clicked, before the keypad opens.
  TNotifyEvent OnClickBtn;
  /// Raised when an extra key is pressed, with its index and the box's value
  /// to change; an exception it raises is reported and leaves the text as it was.
  TExtraButtonClickEvent OnExtraButtonClick;
  /// Raised once when a keypad has opened, whatever opened it.
  TNotifyEvent OnDropDown;
  /// Raised once when the keypad has closed, whatever closed it (a key, a
  /// click outside, the drop button, its destruction); not while the box
  /// itself is being destroyed.
  TNotifyEvent OnCloseUp;

  /// Whether the toolkit's style draws the box (false, the default: the
  /// classic looks): the drop button as a combo box's drop-down while it has
  /// no glyph, the keypad's frame and focus ring, and its keys as push buttons
  /// (tool buttons when flat) while they carry no picture. Colours and fonts
  /// stay those of CalculatorLook(); a keypad already open keeps its looks.
  bool StyledLook() const { return FStyledLook; }
  /// Sets StyledLook().
  void SetStyledLook(bool Value);

  /// Results are rounded to this many places, half away from zero on the
  /// shown digits (-1, the default: as calculated; 0 to 18); a digit that
  /// would lengthen the fraction beyond them is not typed.
  int Decimals() const { return FDecimals; }
  /// Sets Decimals(); outside -1 to 18 raises EInvalidOperation, unchanged.
  void SetDecimals(int Value);
  /// The smallest value taken: a result below it is refused with ERangeError
  /// ("Value must be between ... and ..."), an entry below it is reported
  /// once when the focus leaves it. MinValue and MaxValue both 0: no limits.
  Extended MinValue() const { return FMinValue; }
  /// Sets MinValue().
  void SetMinValue(Extended Value);
  /// The largest value taken (see MinValue()).
  Extended MaxValue() const { return FMaxValue; }
  /// Sets MaxValue().
  void SetMaxValue(Extended Value);
  /// MinValue() or MaxValue() is set.
  bool HasLimits() const { return FMinValue != 0 || FMaxValue != 0; }
  /// The text reads as a number within the limits.
  bool HasAcceptableInput() const;
  /// Whether digits are grouped by the region's character while the box has
  /// no focus (the text stays the plain number).
  bool GroupSeparatorShown() const { return FDisplayFormat.GroupSeparator != 0; }
  /// Sets GroupSeparatorShown().
  void SetGroupSeparatorShown(bool Value);
  /// Text shown before the amount while the box has no focus (a currency).
  const String& Prefix() const { return FDisplayFormat.Prefix; }
  /// Sets Prefix().
  void SetPrefix(const String& Value);
  /// Text shown after the amount while the box has no focus.
  const String& Suffix() const { return FDisplayFormat.Suffix; }
  /// Sets Suffix().
  void SetSuffix(const String& Value);
  /// Whether negative amounts are shown in parentheses while the box has no focus.
  bool NegativeInParentheses() const { return FDisplayFormat.NegativeInParentheses; }
  /// Sets NegativeInParentheses().
  void SetNegativeInParentheses(bool Value);
  /// What the box shows while it has no focus: the text with Decimals() fixed,
  /// grouping, Prefix(), Suffix() and parentheses as set.
  String FormattedText() const;

  /// Whether the operation waiting for its second number ("12 +") is shown
  /// at the box's left edge and above the keypad's keys.
  bool ShowPendingOperation() const { return FShowPendingOperation; }
  /// Sets ShowPendingOperation().
  void SetShowPendingOperation(bool Value);
  /// What the next number completes ("12 +"); empty when nothing waits.
  String PendingText() const;
  /// The label that shows the pending operation, or nil while none was ever shown.
  TLabel* PendingView() const { return FPendingView; }

  /// The drop button; nil before construction ends and after destruction begins.
  TDropCalculatorButton* DropButton() const { return FDropButton; }
  /// The keypad most recently opened; nil once it has been destroyed.
  TTabForm* Popup() const { return FPopup; }
  /// Set when the keypad lost activation over the drop button's strip, so
  /// that the click that closed it does not open it again.
  bool SuppressReopen() const { return FSuppressReopen; }
  /// The keypad is open: between OnDropDown and OnCloseUp.
  bool DroppedDown() const { return FDroppedPopup != nullptr; }

  /// The drop button was clicked: raises OnClickBtn and opens the keypad
  /// (unless SuppressReopen()). Overridable.
  virtual void DropButtonClick(TObject* Sender);
  /// Called before every key the box or its keypad handles; does nothing here. Overridable.
  virtual void BeforeInput();

  /// Opens a new keypad under the box (as the drop button and F4 do).
  void ShowCalculator();
  /// The keypad lost activation: closes it.
  void CalculatorDeactivate(TObject* Sender);
  /// A press on the drop button begins (sent by the button's OnPress).
  void DropButtonPressed();
  /// Puts the keys, as CalculatorLook() and ExtraButtons() describe them, on \a Popup.
  void BuildKeypad(TTabForm* Popup);
  /// Makes the keypad's memory keys and mark follow the memory.
  void UpdateKeypadMemory();

  /// A character typed while the keypad has the focus: the calculator's input.
  void CalculatorKeyPress(TObject* Sender, Char& Key);
  /// A key pressed while the keypad has the focus: moves, presses or closes.
  void CalculatorKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  /// A keypad key was clicked: its action (by the key's Tag).
  void KeypadButtonClick(TObject* Sender);

  /// Forgets the drop button, the keypad and the pending view when they are destroyed.
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  /// The calculator's display is the control's text.
  String DisplayText() const override;
  /// Sets the control's text as the calculator's display.
  void SetDisplayText(const String& Value) override;
  /// The pending operation changed: its view and what screen readers hear follow.
  void PendingChanged() override;
  /// A result is rounded to Decimals() and checked against the limits
  /// (ERangeError outside them) before it is shown.
  Extended AcceptResult(Extended Value) override;
  /// Whether a typed entry fits Decimals().
  bool AcceptsEntry(const String& Entry) const override;
  /// The memory changed: the keypad's memory keys and the screen readers follow.
  void MemoryChanged() override;
  /// Shows or hides the pending operation's view and moves the text beside it.
  void UpdatePendingView();
  /// The text shown while the box has no focus follows the display format.
  void UpdateShownText();
  /// Puts the caret after the last character.
  void CaretToEnd() override;
  /// The text changed: the display format and screen readers follow, then OnChange.
  void Change() override;
  /// The display and the pending operation, for screen readers.
  void UpdateAccessibleDescription();

  /// Sets SuppressReopen().
  void SetSuppressReopen(bool Value) { FSuppressReopen = Value; }

  /// A multi-line, right-aligned edit window that clips its children.
  void CreateParams(TCreateParams& Params) override;
  /// Makes the window and keeps the text clear of the drop button.
  void CreateWnd() override;
  /// The Ctrl shortcuts (the memory keys) and Alt+Down, which opens the keypad as F4 does.
  void KeyDown(Word& Key, TShiftState Shift) override;
  /// The calculator's characters (digits, operators, the decimal separator ...).
  void KeyPress(Char& Key) override;

  /// Keeps the box at least GetMinHeight() tall and places the drop button.
  void WMSize(TMessage& Message) override;
  /// The calculator's keys (F4, Enter, Esc, Delete ...), after OnKeyDown has seen them.
  void WMKeyDown(TMessage& Message) override;
  /// Cuts only while EditorEnabled().
  void WMCut(TMessage& Message) override;
  /// Pastes an amount (PasteAmount()) while EditorEnabled() and not ReadOnly; nothing otherwise.
  void WMPaste(TMessage& Message) override;
  /// Selects the whole text when the box takes the focus (AutoSelect).
  void CMEnter(TMessage& Message) override;
  /// Reports an entry outside the limits once when the focus leaves the box.
  void CMExit(TMessage& Message) override;

  /// Pasted text that reads as an amount replaces the display as the
  /// calculator writes it; other text raises EConvertError and changes nothing.
  void PasteAmount(const String& Text);

  /// Keeps the text clear of the drop button and the pending operation's view.
  void UpdateEditRect();
  /// The least height that shows the box's font.
  int GetMinHeight();

private:
  // The keypad Form has closed or gone: OnCloseUp, if it was the one announced.
  void PopupClosed(TObject* Form);
  // How the operation waiting for its second number is shown and read out.
  struct TPendingName {
    int32_t Operation;
    const char* Sign;
    const char* Words;
  };
  // Nil while nothing waits.
  const TPendingName* PendingName() const;
  // Value rounded to Decimals as the display would show it.
  Extended Rounded(Extended Value) const;
  // Raises ERangeError naming the limits when Value is outside them.
  void CheckLimits(Extended Value) const;

  void CloseRequest(TObject* Sender);
  void ExtraButtonStep(TObject* Sender, int Index);
  // What the keypad key with this Tag does; Sender is the key, if there is one.
  void KeypadAction(TObject* Sender, int Tag);
  // An action of the popup or the keypad for the input of Rule.
  void ApplyPopupAction(TInputAction Action, const TInputRule& Rule, TObject* Sender, TTabForm* Popup);

  TDropCalculatorButton* FDropButton = nullptr;
  bool FEditorEnabled = false;
  bool FStyledLook = false;
  TTabForm* FPopup = nullptr;
  // The keypad OnDropDown announced, until OnCloseUp.
  TTabForm* FDroppedPopup = nullptr;
  bool FSuppressReopen = false;
  // The character that follows comes from the numeric keypad's decimal key.
  bool FDecimalKeyDown = false;
  // A key pressed a focused keypad key; the character it types is used up.
  bool FKeyPressTaken = false;
  std::unique_ptr<TCalculatorLook> FCalculatorLook;
  std::unique_ptr<TExtraButtons> FExtraButtons;

  bool FShowPendingOperation = false;
  TLabel* FPendingView = nullptr;
  int FDecimals = -1;
  // Its Decimals is FDecimals, set as the text is formatted.
  TDisplayFormat FDisplayFormat;
  Extended FMinValue = 0;
  Extended FMaxValue = 0;
  // An entry outside the limits is reported once when the focus leaves it.
  bool FEntryReported = false;
};

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
