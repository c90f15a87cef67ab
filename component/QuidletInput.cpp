// How typed keys, popup keys and keypad clicks change the display and drive
// the calculator.

#include "Quidlet.h"
#include "TabForm.h"

#include "rtl/NumberText.h"
#include "winapi/Windows.h"

namespace {

bool IsDigit(Char Key)
{
  return Key >= u'0' && Key <= u'9';
}

// Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z: select all, copy, paste, cut and
// undo, which the edit performs as its messages (paste and cut meet the
// EditorEnabled gate there).
bool IsClipboardKey(Char Key)
{
  return Key == 1 || Key == 3 || Key == 22 || Key == 24 || Key == 26;
}

// Decimal point input puts the regional separator, so that what the user
// enters always reads back as number text.
Char SeparatorChar()
{
  return static_cast<Char>(static_cast<unsigned char>(DecimalSeparator()));
}

String SeparatorText()
{
  return String(1, DecimalSeparator());
}

// The grouping character of the regional convention as it is commonly
// written: "." where the comma separates decimals, "," elsewhere. Typed, it
// is ignored: turned into a second separator it would make "1.234,56" unreadable.
Char GroupingChar()
{
  return SeparatorChar() == u',' ? u'.' : u',';
}

// A typed character that means the decimal separator: the regional one, a
// point where the point groups nothing, and whatever the numeric keypad's
// decimal key types (a point on many layouts, whatever the region).
bool MeansSeparator(Char Key, bool DecimalKey)
{
  if (DecimalKey && (Key == u'.' || Key == u','))
    return true;
  return Key == SeparatorChar() || (Key == u'.' && Key != GroupingChar());
}

// The display holds UTF-8; pasted text may hold more than ASCII, so count
// and remove whole characters, never single bytes.
bool IsContinuationByte(char Byte)
{
  return (static_cast<unsigned char>(Byte) & 0xC0) == 0x80;
}

size_t CharacterCount(const String& Text)
{
  size_t Count = 0;
  for (char Byte : Text)
    Count += IsContinuationByte(Byte) ? 0 : 1;
  return Count;
}

void RemoveLastCharacter(String& Text)
{
  while (!Text.empty() && IsContinuationByte(Text.back()))
    Text.pop_back();
  if (!Text.empty())
    Text.pop_back();
}

} // namespace

void TQuidlet::ClearAll()
{
  SetDisplayText("0");
  NewEntry = true;
  PendingOperation = opNone;
  PendingChanged();
}

void TQuidlet::DigitRule(Char Digit)
{
  const String DigitText(1, static_cast<char>(Digit));
  const String Display = DisplayText();
  if (Display == "0" || NewEntry) {
    SetDisplayText(DigitText);
    NewEntry = false;
  } else {
    SetDisplayText(Display + DigitText);
  }
}

void TQuidlet::StartNumberWithPoint()
{
  const String Display = "0" + SeparatorText();
  SetDisplayText(Display);
  NewEntry = false;
  SetSelStart(static_cast<int>(Display.size()));
  SetSelLength(0);
}

void TQuidlet::PointRule()
{
  // A point that starts a number keeps the zero in front of it; otherwise
  // the next digit would replace the display and the point with it.
  if (NewEntry) {
    StartNumberWithPoint();
    return;
  }
  const String Display = DisplayText();
  if (Display.find(DecimalSeparator()) == String::npos)
    SetDisplayText(Display + SeparatorText());
}

void TQuidlet::CloseRequest(TObject* Sender)
{
  // Posted, not sent: the popup closes after this handler has returned.
  if (auto* Form = dynamic_cast<TWinControl*>(Sender))
    PostMessageA(Form->Handle(), WM_CLOSE, 0, 0);
}

