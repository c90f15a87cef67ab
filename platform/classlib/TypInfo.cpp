// SPDX-License-Identifier: MIT
#include <quidlet/classlib/TypInfo.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace quidlet {

namespace {

// Lock guards Names, which RegisterEventTypeName may change while EventTypeName reads it.
struct TEventNames {
  std::mutex Lock;
  std::map<std::type_index, String> Names{
      {typeid(TNotifyEvent), "TNotifyEvent"},
      {typeid(TKeyEvent), "TKeyEvent"},
      {typeid(TKeyPressEvent), "TKeyPressEvent"},
  };
};

TEventNames& EventNames()
{
  // Never deleted, so the names can still be used while static objects are being destroyed.
  static TEventNames* N = new TEventNames;
  return *N;
}

} // namespace

void quidlet_detail::RegistrationError(const String& Message)
{
  // Must not return: Slot ends with this call and has no value to give back, and Publish would go
  // on to use an end iterator.
  throw std::logic_error("published property registration: " + Message);
}

namespace {

using TItems = std::vector<const TPropInfo*>;

TItems::iterator FindIn(TItems& Items, const String& Name)
{
  // Names are compared exactly while tables are built; the lookups in TClassInfo go through
  // SameText.
  return std::find_if(Items.begin(), Items.end(), [&](const TPropInfo* P) { return P->Name == Name; });
}

// Info's own entry at Where, or null while Where lists the base's.
TPropInfo* OwnedAt(TClassInfo& Info, const TPropInfo* Where)
{
  // Ownership is told by address, not by name, since an entry copied from the base has the same
  // name.
  for (TPropInfo& P : Info.OwnProps)
    if (&P == Where) return &P;
  return nullptr;
}

// Value made Info's own entry, listed at Where in place of the base's.
TPropInfo& ReplaceAt(TClassInfo& Info, const TPropInfo*& Where, TPropInfo Value)
{
  // The lists hold pointers into OwnProps, so its entries must stay where they are; adding at the
  // front does not move them.
  TPropInfo& Own = Info.OwnProps.emplace_front(std::move(Value));
  Where = &Own;
  return Own;
}

// Info's own entry at Where, copied from the base's first if need be.
TPropInfo& OwnAt(TClassInfo& Info, const TPropInfo*& Where)
{
  if (TPropInfo* Own = OwnedAt(Info, Where)) return *Own;
  return ReplaceAt(Info, Where, *Where);
}

// Where a class lists the entry Name: among its published properties, else
// among those only declared.
const TPropInfo*& Slot(TItems& Props, TItems& Declared, const String& Name)
{
  // The result refers to the list's own pointer, so OwnAt can redirect it to a new entry. It is
  // good only until that list grows or shrinks.
  for (TItems* Items : {&Props, &Declared}) {
    auto It = FindIn(*Items, Name);
    if (It != Items->end()) return *It;
  }
  quidlet_detail::RegistrationError("no property " + Name);
}

} // namespace

void quidlet_detail::TPropTables::Inherit(TClassInfo& Info, const TClassInfo& Parent)
{
  // Only the pointers are copied: the class shares its parent's entries until it changes one.
  // Properties added to the parent afterwards do not appear here, so the parent's tables have to
  // be complete first.
  Info.Props.FItems = Parent.Props.FItems;
  Info.Declared.FItems = Parent.Declared.FItems;
}

TPropInfo& quidlet_detail::TPropTables::Add(TClassInfo& Info, TPropInfo&& Prop)
{
  TItems& Props = Info.Props.FItems;
  TItems& Declared = Info.Declared.FItems;
  auto Old = FindIn(Props, Prop.Name);
  if (Old != Props.end()) {
    // Redeclared: the base's entry is replaced, not copied first.
    if (TPropInfo* Own = OwnedAt(Info, *Old)) return *Own = std::move(Prop);
    // The new entry takes over the old one's place, so redeclaring a property does not change the
    // order of the list.
    return ReplaceAt(Info, *Old, std::move(Prop));
  }
  auto Hidden = FindIn(Declared, Prop.Name);
  // A name is kept in one list only; left in Declared, it would be there beside the new published
  // entry.
  if (Hidden != Declared.end()) Declared.erase(Hidden);
  TPropInfo& Own = Info.OwnProps.emplace_front(std::move(Prop));
  Props.push_back(&Own);
  return Own;
}

