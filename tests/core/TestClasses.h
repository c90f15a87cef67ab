// SPDX-License-Identifier: MIT
#pragma once
// Small components exercising every kind of published member.

#include <vector>

#include <quidlet/CalculatorLook.h>
#include <quidlet/classlib/Classes.h>
#include <quidlet/classlib/Graphics.h>

// Declares the components that the streaming tests write, read and inspect. TTestItem holds plain
// values, owned sub-objects, a reference to another item and events, so one object covers the
// different ways a property is stored. TTestSubItem changes an inherited default, and TTestRoot
// supplies the named fields and handlers a description can refer to. Public members such as
// WasLoaded, Clicks and Notes record what happened, for tests to check afterwards.
enum TTestMode { tmOff, tmOn, tmAuto };
QUIDLET_ENUM_NAMES(TTestMode, "tmOff", "tmOn", "tmAuto")

// A component that can be nested in another one (its "parent"), with one
// property of every kind the streams carry.
class TTestItem : public TComponent {
  QUIDLET_OBJECT(TTestItem, TComponent)

public:
  explicit TTestItem(TComponent* AOwner);
  ~TTestItem() override;

  int Count() const { return FCount; }
  void SetCount(int V) { FCount = V; }
  bool Active() const { return FActive; }
  void SetActive(bool V) { FActive = V; }
  TTestMode Mode() const { return FMode; }
  void SetMode(TTestMode V) { FMode = V; }
  TFontStyles Options() const { return FOptions; }
  void SetOptions(TFontStyles V) { FOptions = V; }
  TColor Color() const { return FColor; }
  void SetColor(TColor V) { FColor = V; }
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool V) { FParentColor = V; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& V) { FCaption = V; }
  TFont* Font() const { return FFont.get(); }
  // Copies the contents into the item's own font, so the pointer Font() returns stays the same and
  // the caller keeps V. The look, extra buttons and glyph setters work alike.
  void SetFont(const TFont* V) { FFont->Assign(V); }
  TCalculatorLook* CalculatorLook() const { return FLook.get(); }
  void SetCalculatorLook(const TCalculatorLook* V) { FLook->Assign(V); }
  TExtraButtons* ExtraButtons() const { return FExtra.get(); }
  void SetExtraButtons(const TExtraButtons* V) { FExtra->Assign(V); }
  TBitmap* ButtonGlyph() const { return FGlyph.get(); }
  void SetButtonGlyph(const TBitmap* V) { FGlyph->Assign(V); }
  TTestItem* Buddy() const { return FBuddy; }
  // Keeps the pointer itself, in contrast to the setters above: the buddy is another component,
  // not a part of this one.
  void SetBuddy(TTestItem* V) { FBuddy = V; }
  // A class property whose value is null, published without a setter.
  TFont* NoFont() const { return nullptr; }

  TNotifyEvent OnClick;
  TExtraButtonClickEvent OnExtraButtonClick;

  TComponent* Parent() const { return FParent; }
  const std::vector<TTestItem*>& Children() const { return FChildren; }
  void SetParentComponent(TComponent* Value) override;
  TComponent* GetParentComponent() const override { return FParent; }
  // True even while FParent is null.
  bool HasParent() const override { return true; }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Loaded() override;

  bool WasLoaded = false;
  // Whether csReading was still set when Loaded was entered; meaningful only once WasLoaded is
  // true.
  bool ReadingWhenLoaded = false;
  static int Destroyed; // count of destructions, for the ownership tests

private:
  void DetachParent();

  int FCount = 0;
  bool FActive = false;
  TTestMode FMode = tmOff;
  TFontStyles FOptions;
  TColor FColor = clWindow;
  bool FParentColor = false;
  String FCaption;
  // The constructor creates this and the three objects below, so their getters have an object to
  // return and the setters one to assign into.
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TCalculatorLook> FLook;
  std::unique_ptr<TExtraButtons> FExtra;
  std::unique_ptr<TBitmap> FGlyph;
  TTestItem* FBuddy = nullptr;
  TComponent* FParent = nullptr;
  // Not owned, in the order of attachment; SetParentComponent and DetachParent keep it in step
  // with each child's FParent.
  std::vector<TTestItem*> FChildren;
};

// A derived item that re-publishes Count with another default and adds its own.
class TTestSubItem : public TTestItem {
  QUIDLET_OBJECT(TTestSubItem, TTestItem)

public:
  // Has to agree with the default of 5 published for Count.
  explicit TTestSubItem(TComponent* AOwner) : TTestItem(AOwner) { SetCount(5); }
  int Extra() const { return FExtraValue; }
  void SetExtra(int V) { FExtraValue = V; }

private:
  int FExtraValue = 0;
};

// The form of the tests: fields for its components, methods for their events.
class TTestRoot : public TComponent {
  QUIDLET_OBJECT(TTestRoot, TComponent)

public:
  using TComponent::TComponent;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& V) { FCaption = V; }

  void ItemClick(TObject* Sender) { Clicks.push_back(Sender); }
  // Changes the caller's value through the reference: idx 3 turns 2.5 into 7.5.
  void ItemExtraClick(TObject*, int idx, Extended& value) { value = value * idx; }
  // Its parameters fit neither ItemClick's shape nor ItemExtraClick's.
  void WrongSignature(TObject*, int) {}

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TTestItem* Item1 = nullptr;
  TTestItem* Item2 = nullptr;
  TTestSubItem* Sub1 = nullptr;
  std::vector<TObject*> Clicks;
  std::vector<std::pair<TComponent*, TOperation>> Notes;

private:
  String FCaption;
};

// The bytes of a small valid bitmap file (Width x Height, 24 bits per pixel).
std::vector<uint8_t> MakeBitmapFile(int Width, int Height, uint8_t Shade = 0x80);
std::vector<uint8_t> TextToBytes(const String& Text);
