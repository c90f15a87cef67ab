// SPDX-License-Identifier: MIT
#pragma once
// Menus: TMenuItem (caption, state, shortcut, OnClick, nested items) and
// TPopupMenu, the menu a control shows on a right click, the Menu key or
// Shift+F10 when its PopupMenu names it.
//
// Items are components like any other: a form owns the items it reads (so
// their names are the form's and its fields point at them), while each item
// belongs to one parent item, which frees it. A form stream stores a menu's
// items as nested objects of the menu; a caption of "-" is a separator and
// "&" marks the accelerator letter ("&&" is an ampersand).

#include <quidlet/Export.h>
#include <memory>

#include <quidlet/classlib/Classes.h>
#include <quidlet/classlib/TypInfo.h>
#include <quidlet/classlib/WidgetSet.h>

namespace quidlet {

class TMenu;
class TWSPopupMenu;

QUIDLET_DECLARE_EXCEPTION(EMenuError, Exception);

// A key with its shift state in one 16-bit value, as form streams store it:
// the virtual-key code in the low byte, scShift, scCtrl and scAlt above.
using TShortCut = Word;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;
QUIDLET_EXPORT TShortCut ShortCut(Word Key, TShiftState Shift);
QUIDLET_EXPORT void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift);
// The caption as it reads, without its accelerator marks ("&Copy" -> "Copy", "&&" -> "&").
QUIDLET_EXPORT String StripHotkey(const String& Caption);

class QUIDLET_EXPORT TMenuItem : public TComponent {
  QUIDLET_OBJECT(TMenuItem, TComponent)

public:
  explicit TMenuItem(TComponent* AOwner);
  // Frees the items below it and leaves its parent.
  ~TMenuItem() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  // A separator: the caption is "-".
  bool IsLine() const { return FCaption == "-"; }

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int Index) const;
  int IndexOf(const TMenuItem* Item) const;
  // Takes Item in; EMenuError when it already has a parent or would contain itself.
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  // Takes Item out without freeing it.
  void Remove(TMenuItem* Item);
  void Delete(int Index);
  // Frees every item below this one.
  void Clear();
  TMenuItem* Parent() const { return FParent; }
  // The menu this item is in, or nullptr.
  TMenu* GetParentMenu() const;

  // Runs OnClick when the item is enabled.
  virtual void Click();

  TNotifyEvent OnClick;

  // The form reader puts items into their menu or parent item through these.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

private:
  friend class TMenu;

  String FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  TShortCut FShortCut = scNone;
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr; // set on a menu's root item only
};

class QUIDLET_EXPORT TMenu : public TComponent {
  QUIDLET_OBJECT(TMenu, TComponent)

public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;

  // The root item: its items are the menu's.
  TMenuItem* Items() const { return FItems.get(); }

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

private:
  std::unique_ptr<TMenuItem> FItems;
};

class QUIDLET_EXPORT TPopupMenu : public TMenu {
  QUIDLET_OBJECT(TPopupMenu, TMenu)

public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  // Runs OnPopup, then shows the menu at a screen position and returns at
  // once; the chosen item's OnClick runs later, from the event loop.
  virtual void Popup(int X, int Y);
  // Whether a control shows the menu on a right click or the Menu key.
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  // The control the menu was last shown for; nullptr once it is destroyed.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value);

  TNotifyEvent OnPopup;

  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The widget set's side; nullptr until the menu is first shown.
  TWSPopupMenu* Peer() const { return FPeer.get(); }

protected:
  virtual void DoPopup(TObject* Sender);

private:
  bool FAutoPopup = true;
  TComponent* FPopupComponent = nullptr;
  TMenuPeerPtr FPeer;
};

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
