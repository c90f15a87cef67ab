// SPDX-License-Identifier: MIT
#include <quidlet/classlib/Classes.h>

#include <algorithm>
#include <map>
#include <mutex>

#include <quidlet/classlib/ListUtils.h>
#include <quidlet/classlib/TypInfo.h>

namespace quidlet {

namespace {

// Provides class names, assignment between objects, ownership of components and a lookup of
// classes by name. An owner lists its components and deletes them when it is destroyed; a
// component that goes earlier takes itself off that list. Removals are announced to the owner, its
// other components and whoever asked for a free notification, so that they can drop their
// pointers. Naming a component also keeps the matching field of its owner up to date.
bool IsValidIdent(const String& S)
{
  if (S.empty()) return false;
  auto IsAlpha = [](char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; };
  if (!IsAlpha(S[0])) return false;
  return std::all_of(S.begin() + 1, S.end(), [&](char C) { return IsAlpha(C) || (C >= '0' && C <= '9'); });
}

// Lock guards Classes; registering and looking up both hold it for the whole search.
struct TClassRegistry {
  std::mutex Lock;
  std::vector<TClass> Classes;
};

TClassRegistry& Registry()
{
  static TClassRegistry* R = new TClassRegistry; // never destroyed: used from static initialisers
  return *R;
}

} // namespace

// ---- TObject -------------------------------------------------------------

TClass TObject::StaticClassInfo()
{
  static const TClass Info = [] {
    auto* I = new TClassInfo;
    I->Name = "TObject";
    return I;
  }();
  return Info;
}

String TObject::ClassName() const { return ClassInfo()->Name; }

bool TObject::InheritsFrom(TClass Class) const { return ClassInfo()->InheritsFrom(Class); }

// ---- TPersistent ---------------------------------------------------------

struct TPersistent::TMethodNames {
  std::map<String, String> Names;
};

QUIDLET_PUBLISHED(TPersistent, B) {}

TPersistent::TPersistent() = default;
TPersistent::~TPersistent() = default;

// The target hands an unknown source the chance to write itself into it through AssignTo. If the
// source does not override that, the call comes back to the target's AssignError, which throws
// EConvertError naming both classes.
void TPersistent::Assign(const TPersistent* Source)
{
  if (Source)
    Source->AssignTo(this);
  else
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) const { Dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* Source) const
{
  throw EConvertError(
      FormatMessage("Cannot assign a %s to a %s", {Source ? Source->ClassName() : String("nil"), ClassName()}));
}

String TPersistent::MethodName(const String& EventName) const
{
  // The table is created with the first name set, so an object without event names carries just a
  // null pointer.
  if (!FMethodNames) return {};
  auto It = FMethodNames->Names.find(EventName);
  return It == FMethodNames->Names.end() ? String() : It->second;
}

void TPersistent::SetMethodName(const String& EventName, const String& Method)
{
  // An empty method name means no link, so the entry is erased rather than stored.
  if (Method.empty()) {
    if (FMethodNames) FMethodNames->Names.erase(EventName);
    return;
  }
  if (!FMethodNames) FMethodNames = std::make_unique<TMethodNames>();
  FMethodNames->Names[EventName] = Method;
}

// ---- TComponent ----------------------------------------------------------

QUIDLET_PUBLISHED(TComponent, B)
{
  B.Integer("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

TComponent::TComponent(TComponent* AOwner)
{
  // The name is still empty at this point, so the duplicate check and the field reference do
  // nothing until SetName.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
  // Set first, because it stops Notification from passing removals on to owned components and
  // SetReference from writing to the fields of an object being torn down.
  Destroying();
  // Tell everyone watching us; each forgets us, and we forget them.
  while (!FFreeNotifies.empty()) {
    TComponent* Other = FFreeNotifies.back();
    // Both ends of the link are cut before the call, so the other component cannot notify this one
    // again. Taking the back afresh each time allows a handler to shorten the list meanwhile.
    FFreeNotifies.pop_back();
    auto& Theirs = Other->FFreeNotifies;
    Theirs.erase(std::remove(Theirs.begin(), Theirs.end(), this), Theirs.end());
    Other->Notification(this, opRemove);
  }
  DestroyComponents();
  // FOwner is already null when the owner itself is deleting this component, as DestroyComponents
  // takes it off the list first.
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const
{
  if (Index < 0 || Index >= ComponentCount())
    throw EComponentError(FormatMessage("List index out of bounds (%s)", {std::to_string(Index)}));
  return FComponents[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const
{
  if (!FOwner) return -1;
  auto& L = FOwner->FComponents;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

TComponent* TComponent::FindComponent(const String& AName) const
{
  // Several components may be unnamed, so an empty name matches none of them.
  if (AName.empty()) return nullptr;
  for (TComponent* C : FComponents)
    if (SameText(C->FName, AName)) return C;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
  // A name clash throws here, before the component has left its former owner.
  ValidateRename(AComponent, String(), AComponent->FName);
  Insert(AComponent);
  AComponent->SetReference(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
  // The order matters: SetReference still needs FOwner to find the field, and Remove sets FOwner
  // to null.
  Notification(AComponent, opRemove);
  AComponent->SetReference(false);
  Remove(AComponent);
}

void TComponent::DestroyComponents()
{
  // Each owned component is freed once: it leaves the list before its destructor runs.
  while (!FComponents.empty()) {
    // Working from the back destroys the latest additions first, and the loop stays valid when a
    // destructor removes further components.
    TComponent* C = FComponents.back();
    if (!(FComponentState.Contains(csDestroying))) C->SetReference(false);
    Remove(C);
    delete C;
  }
}

void TComponent::Insert(TComponent* AComponent)
{
  // A component has one owner at a time; the old one gets the full removal, with its
  // notifications, before the new one lists it.
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent)
{
  EraseFromBack(FComponents, AComponent);
  AComponent->FOwner = nullptr;
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) const
{
  if (NewName.empty() || SameText(CurName, NewName)) return;
  TComponent* Found = FindComponent(NewName);
  if (Found && Found != AComponent)
    throw EComponentError(FormatMessage("A component named %s already exists", {NewName}));
}

void TComponent::SetName(const String& NewName)
{
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(FormatMessage("Component name \"%s\" is not a valid identifier", {NewName}));
  // The checks come before the reference is touched, so a refused name leaves both name and field
  // as they were.
  if (FOwner) FOwner->ValidateRename(this, FName, NewName);
  // The field is found by FName, so it has to be cleared under the old name and set under the new
  // one.
  SetReference(false);
  FName = NewName;
  SetReference(true);
}

// Keeps the owner's published field of our name pointing at us while we
// carry that name (the form reader relies on it to fill TForm1::Label1).
void TComponent::SetReference(bool Enable)
{
  if (!FOwner || FName.empty() || FOwner->FComponentState.Contains(csDestroying)) return;
  const TFieldInfo* Field = FOwner->ClassInfo()->FindField(FName);
  if (!Field) return;
  if (Enable) {
    // A field of an unrelated class stays untouched; storing this pointer there would give it the
    // wrong type.
    if (ClassInfo()->InheritsFrom(Field->FieldClass())) Field->Set(FOwner, this);
  } else if (Field->Get(FOwner) == this) {
    // Cleared only if it still points here, as the field may have been given another component
    // since.
    Field->Set(FOwner, nullptr);
  }
}

// The link is stored on both sides, so whichever component dies first tells the other and is
// removed from its list. Repeated calls add no second entry.
void TComponent::FreeNotification(TComponent* AComponent)
{
  if (!AComponent || AComponent == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
    FFreeNotifies.push_back(AComponent);
  auto& Theirs = AComponent->FFreeNotifies;
  if (std::find(Theirs.begin(), Theirs.end(), this) == Theirs.end()) Theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
  if (!AComponent) return;
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent), FFreeNotifies.end());
  auto& Theirs = AComponent->FFreeNotifies;
  Theirs.erase(std::remove(Theirs.begin(), Theirs.end(), this), Theirs.end());
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
  // The component is going away, so the link is dropped on both sides before the news is passed
  // on.
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Owned components hear of a removal, since one may still refer to the
  // component going away. News of an insertion is for the owner alone, and a
  // component being destroyed passes nothing on: what it owns goes with it,
  // and whatever watches a component outside asked for a free notification.
  // Passing every insertion, and every removal while a window is torn down,
  // to every sibling made a window of N controls cost N^2 notifications.
  if (Operation != opRemove || FComponentState.Contains(csDestroying)) return;
  // Over a snapshot, since a handler may free a component; on the stack
  // unless the list is long.
  const size_t Count = FComponents.size();
  if (Count == 0) return;
  constexpr size_t OnStack = 64;
  TComponent* Small[OnStack];
  std::vector<TComponent*> Large;
  TComponent** Owned = Small;
  if (Count > OnStack) {
    // Up to 64 components fit the array on the stack; from 65 on the list is copied to the heap.
    Large = FComponents;
    Owned = Large.data();
  } else {
    std::copy(FComponents.begin(), FComponents.end(), Small);
  }
  for (size_t I = 0; I < Count; ++I)
    if (Owned[I] != AComponent) Owned[I]->Notification(AComponent, Operation);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

void TComponent::SetState(TComponentStateItem Item, bool On)
{
  if (On)
    FComponentState.Include(Item);
  else
    FComponentState.Exclude(Item);
}

void TComponent::Destroying() { FComponentState.Include(csDestroying); }

// ---- class registry ------------------------------------------------------

void RegisterClassInfo(TClass Class)
{
  auto& R = Registry();
  std::lock_guard<std::mutex> G(R.Lock);
  for (TClass& C : R.Classes)
    if (SameText(C->Name, Class->Name)) {
      // Registering a name again replaces the entry, so the latest class answers for it.
      C = Class;
      return;
    }
  R.Classes.push_back(Class);
}

TClass GetClass(const String& ClassName)
{
  auto& R = Registry();
  std::lock_guard<std::mutex> G(R.Lock);
  for (TClass C : R.Classes)
    if (SameText(C->Name, ClassName)) return C;
  return nullptr;
}

TClass FindClass(const String& ClassName)
{
  // GetClass returns nullptr for an unknown name; here that becomes an exception, so callers may
  // use the result without a test.
  TClass C = GetClass(ClassName);
  if (!C) throw EFilerError(FormatMessage("Class %s not found", {ClassName}));
  return C;
}

} // namespace quidlet
