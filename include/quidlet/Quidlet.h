// SPDX-License-Identifier: MIT
#pragma once
// TQuidlet: a one-line, right-aligned edit box for money amounts whose text is
// the display of its own pocket calculator, with a drop button that opens a
// keypad popup. This is the header a user of the control includes.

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

class QUIDLET_EXPORT TQuidlet : public TCustomEdit, public TCalculatorInput {
  QUIDLET_OBJECT(TQuidlet, TCustomEdit)

public:
  explicit TQuidlet(TComponent* AOwner);
  ~TQuidlet() override;

  // Published interface (registered in Quidlet.cpp).
  bool EditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool Value);
  // The owned objects themselves; the writers copy into them (Assign).
  TCalculatorLook* CalculatorLook() const { return FCalculatorLook.get(); }
  void SetCalculatorLook(const TCalculatorLook* Value);
  TExtraButtons* ExtraButtons() const { return FExtraButtons.get(); }
  void SetExtraButtons(const TExtraButtons* Value);
  // The drop button's own glyph; writing copies the picture into it.
  TBitmap* ButtonGlyph() const;
  void SetButtonGlyph(const TBitmap* Value);

  TNotifyEvent OnClickBtn;
  TExtraButtonClickEvent OnExtraButtonClick;
  // Raised once when a keypad has opened and once when it has closed,
  // whatever closed it (a key, a click outside, the drop button, its
  // destruction); not while the box itself is being destroyed.
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

  // Drawn by the toolkit's style (false, the default: the classic looks):
  // the drop button as a combo box's drop-down while it has no glyph, the
  // keypad's frame and focus ring, and its keys as push buttons (tool
  // buttons when flat) while they carry no picture. Colours and fonts stay
  // those of CalculatorLook; a keypad already open keeps its looks.
  bool StyledLook() const { return FStyledLook; }
  void SetStyledLook(bool Value);

  // The value's settings (QuidletValue.cpp); with the defaults they do nothing.
  // Results are rounded to Decimals places (-1: as calculated; 0 to 18).
  int Decimals() const { return FDecimals; }
  void SetDecimals(int Value);
  // Results outside [MinValue, MaxValue] are refused; both 0: no limits.
  Extended MinValue() const { return FMinValue; }
  void SetMinValue(Extended Value);
  Extended MaxValue() const { return FMaxValue; }
  void SetMaxValue(Extended Value);
  bool HasLimits() const { return FMinValue != 0 || FMaxValue != 0; }
  // The text reads as a number within the limits.
  bool HasAcceptableInput() const;
  // The display format while the box has no focus: grouping by the region's
  // character, the Decimals shown fixed, a prefix and a suffix (a currency),
  // negative amounts in parentheses. The text stays the plain number.
  bool GroupSeparatorShown() const { return FDisplayFormat.GroupSeparator != 0; }
  void SetGroupSeparatorShown(bool Value);
  const String& Prefix() const { return FDisplayFormat.Prefix; }
  void SetPrefix(const String& Value);
  const String& Suffix() const { return FDisplayFormat.Suffix; }
  void SetSuffix(const String& Value);
  bool NegativeInParentheses() const { return FDisplayFormat.NegativeInParentheses; }
  void SetNegativeInParentheses(bool Value);
  // What the box shows while it has no focus.
  String FormattedText() const;

  // The operation waiting for its second number shown at the box's left edge
  // and above the keypad's keys (QuidletPending.cpp).
  bool ShowPendingOperation() const { return FShowPendingOperation; }
  void SetShowPendingOperation(bool Value);
  // What the next number completes ("12 +"); empty when nothing waits.
  String PendingText() const;
  // The view of the pending operation, or nil while none was ever shown.
  TLabel* PendingView() const { return FPendingView; }

  // Nil before construction ends and after destruction begins.
  TDropCalculatorButton* DropButton() const { return FDropButton; }
  // The popup most recently opened; nil once it has been destroyed.
  TTabForm* Popup() const { return FPopup; }
  // Set when the popup lost activation over the drop-button strip.
  bool SuppressReopen() const { return FSuppressReopen; }
  // Between OnDropDown and OnCloseUp.
  bool DroppedDown() const { return FDroppedPopup != nullptr; }

  // New virtual operations, in slot order.
  virtual void DropButtonClick(TObject* Sender);
  virtual void BeforeInput();

  // Opening and closing the popup (QuidletPopup.cpp) and the keypad (Keypad.cpp).
  void ShowCalculator();
  void CalculatorDeactivate(TObject* Sender);
  // A press on the drop button begins.
  void DropButtonPressed();
  void BuildKeypad(TTabForm* Popup);
  // The keypad's memory keys and mark follow the memory.
  void UpdateKeypadMemory();

  // Input from the popup (QuidletInput.cpp).
  void CalculatorKeyPress(TObject* Sender, Char& Key);
  void CalculatorKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void KeypadButtonClick(TObject* Sender);

  // Forgets the drop button and the popup when they are destroyed.
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  // The calculator's display is the control's text.
  String DisplayText() const override;
  void SetDisplayText(const String& Value) override;
  void PendingChanged() override;
  Extended AcceptResult(Extended Value) override;
  bool AcceptsEntry(const String& Entry) const override;
  void MemoryChanged() override;
  void UpdatePendingView();
  void UpdateShownText();
  void CaretToEnd() override;
  void Change() override;
  // The display and the pending operation, for screen readers.
  void UpdateAccessibleDescription();

  void SetSuppressReopen(bool Value) { FSuppressReopen = Value; }

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;

  void WMSize(TMessage& Message) override;
  void WMKeyDown(TMessage& Message) override;
  void WMCut(TMessage& Message) override;
  void WMPaste(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;

  // Pasted text that reads as an amount replaces the display as the
  // calculator writes it; other text raises EConvertError and changes nothing.
  void PasteAmount(const String& Text);

  void UpdateEditRect();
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
