// SPDX-License-Identifier: MIT
#pragma once
// The input rules: what a character or key typed into the box, a key pressed
// while the keypad is open, and a keypad button each do, side by side in one
// table, and the display rules they share. Plain calculator state: no window,
// no caret; the box adds those where its rows say so.

#include <quidlet/Export.h>
#include <quidlet/CalculatorEngine.h>

#include <cstdint>
#include <span>

namespace quidlet {

// The Tag of a keypad button; it alone identifies the key.
enum TKeypadTag : int {
  ktDigit0 = 0, // digit d is ktDigit0 + d
  ktDigit9 = 9,
  ktAdd = 10,
  ktSubtract = 11,
  ktMultiply = 12,
  ktDivide = 13,
  ktChangeSign = 14,
  ktPoint = 15,
  ktClear = 16,
  ktEquals = 17,
  ktPercent = 18,
  ktExtra1 = 19, // extra button n (1..4) is ktExtra1 + n - 1
  ktExtra4 = 22,
  // The memory row; 23 stays the end of the classic keys.
  ktMemoryClear = 30,
  ktMemoryRecall = 31,
  ktMemoryStore = 32,
  ktMemoryAdd = 33,
  ktMemorySubtract = 34,
};

enum TInputAction {
  iaNone,
  // The calculator's rules, the same wherever they are asked for.
  iaDigit,         // the row's digit starts a number on "0" or after a result, else is appended
  iaPoint,         // a number starts as "0." after a result, else one separator is appended
  iaAdd,
  iaSubtract,
  iaMultiply,
  iaDivide,
  iaEquals,
  iaPercent,
  iaClearAll,      // display "0", a new number, nothing pending
  iaClearDisplay,  // display "0" only: the calculation goes on
  iaChangeSign,
  iaDeleteLast,    // the last character goes; an empty display shows "0"
  iaZeroIfEmpty,   // after the edit's own deletion
  iaMemoryStore,   // the display's number into the memory
  iaMemoryRecall,  // the memory's value shown as a result (nothing while it is empty)
  iaMemoryAdd,     // the display's number added to the memory
  iaMemorySubtract,
  iaMemoryClear,
  // Typed into the box: these hand the character on to the edit's ordinary
  // editing unless they start a number; every other action uses it up.
  iaTypedDigit,
  iaTypedPoint,
  iaTypedBackspace, // a lone character becomes "0"
  iaEdit,           // the edit's own key (clipboard, select all)
  // The box and its keypad.
  iaOpen,
  iaClose,
  iaEqualsThenClose,
  iaExtraButton,   // the row's Tag says which
  iaPressKey,      // does what the keypad key with the row's Tag does
  iaPressFocused,  // the keypad key that shows the keyboard focus, if any
  iaMoveFocus,     // the keyboard focus to the next key in the arrow's direction
};

// One input. Key rows are found by the character typed, key-down rows by the
// virtual key, keypad rows by Tag (the first row whose Keypad action is set).
struct QUIDLET_EXPORT TInputRule {
  char16_t Key;          // the character typed, or 0
  uint16_t VirtualKey;   // the key pressed down, or 0
  int Tag;               // the keypad key, or -1
  TInputAction Box;      // typed into the box (character or key-down)
  TInputAction Popup;    // while the keypad is open (character or key-down)
  TInputAction Keypad;   // a click on the keypad key
  bool Ctrl = false;     // a key-down row that holds only with Ctrl down
};

// Every row, for those who check the table itself.
QUIDLET_EXPORT std::span<const TInputRule> InputRules();
// The row of a typed character. DecimalKey: it comes from the numeric
// keypad's decimal key. A character with no row of its own gets one that
// does nothing (and that the box uses up).
QUIDLET_EXPORT const TInputRule& CharRule(char16_t Key, bool DecimalKey);
// Rows that need Ctrl are found only when Ctrl is down; the others with or without it.
QUIDLET_EXPORT const TInputRule& KeyDownRule(uint16_t VirtualKey, bool Ctrl = false);
QUIDLET_EXPORT const TInputRule& KeypadRule(int Tag);

// The calculator with its input rules; the host is the display.
class QUIDLET_EXPORT TCalculatorInput : public TCalculatorEngine {
public:
  // Applies Action if it is one of the calculator's rules; Key is the row's
  // character (the digit of iaDigit). False for an action the host does.
  bool ApplyAction(TInputAction Action, char16_t Key);

  void DigitRule(char16_t Digit);
  void PointRule();
  void ClearAll();
  void ClearDisplay();
  void ChangeSign();
  void DeleteLast();

  // One memory; empty until a value is stored or added.
  bool HasMemory() const { return FHasMemory; }
  Extended Memory() const { return FMemory; }
  void MemoryStore();
  void MemoryRecall();
  void MemoryAdd();
  void MemorySubtract();
  void MemoryClear();

  // The regional decimal separator as a typed character. Point keys put it,
  // so that what the user enters always reads back as number text.
  static char16_t SeparatorChar();
  // The grouping character of the regional convention as it is commonly
  // written: "." where the comma separates decimals, "," elsewhere. Typed, it
  // is ignored: turned into a second separator it would make "1.234,56" unreadable.
  static char16_t GroupingChar();

protected:
  TCalculatorInput() = default;

  // A digit or the point now starts a new number.
  bool StartsNumber() const;
  bool HoldsOneCharacter() const;
  void StartNumberWithPoint();
  // The display was replaced by the start of a number; a host with a caret
  // puts it at the end.
  virtual void CaretToEnd() {}
  // Whether a digit may grow the number being entered into Entry.
  virtual bool AcceptsEntry(const String& /*Entry*/) const { return true; }
  // The memory was stored, changed or cleared.
  virtual void MemoryChanged() {}

private:
  Extended FMemory = 0;
  bool FHasMemory = false;
};

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
