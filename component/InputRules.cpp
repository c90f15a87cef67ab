// SPDX-License-Identifier: MIT
#include <quidlet/InputRules.h>

#include <quidlet/rtl/NumberText.h>

// Virtual-key codes only: constants, nothing of the class library is linked.
#include <quidlet/classlib/Messages.h>

#include <algorithm>

namespace quidlet {

namespace {

// The places differ where a row says so: a typed digit or point goes into the
// edit at the caret while the popup's and the keypad's are appended; a typed
// or popup C clears the calculation, the keypad's C the display only; Enter
// in the popup closes it as well.
constexpr TInputRule Rules[] = {
  // Key  VirtualKey  Tag            Box                Popup              Keypad
  {u'0',  0,          0,             iaTypedDigit,      iaDigit,           iaDigit},
  {u'1',  0,          1,             iaTypedDigit,      iaDigit,           iaDigit},
  {u'2',  0,          2,             iaTypedDigit,      iaDigit,           iaDigit},
  {u'3',  0,          3,             iaTypedDigit,      iaDigit,           iaDigit},
  {u'4',  0,          4,             iaTypedDigit,      iaDigit,           iaDigit},
  {u'5',  0,          5,             iaTypedDigit,      iaDigit,           iaDigit},
  {u'6',  0,          6,             iaTypedDigit,      iaDigit,           iaDigit},
  {u'7',  0,          7,             iaTypedDigit,      iaDigit,           iaDigit},
  {u'8',  0,          8,             iaTypedDigit,      iaDigit,           iaDigit},
  {u'9',  0,          9,             iaTypedDigit,      iaDigit,           iaDigit},
  // The decimal separator: which characters mean it depends on the region (CharRule).
  {0,     0,          ktPoint,       iaTypedPoint,      iaPoint,           iaPoint},
  {u'+',  0,          ktAdd,         iaAdd,             iaAdd,             iaAdd},
  {u'-',  0,          ktSubtract,    iaSubtract,        iaSubtract,        iaSubtract},
  {u'*',  0,          ktMultiply,    iaMultiply,        iaMultiply,        iaMultiply},
  {u'/',  0,          ktDivide,      iaDivide,          iaDivide,          iaDivide},
  {u'=',  0,          ktEquals,      iaEquals,          iaEquals,          iaEquals},
  {u'\r', 0,          -1,            iaEquals,          iaEqualsThenClose, iaNone},
  {u'%',  0,          ktPercent,     iaPercent,         iaPercent,         iaPercent},
  {u'C',  0,          ktClear,       iaClearAll,        iaClearAll,        iaClearDisplay},
  {u'c',  0,          -1,            iaClearAll,        iaClearAll,        iaNone},
  {0,     0,          ktChangeSign,  iaNone,            iaNone,            iaChangeSign},
  {0,     0,          ktExtra1,      iaNone,            iaNone,            iaExtraButton},
  {0,     0,          ktExtra1 + 1,  iaNone,            iaNone,            iaExtraButton},
  {0,     0,          ktExtra1 + 2,  iaNone,            iaNone,            iaExtraButton},
  {0,     0,          ktExtra4,      iaNone,            iaNone,            iaExtraButton},
  {u'\b', 0,          -1,            iaTypedBackspace,  iaNone,            iaNone},
  {27,    0,          -1,            iaNone,            iaClose,           iaNone},
  // Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z: the edit performs them as its
  // messages (paste and cut meet the EditorEnabled gate there).
  {1,     0,          -1,            iaEdit,            iaNone,            iaNone},
  {3,     0,          -1,            iaEdit,            iaNone,            iaNone},
  {22,    0,          -1,            iaEdit,            iaNone,            iaNone},
  {24,    0,          -1,            iaEdit,            iaNone,            iaNone},
  {26,    0,          -1,            iaEdit,            iaNone,            iaNone},
  // Keys pressed down. Enter and Esc act as the characters they type; on a
  // key with the keyboard focus Enter and Space press it instead.
  {0,     VK_F4,      -1,            iaOpen,            iaClose,           iaNone},
  {0,     VK_TAB,     -1,            iaNone,            iaClose,           iaNone},
  {0,     VK_BACK,    -1,            iaNone,            iaDeleteLast,      iaNone},
  {0,     VK_DELETE,  ktClear,       iaZeroIfEmpty,     iaPressKey,        iaNone},
  {0,     VK_F9,      ktChangeSign,  iaNone,            iaPressKey,        iaNone},
  {0,     VK_RETURN,  -1,            iaNone,            iaPressFocused,    iaNone},
  {0,     VK_SPACE,   -1,            iaNone,            iaPressFocused,    iaNone},
  {0,     VK_LEFT,    -1,            iaNone,            iaMoveFocus,       iaNone},
  {0,     VK_RIGHT,   -1,            iaNone,            iaMoveFocus,       iaNone},
  {0,     VK_UP,      -1,            iaNone,            iaMoveFocus,       iaNone},
  {0,     VK_DOWN,    -1,            iaNone,            iaMoveFocus,       iaNone},
  // The memory: Ctrl and a letter, found on key-down (Ctrl+M types the
  // character Enter types), and the memory row's keys.
  {0,     'M',        ktMemoryStore, iaMemoryStore,     iaMemoryStore,     iaMemoryStore,    true},
  {0,     'R',        ktMemoryRecall, iaMemoryRecall,   iaMemoryRecall,    iaMemoryRecall,   true},
  {0,     'P',        ktMemoryAdd,   iaMemoryAdd,       iaMemoryAdd,       iaMemoryAdd,      true},
  {0,     'Q',        ktMemorySubtract, iaMemorySubtract, iaMemorySubtract, iaMemorySubtract, true},
  {0,     'L',        ktMemoryClear, iaMemoryClear,     iaMemoryClear,     iaMemoryClear,    true},
};

constexpr TInputRule NoRule = {0, 0, -1, iaNone, iaNone, iaNone};

const TInputRule& PointRow()
{
  static const TInputRule& Row = KeypadRule(ktPoint);
  return Row;
}

// A typed character that means the decimal separator: the regional one, a
// point where the point groups nothing, and whatever the numeric keypad's
// decimal key types (a point on many layouts, whatever the region).
bool MeansSeparator(char16_t Key, bool DecimalKey)
{
  if (DecimalKey && (Key == u'.' || Key == u','))
    return true;
  return Key == TCalculatorInput::SeparatorChar() || (Key == u'.' && Key != TCalculatorInput::GroupingChar());
}

// The display holds UTF-8; pasted text may hold more than ASCII, so count
// and remove whole characters, never single bytes.
bool IsContinuationByte(char Byte)
{
  return (static_cast<unsigned char>(Byte) & 0xC0) == 0x80;
}

void RemoveLastCharacter(String& Text)
{
  while (!Text.empty() && IsContinuationByte(Text.back()))
    Text.pop_back();
  if (!Text.empty())
    Text.pop_back();
}

} // namespace

std::span<const TInputRule> InputRules()
{
  return Rules;
}

const TInputRule& CharRule(char16_t Key, bool DecimalKey)
{
  if (Key != 0)
    for (const TInputRule& Rule : Rules)
      if (Rule.Key == Key) return Rule;
  return MeansSeparator(Key, DecimalKey) ? PointRow() : NoRule;
}

const TInputRule& KeyDownRule(uint16_t VirtualKey, bool Ctrl)
{
  if (VirtualKey != 0)
    for (const TInputRule& Rule : Rules)
      if (Rule.VirtualKey == VirtualKey && (Ctrl || !Rule.Ctrl)) return Rule;
  return NoRule;
}

const TInputRule& KeypadRule(int Tag)
{
  for (const TInputRule& Rule : Rules)
    if (Rule.Tag == Tag && Rule.Keypad != iaNone) return Rule;
  return NoRule;
}

char16_t TCalculatorInput::SeparatorChar()
{
  return static_cast<char16_t>(static_cast<unsigned char>(DecimalSeparator()));
}

char16_t TCalculatorInput::GroupingChar()
{
  return SeparatorChar() == u',' ? u'.' : u',';
}

bool TCalculatorInput::ApplyAction(TInputAction Action, char16_t Key)
{
  switch (Action) {
  case iaNone: break;
  case iaDigit: DigitRule(Key); break;
  case iaPoint: PointRule(); break;
  case iaAdd: DoAdd(); break;
  case iaSubtract: DoSubtract(); break;
  case iaMultiply: DoMultiply(); break;
  case iaDivide: DoDivide(); break;
  case iaEquals: DoEquals(); break;
  case iaPercent: DoPercent(); break;
  case iaClearAll: ClearAll(); break;
  case iaClearDisplay: ClearDisplay(); break;
  case iaChangeSign: ChangeSign(); break;
  case iaDeleteLast: DeleteLast(); break;
  case iaZeroIfEmpty:
    if (DisplayText().empty()) SetDisplayText("0");
    break;
  case iaMemoryStore: MemoryStore(); break;
  case iaMemoryRecall: MemoryRecall(); break;
  case iaMemoryAdd: MemoryAdd(); break;
  case iaMemorySubtract: MemorySubtract(); break;
  case iaMemoryClear: MemoryClear(); break;
  default: return false;
  }
  return true;
}

void TCalculatorInput::DigitRule(char16_t Digit)
{
  const String DigitText(1, static_cast<char>(Digit));
  if (StartsNumber()) {
    SetDisplayText(DigitText);
    NewEntry = false;
  } else if (const String Entry = DisplayText() + DigitText; AcceptsEntry(Entry)) {
    SetDisplayText(Entry);
  }
}

void TCalculatorInput::StartNumberWithPoint()
{
  SetDisplayText("0" + String(1, DecimalSeparator()));
  NewEntry = false;
  CaretToEnd();
}

void TCalculatorInput::PointRule()
{
  // A point that starts a number keeps the zero in front of it; otherwise
  // the next digit would replace the display and the point with it.
  if (NewEntry) {
    StartNumberWithPoint();
    return;
  }
  const String Display = DisplayText();
  if (Display.find(DecimalSeparator()) == String::npos)
    SetDisplayText(Display + String(1, DecimalSeparator()));
}

void TCalculatorInput::ClearAll()
{
  SetDisplayText("0");
  NewEntry = true;
  PendingOperation = opNone;
  PendingChanged();
}

void TCalculatorInput::ClearDisplay()
{
  SetDisplayText("0");
}

void TCalculatorInput::ChangeSign()
{
  const String Display = DisplayText();
  SetDisplayText(!Display.empty() && Display[0] == '-' ? Display.substr(1) : "-" + Display);
}

void TCalculatorInput::DeleteLast()
{
  String Display = DisplayText();
  RemoveLastCharacter(Display);
  SetDisplayText(Display.empty() ? String("0") : Display);
}

void TCalculatorInput::MemoryStore()
{
  FMemory = ReadOperand();
  FHasMemory = true;
  NewEntry = true;
  MemoryChanged();
}

void TCalculatorInput::MemoryRecall()
{
  if (!FHasMemory) return;
  SetDisplayText(FloatToStr(FMemory));
  NewEntry = true;
  CaretToEnd();
}

void TCalculatorInput::MemoryAdd()
{
  // Checked: an overflow leaves the memory as it was.
  FMemory = ExtAdd(FHasMemory ? FMemory : 0.0L, ReadOperand());
  FHasMemory = true;
  NewEntry = true;
  MemoryChanged();
}

void TCalculatorInput::MemorySubtract()
{
  FMemory = ExtSub(FHasMemory ? FMemory : 0.0L, ReadOperand());
  FHasMemory = true;
  NewEntry = true;
  MemoryChanged();
}

void TCalculatorInput::MemoryClear()
{
  if (!FHasMemory) return;
  FMemory = 0;
  FHasMemory = false;
  MemoryChanged();
}

bool TCalculatorInput::StartsNumber() const
{
  return NewEntry || DisplayText() == "0";
}

bool TCalculatorInput::HoldsOneCharacter() const
{
  const String Display = DisplayText();
  return std::count_if(Display.begin(), Display.end(), [](char Byte) { return !IsContinuationByte(Byte); }) == 1;
}

} // namespace quidlet
