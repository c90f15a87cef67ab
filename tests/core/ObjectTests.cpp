// SPDX-License-Identifier: MIT
// Objects, ownership, names, notifications, Assign and the published registry.

#include <gtest/gtest.h>

#include "TestClasses.h"
#include <quidlet/classlib/StdCtrls.h>
#include <quidlet/classlib/TypInfo.h>
#include <quidlet/rtl/ScopeExit.h>

namespace {

std::vector<String> PropNames(TClass C)
{
  std::vector<String> N;
  for (const auto& P : C->Props) N.push_back(P.Name);
  return N;
}

TEST(Ownership, OwnerFreesEachOwnedComponentOnce)
{
  TTestItem::Destroyed = 0;
  {
    TTestRoot Root(nullptr);
    auto* A = new TTestItem(&Root);
    auto* B = new TTestItem(A); // owned by an owned component
    new TTestItem(&Root);
    EXPECT_EQ(Root.ComponentCount(), 2);
    EXPECT_EQ(A->ComponentCount(), 1);
    EXPECT_EQ(B->Owner(), A);
  }
  EXPECT_EQ(TTestItem::Destroyed, 3);
}

TEST(Ownership, ComponentFreedFirstLeavesItsOwnersList)
{
  TTestItem::Destroyed = 0;
  TTestRoot Root(nullptr);
  auto* A = new TTestItem(&Root);
  auto* B = new TTestItem(&Root);
  A->SetName("Item1");
  EXPECT_EQ(Root.Item1, A); // the published field follows the name
  delete A;
  ASSERT_EQ(Root.ComponentCount(), 1);
  EXPECT_EQ(Root.Components(0), B);
  EXPECT_EQ(Root.Item1, nullptr);
  EXPECT_EQ(TTestItem::Destroyed, 1);
  EXPECT_THROW(Root.Components(1), EComponentError);
}

TEST(Ownership, OwnerHearsInsertAndRemove)
{
  TTestRoot Root(nullptr);
  auto* A = new TTestItem(&Root);
  delete A;
  ASSERT_EQ(Root.Notes.size(), 2u);
  EXPECT_EQ(Root.Notes[0], std::make_pair(static_cast<TComponent*>(A), opInsert));
  EXPECT_EQ(Root.Notes[1], std::make_pair(static_cast<TComponent*>(A), opRemove));
}

TEST(Ownership, FreeNotificationWorksBothWays)
{
  TTestRoot Watcher(nullptr);
  {
    TTestItem Watched(nullptr);
    Watched.FreeNotification(&Watcher);
  }
  ASSERT_EQ(Watcher.Notes.size(), 1u);
  EXPECT_EQ(Watcher.Notes[0].second, opRemove);

  // The watcher going first must leave no dangling entry behind in the watched one.
  auto* Early = new TTestRoot(nullptr);
  TTestItem Watched(nullptr);
  Watched.FreeNotification(Early);
  delete Early;
  Watched.SetName("StillFine"); // destroying Watched afterwards must not touch Early
}

// Hears what happens to its siblings (components of its owner other than itself).
class TSiblingEar : public TComponent {
public:
  TSiblingEar(TComponent* AOwner, std::vector<std::pair<TComponent*, TOperation>>& Heard)
      : TComponent(AOwner), FHeard(Heard) {}
  void Notification(TComponent* AComponent, TOperation Operation) override
  {
    TComponent::Notification(AComponent, Operation);
    if (AComponent->Owner() != this) FHeard.emplace_back(AComponent, Operation);
  }

private:
  std::vector<std::pair<TComponent*, TOperation>>& FHeard;
};

// A sibling removed while the owner lives may still be referred to, so every
// sibling hears of it; insertions and the owner's own teardown are passed to
// no sibling, which keeps an owner of N components linear in N.
TEST(Ownership, SiblingsHearRemovalsWhileTheOwnerLives)
{
  std::vector<std::pair<TComponent*, TOperation>> Heard;
  auto* Root = new TTestRoot(nullptr);
  for (int I = 0; I < 100; ++I) new TSiblingEar(Root, Heard);
  auto* Watched = new TTestItem(Root);
  EXPECT_TRUE(Heard.empty());
  EXPECT_EQ(Root->Notes.size(), 101u); // the owner hears every insertion

  delete Watched;
  ASSERT_EQ(Heard.size(), 100u);
  EXPECT_EQ(Heard[0], std::make_pair(static_cast<TComponent*>(Watched), opRemove));
  EXPECT_EQ(Heard[99], Heard[0]);

  // Watching across owners goes through free notifications, also when the
  // watched one goes with its owner.
  TTestRoot Watcher(nullptr);
  auto* Last = new TTestItem(Root);
  Last->FreeNotification(&Watcher);
  Heard.clear();
  delete Root;
  EXPECT_TRUE(Heard.empty());
  ASSERT_EQ(Watcher.Notes.size(), 1u);
  EXPECT_EQ(Watcher.Notes[0], std::make_pair(static_cast<TComponent*>(Last), opRemove));
}

TEST(Ownership, NamesAreIdentifiersAndUniqueAmongSiblings)
{
  TTestRoot Root(nullptr);
  auto* A = new TTestItem(&Root);
  auto* B = new TTestItem(&Root);
  A->SetName("Item1");
  EXPECT_EQ(Root.FindComponent("ITEM1"), A);
  try {
    B->SetName("item1");
    FAIL() << "duplicate name accepted";
  } catch (const EComponentError& E) {
    EXPECT_EQ(E.Message(), "A component named item1 already exists");
  }
  EXPECT_THROW(B->SetName("1abc"), EComponentError);
  EXPECT_THROW(B->SetName("a b"), EComponentError);
  EXPECT_EQ(B->Name(), "");
  A->SetName("Item2"); // renaming moves the field reference
  EXPECT_EQ(Root.Item1, nullptr);
  EXPECT_EQ(Root.Item2, A);
}

TEST(Objects, ClassNamesAndInheritance)
{
  TTestRoot Root(nullptr);
  TTestSubItem Sub(&Root);
  Root.RemoveComponent(&Sub);
  EXPECT_EQ(Sub.ClassName(), "TTestSubItem");
  EXPECT_TRUE(Sub.Is<TTestItem>());
  EXPECT_TRUE(Sub.Is<TComponent>());
  EXPECT_FALSE(Sub.Is<TTestRoot>());
  EXPECT_EQ(GetClass("ttestsubitem"), TTestSubItem::StaticClassInfo());
  EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
  EXPECT_THROW(FindClass("TNoSuchClass"), EFilerError);
}

TEST(Objects, DefaultAssignRefusesWithTheLibrarysMessage)
{
  TFont Font;
  TBitmap Bitmap;
  try {
    Font.Assign(&Bitmap);
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "Cannot assign a TBitmap to a TFont");
  }
  try {
    Font.Assign(nullptr);
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "Cannot assign a nil to a TFont");
  }
}