TPropInfo& quidlet_detail::TPropTables::Own(TClassInfo& Info, const String& Name)
{
  // What the caller changes through the result stays within this class, because a shared entry is
  // copied first.
  return OwnAt(Info, Slot(Info.Props.FItems, Info.Declared.FItems, Name));
}

void quidlet_detail::TPropTables::SetDefault(TClassInfo& Info, const String& Name, std::optional<int64_t> Value)
{
  const TPropInfo*& Entry = Slot(Info.Props.FItems, Info.Declared.FItems, Name);
  // Re-publishing with the base's default keeps sharing the base's entry.
  if (Entry->Default != Value) OwnAt(Info, Entry).Default = Value;
}

void quidlet_detail::TPropTables::Unpublish(TClassInfo& Info, const String& Name)
{
  TItems& Props = Info.Props.FItems;
  auto It = FindIn(Props, Name);
  if (It == Props.end()) return;
  // The entry moves to Declared rather than vanishing, so this class or a descendant can publish
  // it again, and Slot still finds it.
  Info.Declared.FItems.push_back(*It);
  Props.erase(It);
}

void quidlet_detail::TPropTables::Publish(TClassInfo& Info, const String& Name)
{
  TItems& Props = Info.Props.FItems;
  TItems& Declared = Info.Declared.FItems;
  // Already published: the entry keeps its place. One taken from Declared goes to the end, so the
  // order of publishing is the order of the list.
  if (FindIn(Props, Name) != Props.end()) return;
  auto It = FindIn(Declared, Name);
  if (It == Declared.end())
    RegistrationError(Info.Name + " publishes " + Name + ", which no base class declares");
  Props.push_back(*It);
  Declared.erase(It);
}

bool IntToIdent(int32_t Value, String& Ident, const TIdentMap& Map)
{
  for (const auto& E : Map)
    if (E.Value == Value) {
      // The first match wins; without one, Ident is left as it was.
      Ident = E.Name;
      return true;
    }
  return false;
}

bool IdentToInt(const String& Ident, int32_t& Value, const TIdentMap& Map)
{
  for (const auto& E : Map)
    if (SameText(Ident, E.Name)) {
      Value = E.Value;
      return true;
    }
  return false;
}

bool TPropInfo::Writable() const
{
  // Only the setter belonging to Kind counts.
  switch (Kind) {
  case tkInteger:
  case tkBoolean:
  case tkEnumeration:
  case tkSet: return bool(SetOrd);
  case tkString: return bool(SetStr);
  case tkClass: return bool(SetObj);
  case tkMethod: return bool(SetMethod);
  case tkBinary: return bool(SetBin);
  case tkFloat: return bool(SetFloat);
  }
  return false;
}

bool TClassInfo::InheritsFrom(TClass Other) const
{
  // The walk starts at the class itself, so a class inherits from itself; a null Other gives
  // false.
  for (TClass C = this; C; C = C->Parent)
    if (C == Other) return true;
  return false;
}

const TPropInfo* TClassInfo::FindProp(const String& PropName) const
{
  const size_t N = Props.size();
  // The search starts at the last property found and wraps round, so asking in list order takes
  // about two comparisons each. With 5 properties and a start of 3 it tries 3, 4, 0, 1, 2. The
  // index is only a hint, checked against N, so relaxed ordering is enough when threads share it.
  size_t I = NextProp.load(std::memory_order_relaxed);
  if (I >= N) I = 0;
  for (size_t Tried = 0; Tried < N; ++Tried, I = I + 1 < N ? I + 1 : 0) {
    const TPropInfo& P = Props[I];
    if (SameText(P.Name, PropName)) {
      NextProp.store(I, std::memory_order_relaxed);
      return &P;
    }
  }
  return nullptr;
}

const TFieldInfo* TClassInfo::FindField(const String& FieldName) const
{
  // Parent is not walked here; only this class's Fields are searched.
  for (const auto& F : Fields)
    if (SameText(F.Name, FieldName)) return &F;
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const String& MethodName) const
{
  for (const auto& M : Methods)
    if (SameText(M.Name, MethodName)) return &M;
  return nullptr;
}

