// SPDX-License-Identifier: MIT
#include <quidlet/CalculatorLook.h>

#include <quidlet/classlib/TypInfo.h>

namespace quidlet {

// No defaults: every setting is written, whatever its value.
QUIDLET_PUBLISHED(TCalculatorLook, B)
{
  // Passing the field itself as both getter and setter makes loading write straight into it, with
  // no setter call and no range check here.
  B.Integer("ButtonWidth", &TCalculatorLook::FButtonWidth, &TCalculatorLook::FButtonWidth);
  B.Integer("ButtonHeight", &TCalculatorLook::FButtonHeight, &TCalculatorLook::FButtonHeight);
  B.Color("ButtonColor", &TCalculatorLook::FButtonColor, &TCalculatorLook::FButtonColor);
  B.Color("Color", &TCalculatorLook::FColor, &TCalculatorLook::FColor);
  B.Boolean("Flat", &TCalculatorLook::FFlat, &TCalculatorLook::FFlat);
  // The font and the picture go through setters instead, because each is an owned object whose
  // contents are replaced while the object itself stays.
  B.Class("Font", &TCalculatorLook::Font, &TCalculatorLook::SetFont);
  B.Class("ButtonBkg", &TCalculatorLook::ButtonBkg, &TCalculatorLook::SetButtonBkg);
  // Beyond the classic looks: written only when set.
  B.Boolean("MemoryKeys", &TCalculatorLook::FMemoryKeys, &TCalculatorLook::FMemoryKeys).Default(false);
}

TCalculatorLook::TCalculatorLook()
{
  // Both owned objects are made here, since SetFont, SetButtonBkg and Assign use them without a
  // null check.
  FFont = std::make_unique<TFont>();
  FButtonWidth = 24;
  FButtonHeight = 24;
  FButtonColor = clSilver;
  FColor = clWhite;
  FButtonBkg = std::make_unique<TBitmap>();
}

TCalculatorLook::~TCalculatorLook() = default;

// Value's pointer is not kept: the owned font takes over its settings through Assign, so the
// caller still owns Value.
void TCalculatorLook::SetFont(const TFont* Value) { FFont->Assign(Value); }

void TCalculatorLook::SetButtonBkg(const TBitmap* Value) { FButtonBkg->Assign(Value); }

void TCalculatorLook::Assign(const TPersistent* Source)
{
  auto* Look = dynamic_cast<const TCalculatorLook*>(Source);
  // A null source, or one of another type, fails the cast and is left to the base class to handle.
  if (!Look) {
    TPersistent::Assign(Source);
    return;
  }
  if (Look == this) return;
  FButtonWidth = Look->FButtonWidth;
  FButtonHeight = Look->FButtonHeight;
  FButtonColor = Look->FButtonColor;
  FColor = Look->FColor;
  FFlat = Look->FFlat;
  FMemoryKeys = Look->FMemoryKeys;
  // Assigned object to object, never pointer to pointer, so two looks never share or doubly free a
  // font or picture.
  FFont->Assign(Look->FFont.get());
  FButtonBkg->Assign(Look->FButtonBkg.get());
}

// Named here, where the type is declared, for the form reader's messages
// about handlers bound by name.
[[maybe_unused]] static const bool ExtraButtonClickEventRegistered =
    (RegisterEventType<TExtraButtonClickEvent>("TExtraButtonClickEvent"), true);

QUIDLET_PUBLISHED(TExtraButtons, B)
{
  B.String("Extra1", &TExtraButtons::FExtra1, &TExtraButtons::FExtra1);
  B.String("Extra2", &TExtraButtons::FExtra2, &TExtraButtons::FExtra2);
  B.String("Extra3", &TExtraButtons::FExtra3, &TExtraButtons::FExtra3);
  B.String("Extra4", &TExtraButtons::FExtra4, &TExtraButtons::FExtra4);
}

// Index counts from 1 to 4, matching the property names; any other index gives an empty text
// rather than an error.
const String& TExtraButtons::Extra(int Index) const
{
  // Static because a reference to it is returned, which has to outlive the call.
  static const String None;
  switch (Index) {
  case 1: return FExtra1;
  case 2: return FExtra2;
  case 3: return FExtra3;
  case 4: return FExtra4;
  default: return None;
  }
}

void TExtraButtons::Assign(const TPersistent* Source)
{
  auto* Extra = dynamic_cast<const TExtraButtons*>(Source);
  if (!Extra) {
    TPersistent::Assign(Source);
    return;
  }
  FExtra1 = Extra->FExtra1;
  FExtra2 = Extra->FExtra2;
  FExtra3 = Extra->FExtra3;
  FExtra4 = Extra->FExtra4;
}

} // namespace quidlet