TEST(Registry, PropertiesInDeclarationOrderBaseFirst)
{
  EXPECT_EQ(PropNames(TTestItem::StaticClassInfo()),
            (std::vector<String>{"Tag", "Count", "Active", "Mode", "Options", "Color", "ParentColor", "Caption",
                                 "Font", "CalculatorLook", "ExtraButtons", "ButtonGlyph", "Buddy", "NoFont",
                                 "OnClick", "OnExtraButtonClick"}));
  // Re-publishing keeps the base's place; the new default applies to the descendant only.
  std::vector<String> Sub = PropNames(TTestSubItem::StaticClassInfo());
  EXPECT_EQ(Sub[1], "Count");
  EXPECT_EQ(Sub.back(), "Extra");
  EXPECT_EQ(*TTestSubItem::StaticClassInfo()->FindProp("Count")->Default, 5);
  EXPECT_EQ(*TTestItem::StaticClassInfo()->FindProp("Count")->Default, 0);
  EXPECT_EQ(PropNames(TFont::StaticClassInfo()),
            (std::vector<String>{"Charset", "Color", "Height", "Name", "Size", "Style"}));
}

// A descendant lists its base's entries rather than copies of them; only an
// entry it changes is its own, and the change stays out of the base's.
TEST(Registry, DescendantsShareTheEntriesTheyDoNotChange)
{
  TClass Item = TTestItem::StaticClassInfo();
  TClass Sub = TTestSubItem::StaticClassInfo();
  EXPECT_EQ(Item->FindProp("Tag"), Sub->FindProp("Tag"));
  EXPECT_EQ(Item->FindProp("OnClick"), Sub->FindProp("OnClick"));
  EXPECT_NE(Item->FindProp("Count"), Sub->FindProp("Count"));

  // Published as declared: the declaring class's entry. Published with
  // another default: an entry of its own, the base's default untouched.
  TClass Custom = TCustomEdit::StaticClassInfo();
  TClass Edit = TEdit::StaticClassInfo();
  auto DeclaredBy = [](TClass C, const String& Name) -> const TPropInfo* {
    for (const TPropInfo& P : C->Declared)
      if (P.Name == Name) return &P;
    return nullptr;
  };
  ASSERT_NE(nullptr, DeclaredBy(Custom, "AutoSelect"));
  EXPECT_EQ(DeclaredBy(Custom, "AutoSelect"), Edit->FindProp("AutoSelect"));
  EXPECT_EQ(nullptr, DeclaredBy(Edit, "AutoSelect"));
  const TPropInfo* BaseTabStop = DeclaredBy(Custom, "TabStop");
  ASSERT_NE(nullptr, BaseTabStop);
  EXPECT_NE(BaseTabStop, Edit->FindProp("TabStop"));
  EXPECT_EQ(0, *BaseTabStop->Default);
  EXPECT_EQ(1, *Edit->FindProp("TabStop")->Default);
}

