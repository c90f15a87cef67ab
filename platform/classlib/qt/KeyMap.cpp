// SPDX-License-Identifier: MIT
// Qt keys <-> virtual-key codes and typed characters (US keyboard layout for
// the punctuation keys, as the virtual-key codes name them).

#include <QKeyEvent>

#include "classlib/qt/ControlPeer.h"

namespace quidlet {

namespace {

// Translates between Qt key events and virtual-key codes by arithmetic on the contiguous ranges
// (letters, digits, function keys) and then by linear search of small constant tables.
// VirtualKeyFromQt and CharFromQt read the same event independently, one for the key and one for
// the character it types, and QtKeyFromVirtualKey goes back from a code to a key. No state is
// kept, and 0 means no match in all three. Several Qt keys share one code, so the way back depends
// on the order of the rows.
struct KeyPair {
  int qt;
  uint16_t vk;
};

// When a code is looked up, the first row that carries it wins: VK_TAB gives Key_Tab rather than
// Key_Backtab, and VK_RETURN gives Key_Return rather than Key_Enter. Keep the preferred key first.
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},        {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},      {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},      {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},      {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},          {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},            {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},    {Qt::Key_Delete, VK_DELETE},  {Qt::Key_Menu, VK_APPS},
};

// Punctuation by the key that carries it (shifted and unshifted).
constexpr KeyPair kPunctuation[] = {
    {Qt::Key_Plus, VK_OEM_PLUS},       {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Minus, VK_OEM_MINUS},     {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Comma, VK_OEM_COMMA},     {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Period, VK_OEM_PERIOD},   {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},         {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_Semicolon, VK_OEM_1},     {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_QuoteLeft, VK_OEM_3},     {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},   {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},     {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},  {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'},             {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},         {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},            {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},          {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},          {Qt::Key_ParenRight, '0'},
};

// Searched only when the event has the keypad modifier, and before kPunctuation, which lists the
// same Qt keys with other codes: Key_Asterisk is VK_MULTIPLY here but '8' there.
constexpr KeyPair kKeypad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
};

} // namespace

uint16_t VirtualKeyFromQt(const QKeyEvent* e)
{
  const int key = e->key();
  const bool keypad = e->modifiers() & Qt::KeypadModifier;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint16_t>('A' + (key - Qt::Key_A));
  // Qt uses the same key value for both rows of digits, so the modifier decides: Key_5 gives
  // VK_NUMPAD0 + 5 from the keypad and '5' otherwise.
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return static_cast<uint16_t>((keypad ? VK_NUMPAD0 : '0') + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<uint16_t>(VK_F1 + (key - Qt::Key_F1));
  for (const KeyPair& k : kNamedKeys)
    if (k.qt == key) return k.vk;
  if (keypad)
    for (const KeyPair& k : kKeypad)
      if (k.qt == key) return k.vk;
  for (const KeyPair& k : kPunctuation)
    if (k.qt == key) return k.vk;
  return 0;
}

char16_t CharFromQt(const QKeyEvent* e)
{
  const int key = e->key();
  const Qt::KeyboardModifiers mods = e->modifiers();
  // These keys are answered before the modifiers and the text are looked at, because the filter at
  // the end would turn 8, 9, 13 and 27 into 0.
  switch (key) {
  case Qt::Key_Backspace: return 8;
  case Qt::Key_Tab:
  case Qt::Key_Backtab: return 9;
  case Qt::Key_Return:
  case Qt::Key_Enter: return 13;
  case Qt::Key_Escape: return 27;
  case Qt::Key_Delete: return 0;
  default: break;
  }
  const bool ctrl = mods & Qt::ControlModifier;
  const bool alt = mods & Qt::AltModifier;
  // Ctrl together with Alt skips this block and goes on to the event's text, since AltGr can
  // arrive as that pair.
  if (ctrl && !alt) {
    // Ctrl+letter types the control characters #1..#26.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char16_t>(1 + (key - Qt::Key_A));
    if (key == Qt::Key_BracketLeft) return 27;
    if (key == Qt::Key_Backslash) return 28;
    if (key == Qt::Key_BracketRight) return 29;
    return 0;
  }
  if (alt && !ctrl) return 0; // a menu accelerator, not a character
  const QString text = e->text();
  if (text.isEmpty()) return 0;
  const char16_t c = text.at(0).unicode();
  if (c < 0x20 || c == 0x7F) return 0;
  return c;
}

int QtKeyFromVirtualKey(uint16_t vk)
{
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  // The keypad origin is lost on the way back: VK_NUMPAD0 + 7 gives Key_7, as '7' does.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + (vk - VK_NUMPAD0);
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + (vk - VK_F1);
  for (const KeyPair& k : kNamedKeys)
    if (k.vk == vk) return k.qt;
  // The shifted digit rows are not reached from here, as '0' to '9' have returned above; VK_OEM_2
  // gives Key_Slash, its first row.
  for (const KeyPair& k : kPunctuation)
    if (k.vk == vk) return k.qt;
  return 0;
}

} // namespace quidlet