void RegisterEventTypeName(std::type_index Type, const String& Name)
{
  auto& N = EventNames();
  std::lock_guard<std::mutex> G(N.Lock);
  // Registering a type again replaces its name.
  N.Names[Type] = Name;
}

String EventTypeName(std::type_index Type)
{
  auto& N = EventNames();
  std::lock_guard<std::mutex> G(N.Lock);
  auto It = N.Names.find(Type);
  // Returned by value, so the caller's copy is made while the lock is still held.
  return It == N.Names.end() ? String("another event type") : It->second;
}

const TPropInfo* GetPropInfo(const TObject* Instance, const String& Name)
{
  return Instance ? Instance->ClassInfo()->FindProp(Name) : nullptr;
}

String GetEnumName(const TEnumType& Type, int64_t Value)
{
  // A value without a name becomes its number: with 3 names, 3 gives "3". GetEnumValue does not
  // read such a number back; it gives -1 unless a name matches.
  if (Value < 0 || Value >= static_cast<int64_t>(Type.Names.size())) return std::to_string(Value);
  return Type.Names[static_cast<size_t>(Value)];
}

int GetEnumValue(const TEnumType& Type, const String& Name)
{
  for (size_t I = 0; I < Type.Names.size(); ++I)
    if (SameText(Type.Names[I], Name)) return static_cast<int>(I);
  return -1;
}

bool IsStoredProp(const TObject* Instance, const TPropInfo& Prop)
{
  // A property without a Stored function counts as stored.
  return !Prop.Stored || Prop.Stored(Instance);
}

bool IsDefaultPropValue(const TObject* Instance, const TPropInfo& Prop)
{
  switch (Prop.Kind) {
  case tkInteger:
  case tkBoolean:
  case tkEnumeration:
  // Without a declared default no value is the default, not even 0.
  case tkSet: return Prop.Default && *Prop.Default == Prop.GetOrd(Instance);
  case tkString: return Prop.GetStr(Instance).empty();
  case tkMethod: return !Prop.MethodAssigned(Instance);
  case tkClass: return Prop.GetObj(Instance) == nullptr;
  case tkBinary: return false;
  // Default is an integer, so only a whole number can be a float property's default.
  case tkFloat: return Prop.Default && Extended(*Prop.Default) == Prop.GetFloat(Instance);
  }
  return false;
}

void SetMethodProp(TObject* Instance, const TPropInfo& Prop, TObject* Root, const String& MethodName)
{
  // Each check comes before the setter, so an error leaves the present handler in place.
  if (Prop.Kind != tkMethod || !Prop.SetMethod)
    throw EReadError(FormatMessage("Property %s is not an event", {Prop.Name}));
  // Null for an instance that is no TPersistent: the event is still set, but its method name is
  // not kept and GetMethodPropName gives an empty string.
  auto* Persistent = dynamic_cast<TPersistent*>(Instance);
  if (MethodName.empty()) {
    Prop.SetMethod(Instance, std::any());
    if (Persistent) Persistent->SetMethodName(Prop.Name, String());
    return;
  }
  const TMethodInfo* Method = Root ? Root->ClassInfo()->FindMethod(MethodName) : nullptr;
  if (!Method)
    throw EReadError(FormatMessage("Method %s not found in %s",
                                   {MethodName, Root ? Root->ClassName() : String("nil")}));
  // The types must be identical. Root is not null here, as a method was found through it.
  if (Method->Type != *Prop.EventType)
    throw EReadError(FormatMessage("Method %s.%s does not match event %s of type %s",
                                   {Root->ClassName(), Method->Name, Prop.Name, EventTypeName(*Prop.EventType)}));
  Prop.SetMethod(Instance, Method->Bind(Root));
  // The name kept is the one registered, not the caller's spelling.
  if (Persistent) Persistent->SetMethodName(Prop.Name, Method->Name);
}

String GetMethodPropName(const TObject* Instance, const TPropInfo& Prop)
{
  // Asked first, so a name still on record is not reported once the event has no handler.
  if (Prop.Kind != tkMethod || !Prop.MethodAssigned(Instance)) return {};
  auto* Persistent = dynamic_cast<const TPersistent*>(Instance);
  return Persistent ? Persistent->MethodName(Prop.Name) : String();
}

} // namespace quidlet