TEST(Registry, GenericAccessReachesTheObject)
{
  TTestItem Item(nullptr);
  const TPropInfo* Mode = GetPropInfo(&Item, "mode");
  ASSERT_NE(Mode, nullptr);
  Mode->SetOrd(&Item, tmAuto);
  EXPECT_EQ(Item.Mode(), tmAuto);
  EXPECT_EQ(GetEnumName(*Mode->EnumType, Mode->GetOrd(&Item)), "tmAuto");
  EXPECT_EQ(GetEnumValue(*Mode->EnumType, "TMON"), 1);
  const TPropInfo* Color = GetPropInfo(&Item, "Color");
  EXPECT_TRUE(IsStoredProp(&Item, *Color));
  Item.SetParentColor(true);
  EXPECT_FALSE(IsStoredProp(&Item, *Color));
  EXPECT_TRUE(IsDefaultPropValue(&Item, *Color));
  EXPECT_EQ(GetPropInfo(&Item, "NoSuch"), nullptr);
}

TEST(Events, BindByNameCallsTheRootsMethod)
{
  TTestRoot Root(nullptr);
  TTestItem Item(nullptr);
  const TPropInfo& Click = *GetPropInfo(&Item, "OnClick");
  SetMethodProp(&Item, Click, &Root, "itemclick");
  ASSERT_TRUE(Item.OnClick);
  Item.OnClick(&Item);
  ASSERT_EQ(Root.Clicks.size(), 1u);
  EXPECT_EQ(Root.Clicks[0], &Item);
  EXPECT_EQ(GetMethodPropName(&Item, Click), "ItemClick");

  SetMethodProp(&Item, *GetPropInfo(&Item, "OnExtraButtonClick"), &Root, "ItemExtraClick");
  Extended Value = 2.5L;
  Item.OnExtraButtonClick(&Item, 3, Value);
  EXPECT_EQ(Value, 7.5L);

  SetMethodProp(&Item, Click, &Root, "");
  EXPECT_FALSE(Item.OnClick);
  EXPECT_EQ(GetMethodPropName(&Item, Click), "");
}

TEST(Events, WrongSignatureOrUnknownMethodIsRefused)
{
  TTestRoot Root(nullptr);
  TTestItem Item(nullptr);
  const TPropInfo& Click = *GetPropInfo(&Item, "OnClick");
  try {
    SetMethodProp(&Item, Click, &Root, "WrongSignature");
    FAIL();
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), "Method TTestRoot.WrongSignature does not match event OnClick of type TNotifyEvent");
  }
  try {
    SetMethodProp(&Item, *GetPropInfo(&Item, "OnExtraButtonClick"), &Root, "ItemClick");
    FAIL();
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(),
              "Method TTestRoot.ItemClick does not match event OnExtraButtonClick of type TExtraButtonClickEvent");
  }
  try {
    SetMethodProp(&Item, Click, &Root, "Missing");
    FAIL();
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), "Method Missing not found in TTestRoot");
  }
  EXPECT_FALSE(Item.OnClick);
}

TEST(ScopeExit, RunsOnceOnReturnAndOnAnException)
{
  int depth = 0, runs = 0;
  auto enter = [&](bool fail) {
    ++depth;
    const TScopeExit left([&] {
      --depth;
      ++runs;
    });
    if (fail) throw Exception("failed inside");
    EXPECT_EQ(depth, 1); // not run before the scope ends
  };
  enter(false);
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(runs, 1);
  EXPECT_THROW(enter(true), Exception); // the exception passes through unchanged
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(runs, 2);
}

} // namespace