void TQuidlet::KeyPress(Char& Key)
{
  switch (Key) {
  case u'-': DoSubtract(); break;
  case u'\r':
  case u'=': DoEquals(); break;
  case u'%': DoPercent(); break;
  case u'*': DoMultiply(); break;
  case u'+': DoAdd(); break;
  case u'/': DoDivide(); break;
  case u'C':
  case u'c': ClearAll(); break;
  default: break;
  }

  const Char Separator = SeparatorChar();
  const bool DecimalKey = FDecimalKeyDown;
  FDecimalKeyDown = false;
  if (MeansSeparator(Key, DecimalKey))
    Key = Separator;
  else if (Key != u'\b' && Key != Separator && !IsDigit(Key) && !IsClipboardKey(Key))
    Key = 0;

  // On a bare "0" as well: inserted at a caret before the zero, the point
  // would give ".0".
  if (Key == Separator && (NewEntry || DisplayText() == "0")) {
    StartNumberWithPoint();
    Key = 0;
    return;
  }
  const String Display = DisplayText();
  if (IsDigit(Key) && (Display == "0" || NewEntry)) {
    SetDisplayText(String(1, static_cast<char>(Key)));
    Key = 0;
    SetSelStart(1);
    SetSelLength(0);
    NewEntry = false;
    return;
  }
  if (Key == u'\b' && CharacterCount(Display) == 1) {
    SetDisplayText("0");
    Key = 0;
    SetSelStart(1);
    SetSelLength(0);
    return;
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
  if (MeansSeparator(Key, DecimalKey)) {
    PointRule();
    return;
  }
  if (IsDigit(Key)) {
    DigitRule(Key);
    return;
  }
  switch (Key) {
  case u'\r':
    DoEquals();
    CloseRequest(Sender);
    break;
  case 27: CloseRequest(Sender); break;
  case u'%': DoPercent(); break;
  case u'*': DoMultiply(); break;
  case u'+': DoAdd(); break;
  case u'-': DoSubtract(); break;
  case u'/': DoDivide(); break;
  case u'=': DoEquals(); break;
  case u'C':
  case u'c': ClearAll(); break;
  default: break;
  }
}

void TQuidlet::CalculatorKeyDown(TObject* Sender, Word& Key, TShiftState /*Shift*/)
{
  FDecimalKeyDown = Key == VK_DECIMAL;
  FKeyPressTaken = false;
  if (Key == VK_TAB || Key == VK_F4)
    CloseRequest(Sender);
  auto* Popup = dynamic_cast<TTabForm*>(Sender);
  switch (Key) {
  case VK_BACK: {
    String Display = DisplayText();
    RemoveLastCharacter(Display);
    SetDisplayText(Display.empty() ? String("0") : Display);
    break;
  }
  case VK_LEFT:
  case VK_RIGHT:
  case VK_UP:
  case VK_DOWN:
    if (Popup) MoveKeypadFocus(Popup, Key);
    break;
  case VK_SPACE:
  case VK_RETURN:
    // On a focused key these press it; Enter with none completes and closes
    // (the character that follows does that).
    if (TControl* Focused = Popup ? Popup->KeyWithTag(Popup->FocusedKey()) : nullptr) {
      FKeyPressTaken = true;
      KeypadAction(Focused, Focused->Tag());
    }
    break;
  case VK_F9: KeypadAction(Popup ? Popup->KeyWithTag(SignTag) : nullptr, SignTag); break;
  case VK_DELETE: KeypadAction(Popup ? Popup->KeyWithTag(ClearTag) : nullptr, ClearTag); break;
  default: break;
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
    SetDisplayText(FloatToStr(Value));
}

void TQuidlet::KeypadButtonClick(TObject* Sender)
{
  if (const auto* Button = dynamic_cast<TComponent*>(Sender))
    KeypadAction(Sender, Button->Tag());
}

void TQuidlet::KeypadAction(TObject* Sender, int Tag)
{
  BeforeInput();
  if (Tag >= 0 && Tag <= 9) {
    DigitRule(static_cast<Char>(u'0' + Tag));
    return;
  }
  switch (Tag) {
  case 10: DoAdd(); break;
  case 11: DoSubtract(); break;
  case 12: DoMultiply(); break;
  case 13: DoDivide(); break;
  case 14: {
    const String Display = DisplayText();
    SetDisplayText(!Display.empty() && Display[0] == '-' ? Display.substr(1) : "-" + Display);
    break;
  }
  case 15: PointRule(); break;
  // The keypad's C clears the display only; the calculation goes on.
  case 16: SetDisplayText("0"); break;
  case 17: DoEquals(); break;
  case 18: DoPercent(); break;
  case 19:
  case 20:
  case 21:
  case 22: ExtraButtonStep(Sender, Tag - 18); break;
  default: break;
  }
}
