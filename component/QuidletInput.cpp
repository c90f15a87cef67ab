// SPDX-License-Identifier: MIT
// Typed keys, popup keys and keypad clicks: each finds its row of the input
// rules (InputRules.cpp); what needs the edit, its caret or the popup is done
// here, the calculator's own rules there.

#include <quidlet/Quidlet.h>
#include <quidlet/TabForm.h>

#include <quidlet/rtl/NumberText.h>
#include <quidlet/winapi/WinApi.h>

#include <algorithm>

namespace quidlet {

void TQuidlet::CaretToEnd()
{
  SetSelStart(static_cast<int>(Text().size()));
  SetSelLength(0);
}

void TQuidlet::CloseRequest(TObject* Sender)
{
  // Posted, not sent: the popup closes after this handler has returned.
  if (auto* Form = dynamic_cast<TWinControl*>(Sender))
    PostMessageA(Form->Handle(), WM_CLOSE, 0, 0);
}

void TQuidlet::KeyPress(Char& Key)
{
  // The character of a key that already did its work on key-down (Ctrl+M
  // would otherwise complete the calculation as Enter).
  if (FKeyPressTaken) {
    FKeyPressTaken = false;
    Key = 0;
    return;
  }
  const bool DecimalKey = FDecimalKeyDown;
  FDecimalKeyDown = false;
  const TInputRule& Rule = CharRule(Key, DecimalKey);
  switch (Rule.Box) {
  case iaTypedDigit:
    if (StartsNumber()) {
      SetDisplayText(String(1, static_cast<char>(Key)));
      Key = 0;
      CaretToEnd();
      NewEntry = false;
      return;
    }
    if (FDecimals >= 0) {
      String Entry = Text();
      const int Start = std::clamp(SelStart(), 0, int(Entry.size()));
      Entry.replace(size_t(Start), size_t(std::clamp(SelLength(), 0, int(Entry.size()) - Start)), 1, char(Key));
      if (!AcceptsEntry(Entry)) {
        Key = 0;
        return;
      }
    }
    break;
  case iaTypedPoint:
    // On a bare "0" as well: inserted at a caret before the zero, the point
    // would give ".0".
    if (StartsNumber()) {
      StartNumberWithPoint();
      Key = 0;
      return;
    }
    Key = SeparatorChar();
    break;
  case iaTypedBackspace:
    if (HoldsOneCharacter()) {
      SetDisplayText("0");
      Key = 0;
      CaretToEnd();
      return;
    }
    break;
  case iaEdit: break;
  default:
    // Command keys, and every character the rules do not know, never reach
    // the edit; a command that fails leaves before the character is passed on.
    ApplyAction(Rule.Box, Rule.Key);
    Key = 0;
    break;
  }
  TCustomEdit::KeyPress(Key);
}

void TQuidlet::CalculatorKeyPress(TObject* Sender, Char& Key)
{
  if (FKeyPressTaken) {
    FKeyPressTaken = false;
    return;
  }
  BeforeInput();
  const bool DecimalKey = FDecimalKeyDown;
  FDecimalKeyDown = false;
  const TInputRule& Rule = CharRule(Key, DecimalKey);
  ApplyPopupAction(Rule.Popup, Rule, Sender, dynamic_cast<TTabForm*>(Sender));
}

void TQuidlet::CalculatorKeyDown(TObject* Sender, Word& Key, TShiftState Shift)
{
  FDecimalKeyDown = Key == VK_DECIMAL;
  // AltGr arrives as Ctrl+Alt: it types characters, it presses no Ctrl key.
  const TInputRule& Rule = KeyDownRule(Key, Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt));
  FKeyPressTaken = Rule.Ctrl;
  ApplyPopupAction(Rule.Popup, Rule, Sender, dynamic_cast<TTabForm*>(Sender));
}

void TQuidlet::ApplyPopupAction(TInputAction Action, const TInputRule& Rule, TObject* Sender, TTabForm* Popup)
{
  switch (Action) {
  case iaClose: CloseRequest(Sender); break;
  case iaEqualsThenClose:
    DoEquals();
    CloseRequest(Sender);
    break;
  case iaExtraButton: ExtraButtonStep(Sender, Rule.Tag - ktExtra1 + 1); break;
  case iaMoveFocus:
    if (Popup) Popup->MoveFocus(Rule.VirtualKey);
    break;
  case iaPressKey: KeypadAction(Popup ? Popup->KeyWithTag(Rule.Tag) : nullptr, Rule.Tag); break;
  case iaPressFocused:
    // Enter with no focused key completes and closes: the character that
    // follows does that.
    if (TControl* Focused = Popup ? Popup->KeyWithTag(Popup->FocusedKey()) : nullptr) {
      FKeyPressTaken = true;
      KeypadAction(Focused, Focused->Tag());
    }
    break;
  default: ApplyAction(Action, Rule.Key); break;
  }
}

void TQuidlet::ExtraButtonStep(TObject* Sender, int Index)
{
  if (DisplayText().empty())
    SetDisplayText("0");
  Extended Value = StrToFloat(DisplayText());
  const Extended Original = Value;
  if (OnExtraButtonClick)
    OnExtraButtonClick(Sender, Index, Value);
  // Exact comparison; an unordered result (NaN) keeps the text as well.
  if (Value < Original || Value > Original)
    SetDisplayText(FloatToStr(AcceptResult(Value)));
}

void TQuidlet::KeypadButtonClick(TObject* Sender)
{
  if (const auto* Button = dynamic_cast<TComponent*>(Sender))
    KeypadAction(Sender, Button->Tag());
}

void TQuidlet::MemoryChanged()
{
  UpdateAccessibleDescription();
  UpdateKeypadMemory();
}

void TQuidlet::UpdateKeypadMemory()
{
  if (!FPopup) return;
  FPopup->SetMemoryMark(HasMemory());
  for (int Tag : {ktMemoryRecall, ktMemoryClear})
    if (TControl* Key = FPopup->KeyWithTag(Tag)) Key->SetEnabled(HasMemory());
}

void TQuidlet::KeypadAction(TObject* Sender, int Tag)
{
  BeforeInput();
  const TInputRule& Rule = KeypadRule(Tag);
  ApplyPopupAction(Rule.Keypad, Rule, Sender, nullptr);
}

} // namespace quidlet
