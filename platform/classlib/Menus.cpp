// SPDX-License-Identifier: MIT
// Menu items and popup menus: the item tree, its streaming, and showing the
// menu through its peer.

#include <quidlet/classlib/Menus.h>

#include <algorithm>
#include <utility>

#include <quidlet/classlib/WidgetSet.h>

namespace quidlet {

// Builds menus as trees of items and shows them through a peer. A menu owns one hidden root item
// that carries the FMenu link; the visible items hang below it, and each item frees its children.
// Insert guards the tree's shape, Delete detaches without freeing, and streaming presents the menu
// itself as the parent of the top items. Shortcuts pack a key into the low byte with shift flags
// above it, so ShortCutToKey can split them again.
TShortCut ShortCut(Word Key, TShiftState Shift)
{
  // Keys above $FF have no room next to the shift bits.
  if (Key > 0xFF) return scNone;
  TShortCut Result = Key;
  if (Shift.Contains(ssShift)) Result |= scShift;
  if (Shift.Contains(ssCtrl)) Result |= scCtrl;
  if (Shift.Contains(ssAlt)) Result |= scAlt;
  return Result;
}

void ShortCutToKey(TShortCut Value, Word& Key, TShiftState& Shift)
{
  Key = Value & 0xFF;
  Shift = {};
  if (Value & scShift) Shift += ssShift;
  if (Value & scCtrl) Shift += ssCtrl;
  if (Value & scAlt) Shift += ssAlt;
}

String StripHotkey(const String& Caption)
{
  String Result;
  for (size_t I = 0; I < Caption.size(); ++I) {
    // Skips the mark and keeps the character after it: "&File" gives "File" and "Save && Exit"
    // gives "Save & Exit". A lone "&" at the end is dropped.
    if (Caption[I] == '&' && ++I == Caption.size()) break;
    Result += Caption[I];
  }
  return Result;
}

// ---- TMenuItem -----------------------------------------------------------

QUIDLET_PUBLISHED(TMenuItem, B)
{
  B.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  B.Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
  B.Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
  B.Integer("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Default(0);
  B.Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
  B.Event("OnClick", &TMenuItem::OnClick);
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Leaves the parent's list before freeing the children, so an item destroyed by its owner leaves
// no dangling entry behind.
TMenuItem::~TMenuItem()
{
  Destroying();
  if (FParent) FParent->Remove(this);
  Clear();
}

void TMenuItem::SetCaption(const String& Value) { FCaption = Value; }
void TMenuItem::SetChecked(bool Value) { FChecked = Value; }
void TMenuItem::SetEnabled(bool Value) { FEnabled = Value; }
void TMenuItem::SetVisible(bool Value) { FVisible = Value; }
void TMenuItem::SetShortCut(TShortCut Value) { FShortCut = Value; }

TMenuItem* TMenuItem::Items(int Index) const
{
  if (Index < 0 || Index >= Count())
    throw EMenuError(FormatMessage("Menu index out of range (%s)", {std::to_string(Index)}));
  return FItems[static_cast<size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const
{
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// All checks come before the first change, so a refused item leaves the tree as it was. An item
// has at most one parent and must be removed before it can move. Index may equal Count, which
// appends.
void TMenuItem::Insert(int Index, TMenuItem* Item)
{
  if (!Item) throw EMenuError("No menu item to insert");
  if (Item->FParent) throw EMenuError("Menu inserted twice");
  if (Item->FMenu) throw EMenuError("A menu's root item cannot be inserted");
  // Walks from this item up to the root. A circle would keep GetParentMenu climbing without end.
  for (const TMenuItem* Up = this; Up; Up = Up->FParent)
    if (Up == Item) throw EMenuError("A menu item cannot contain itself");
  if (Index < 0 || Index > Count())
    throw EMenuError(FormatMessage("Menu index out of range (%s)", {std::to_string(Index)}));
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item)
{
  const int Index = IndexOf(Item);
  if (Index < 0) throw EMenuError("Menu item not found");
  Delete(Index);
}

// Takes the item out of the list but does not free it; Clear is what deletes items. A bad index
// throws in Items before anything changes.
void TMenuItem::Delete(int Index)
{
  TMenuItem* Item = Items(Index);
  FItems.erase(FItems.begin() + Index);
  Item->FParent = nullptr;
}

void TMenuItem::Clear()
{
  // Each item leaves the list before it is freed, so a freed item's own
  // destructor finds nothing to remove.
  while (!FItems.empty()) {
    TMenuItem* Item = FItems.back();
    FItems.pop_back();
    Item->FParent = nullptr;
    delete Item;
  }
}

TMenu* TMenuItem::GetParentMenu() const
{
  // Only the root has FMenu set, so the search climbs to the top first; an item outside any menu
  // gives null.
  const TMenuItem* Root = this;
  while (Root->FParent) Root = Root->FParent;
  return Root->FMenu;
}

void TMenuItem::Click()
{
  // A disabled item ignores the click, also when Click is called from code.
  if (FEnabled && OnClick) OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const
{
  // The root is an internal item, so the menu stands in for it; SetParentComponent does the
  // reverse and adds to the menu's root.
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value)
{
  // Insert refuses an item that still has a parent, so the old one is left first. A null Value
  // just detaches the item.
  if (FParent) FParent->Remove(this);
  if (!Value) return;
  if (auto* Menu = dynamic_cast<TMenu*>(Value))
    Menu->Items()->Add(this);
  else if (auto* Item = dynamic_cast<TMenuItem*>(Value))
    Item->Add(this);
  else
    throw EMenuError(FormatMessage("A menu item belongs in a menu or a menu item, not in a %s",
                                   {Value->ClassName()}));
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
  // Walks a copy, so Proc may change the item list. Items with an owner other than Root are not
  // streamed.
  for (TMenuItem* Item : std::vector<TMenuItem*>(FItems))
    if (Item->Owner() == Root) Proc(Item);
}

// ---- TMenu ---------------------------------------------------------------

QUIDLET_PUBLISHED(TMenu, B) {}

// The root has no owner component, so the unique_ptr alone frees it.
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr))
{
  FItems->FMenu = this;
}

TMenu::~TMenu()
{
  Destroying();
  // Frees the root and, through its Clear, all items below it.
  FItems.reset();
}

void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

// ---- TPopupMenu ----------------------------------------------------------

QUIDLET_PUBLISHED(TPopupMenu, B)
{
  B.Boolean("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
  B.Event("OnPopup", &TPopupMenu::OnPopup);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu()
{
  // The shown menu goes first: its actions point at the items.
  Destroying();
  FPeer.reset();
}

void TPopupMenu::SetPopupComponent(TComponent* Value)
{
  // The old link stays: the control may still name this menu as its
  // PopupMenu, and the library's links are shared by both sides.
  FPopupComponent = Value;
  // Lets Notification clear the pointer when the component is destroyed.
  if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
  TMenu::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::DoPopup(TObject* Sender)
{
  if (OnPopup) OnPopup(Sender);
}

void TPopupMenu::Popup(int X, int Y)
{
  // OnPopup comes first, so a handler can still adjust the items before the menu appears.
  DoPopup(this);
  // The peer is created at the first popup and kept for later ones.
  if (!FPeer) FPeer = WidgetSet().CreatePopupMenu(this);
  FPeer->Popup(X, Y);
}

} // namespace quidlet
