// SPDX-License-Identifier: MIT
#include "TestClasses.h"

#include <algorithm>

#include <quidlet/classlib/TypInfo.h>

// Registers the published members of three small components, and implements their parent links and
// the traces that tests read back. An item gets its owner from the constructor and a separate
// parent from SetParentComponent. An item used as a parent lists its children, while TTestRoot
// searches its own components for them; both report only children owned by the given root. The
// last two functions produce raw bytes from a picture size or a text.
int TTestItem::Destroyed = 0;

QUIDLET_PUBLISHED(TTestItem, B)
{
  B.Integer("Count", &TTestItem::Count, &TTestItem::SetCount).Default(0);
  B.Boolean("Active", &TTestItem::Active, &TTestItem::SetActive).Default(false);
  B.Enum("Mode", &TTestItem::Mode, &TTestItem::SetMode).Default(tmOff);
  B.Set("Options", &TTestItem::Options, &TTestItem::SetOptions).Default(TFontStyles{});
  // While ParentColor is true, Color counts as not stored, whatever its value.
  B.Color("Color", &TTestItem::Color, &TTestItem::SetColor).Default(clWindow).Stored([](const TTestItem* I) {
    return !I->ParentColor();
  });
  B.Boolean("ParentColor", &TTestItem::ParentColor, &TTestItem::SetParentColor).Default(false);
  B.String("Caption", &TTestItem::Caption, &TTestItem::SetCaption);
  B.Class("Font", &TTestItem::Font, &TTestItem::SetFont);
  B.Class("CalculatorLook", &TTestItem::CalculatorLook, &TTestItem::SetCalculatorLook);
  B.Class("ExtraButtons", &TTestItem::ExtraButtons, &TTestItem::SetExtraButtons);
  B.Class("ButtonGlyph", &TTestItem::ButtonGlyph, &TTestItem::SetButtonGlyph);
  B.Class("Buddy", &TTestItem::Buddy, &TTestItem::SetBuddy);
  B.Class("NoFont", &TTestItem::NoFont, nullptr);
  B.Event("OnClick", &TTestItem::OnClick);
  B.Event("OnExtraButtonClick", &TTestItem::OnExtraButtonClick);
}

TTestItem::TTestItem(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>()), FLook(std::make_unique<TCalculatorLook>()),
      FExtra(std::make_unique<TExtraButtons>()), FGlyph(std::make_unique<TBitmap>())
{
}

TTestItem::~TTestItem()
{
  // Clears the links directly: calling DetachParent on a child would erase from FChildren while
  // this loop walks it.
  for (TTestItem* C : FChildren) C->FParent = nullptr;
  DetachParent();
  ++Destroyed;
}

void TTestItem::DetachParent()
{
  // Only a TTestItem parent has a list to leave; for null or a TTestRoot the cast gives null.
  if (auto* P = dynamic_cast<TTestItem*>(FParent)) {
    auto& L = P->FChildren;
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
  }
  FParent = nullptr;
}

void TTestItem::SetParentComponent(TComponent* Value)
{
  // Leaving the old parent first keeps the item in one list at most; setting the same parent again
  // moves it to the end.
  DetachParent();
  FParent = Value;
  if (auto* P = dynamic_cast<TTestItem*>(Value)) P->FChildren.push_back(this);
}

void TTestItem::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
  for (TTestItem* C : FChildren)
    if (C->Owner() == Root) Proc(C);
}

void TTestItem::Loaded()
{
  // Sampled before the inherited call, so it shows the state on entry.
  ReadingWhenLoaded = ComponentState().Contains(csReading);
  TComponent::Loaded();
  WasLoaded = true;
}

QUIDLET_PUBLISHED(TTestSubItem, B)
{
  B.Integer("Extra", &TTestSubItem::Extra, &TTestSubItem::SetExtra).Default(0);
  B.Publish("Count").Default(5); // keeps its place among the base's properties
}

QUIDLET_PUBLISHED(TTestRoot, B)
{
  B.String("Caption", &TTestRoot::Caption, &TTestRoot::SetCaption);
  B.Field("Item1", &TTestRoot::Item1);
  B.Field("Item2", &TTestRoot::Item2);
  B.Field("Sub1", &TTestRoot::Sub1);
  B.Method("ItemClick", &TTestRoot::ItemClick);
  B.Method("ItemExtraClick", &TTestRoot::ItemExtraClick);
  B.Method("WrongSignature", &TTestRoot::WrongSignature);
}

void TTestRoot::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
  // An item nested in another item has a different Parent and is skipped here; its own parent
  // reports it.
  for (int I = 0; I < ComponentCount(); ++I)
    if (auto* Item = dynamic_cast<TTestItem*>(Components(I)))
      if (Item->Parent() == this && Item->Owner() == Root) Proc(Item);
}

void TTestRoot::Notification(TComponent* AComponent, TOperation Operation)
{
  TComponent::Notification(AComponent, Operation);
  Notes.emplace_back(AComponent, Operation);
}

std::vector<uint8_t> MakeBitmapFile(int Width, int Height, uint8_t Shade)
{
  // Rows are padded to a multiple of 4 bytes: Width 3 needs 9 bytes and gets (72 + 31) / 32 * 4 =
  // 12.
  const uint32_t RowSize = ((Width * 24 + 31) / 32) * 4;
  const uint32_t PixelBytes = RowSize * Height;
  const uint32_t Size = 54 + PixelBytes;
  // The zero fill also supplies the row padding and the header fields not set below.
  std::vector<uint8_t> F(Size, 0);
  auto Put16 = [&](size_t At, uint32_t V) { F[At] = uint8_t(V); F[At + 1] = uint8_t(V >> 8); };
  auto Put32 = [&](size_t At, uint32_t V) { Put16(At, V & 0xFFFF); Put16(At + 2, V >> 16); };
  F[0] = 'B';
  F[1] = 'M';
  Put32(2, Size);
  Put32(10, 54);
  Put32(14, 40);
  Put32(18, static_cast<uint32_t>(Width));
  Put32(22, static_cast<uint32_t>(Height));
  Put16(26, 1);
  Put16(28, 24);
  Put32(34, PixelBytes);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      size_t P = 54 + Y * RowSize + X * 3;
      F[P] = Shade;                       // blue
      F[P + 1] = static_cast<uint8_t>(X); // green
      F[P + 2] = static_cast<uint8_t>(Y); // red
    }
  return F;
}

std::vector<uint8_t> TextToBytes(const String& Text) { return std::vector<uint8_t>(Text.begin(), Text.end()); }
