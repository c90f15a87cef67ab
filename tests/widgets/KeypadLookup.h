// SPDX-License-Identifier: MIT
#pragma once
// The keypad a QuidletEdit opened, and its keys, as the widget tests find them.

#include <quidlet/TabForm.h>
#include <quidlet/classlib/Buttons.h>
#include <quidlet/classlib/Forms.h>

namespace quidlet_test {

// The keypad that is open (one at a time in these tests), or nullptr.
inline TTabForm* OpenKeypad()
{
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* f = dynamic_cast<TTabForm*>(Screen->Forms(i)); f && f->Visible()) return f;
  return nullptr;
}

inline TSpeedButton* KeypadKey(TTabForm* Keypad, int Tag)
{
  for (int i = 0; i < Keypad->ComponentCount(); ++i)
    if (auto* k = dynamic_cast<TSpeedButton*>(Keypad->Components(i)); k && k->Tag() == Tag) return k;
  return nullptr;
}

} // namespace quidlet_test
