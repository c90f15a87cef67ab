// SPDX-License-Identifier: MIT
#pragma once
// Published properties, events, fields and methods: a small registry per
// class, inheriting its base's, in declaration order. The form reader and
// writer work only through it.
//
// A class declares itself with QUIDLET_OBJECT(TFoo, TBase) in its body and
// lists its published members in its .cpp:
//
//   QUIDLET_PUBLISHED(TFoo, B)
//   {
//     B.Integer("Size", &TFoo::Size, &TFoo::SetSize).Default(10);
//     B.Color("Color", &TFoo::Color, &TFoo::SetColor).Stored(&TFoo::IsColorStored);
//     B.Class("Font", &TFoo::Font, &TFoo::SetFont);       // nested: Font.Height
//     B.Event("OnClick", &TFoo::OnClick);                  // a std::function member
//     B.Publish("TabStop").Default(true);                  // re-publish a base's property
//     B.Field("Label1", &TFoo::Label1);                    // component field set by the reader
//     B.Method("Label1Click", &TFoo::Label1Click);         // bound to events by name
//   }
//
// Getters and setters may be member functions or data members (also private
// ones: the block is a member function of the class).

#include <quidlet/Export.h>
#include <any>
#include <atomic>
#include <cstdint>
#include <forward_list>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include <quidlet/classlib/Classes.h>

namespace quidlet {

enum TTypeKind { tkInteger, tkBoolean, tkEnumeration, tkSet, tkString, tkClass, tkMethod, tkBinary, tkFloat };

// Integer values with names (colours, charsets, cursors): written by name
// where one exists, else as a number.
struct QUIDLET_EXPORT TIdentMapEntry {
  int32_t Value;
  const char* Name;
};
using TIdentMap = std::vector<TIdentMapEntry>;
using TIdentMapFunc = const TIdentMap& (*)();
QUIDLET_EXPORT bool IntToIdent(int32_t Value, String& Ident, const TIdentMap& Map);
QUIDLET_EXPORT bool IdentToInt(const String& Ident, int32_t& Value, const TIdentMap& Map);
QUIDLET_EXPORT const TIdentMap& ColorIdentMap();   // Graphics.cpp
QUIDLET_EXPORT const TIdentMap& CharsetIdentMap(); // Graphics.cpp

using TBytes = std::vector<uint8_t>;

struct QUIDLET_EXPORT TPropInfo {
  String Name;
  TTypeKind Kind = tkInteger;
  const TEnumType* EnumType = nullptr; // tkEnumeration, tkSet
  TIdentMapFunc Idents = nullptr;      // tkInteger with names
  TClass (*PropClass)() = nullptr;     // tkClass
  std::optional<std::type_index> EventType; // tkMethod

  std::function<int64_t(const TObject*)> GetOrd; // integer, boolean, enumeration (ordinal), set (bits)
  std::function<void(TObject*, int64_t)> SetOrd;
  std::function<String(const TObject*)> GetStr;
  std::function<void(TObject*, const String&)> SetStr;
  std::function<TObject*(const TObject*)> GetObj;
  std::function<void(TObject*, TObject*)> SetObj;
  std::function<bool(const TObject*)> MethodAssigned;
  std::function<void(TObject*, const std::any&)> SetMethod; // empty any clears
  std::function<TBytes(const TObject*)> GetBin;
  std::function<void(TObject*, const TBytes&)> SetBin;
  std::function<Extended(const TObject*)> GetFloat;
  std::function<void(TObject*, Extended)> SetFloat;

  std::optional<int64_t> Default;
  std::function<bool(const TObject*)> Stored; // empty: always stored

  bool Writable() const;
};

struct QUIDLET_EXPORT TFieldInfo {
  String Name;
  TClass (*FieldClass)() = nullptr;
  std::function<TComponent*(const TObject*)> Get;
  std::function<void(TObject*, TComponent*)> Set;
};

struct QUIDLET_EXPORT TMethodInfo {
  String Name;
  std::type_index Type;
  std::function<std::any(TObject* Self)> Bind;
};

namespace quidlet_detail {
struct TPropTables;
}

// The properties of a class in lookup order. The entries are shared: a class
// lists its base's entries where they are and owns only those it declares or
// changes (TClassInfo::OwnProps), so a property is stored once, not once for
// every descendant.
class QUIDLET_EXPORT TPropList {
  using TItems = std::vector<const TPropInfo*>;

public:
  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TPropInfo;
    using difference_type = std::ptrdiff_t;
    using pointer = const TPropInfo*;
    using reference = const TPropInfo&;
    const_iterator() = default;
    explicit const_iterator(TItems::const_iterator It) : FIt(It) {}
    reference operator*() const { return **FIt; }
    pointer operator->() const { return *FIt; }
    const_iterator& operator++()
    {
      ++FIt;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(FIt++); }
    bool operator==(const const_iterator& Other) const { return FIt == Other.FIt; }

  private:
    TItems::const_iterator FIt;
  };
  using iterator = const_iterator;

  const_iterator begin() const { return const_iterator(FItems.begin()); }
  const_iterator end() const { return const_iterator(FItems.end()); }
  size_t size() const { return FItems.size(); }
  bool empty() const { return FItems.empty(); }
  const TPropInfo& operator[](size_t I) const { return *FItems[I]; }
  const TPropInfo& back() const { return *FItems.back(); }

private:
  friend struct quidlet_detail::TPropTables;
  TItems FItems;
};

struct QUIDLET_EXPORT TClassInfo {
  String Name;
  TClass Parent = nullptr;
  std::function<TComponent*(TComponent* Owner)> Create; // empty unless a concrete component class
  TPropList Props;    // published, base's first in the base's order
  TPropList Declared; // declared but not published (a descendant may Publish them)
  std::forward_list<TPropInfo> OwnProps; // the entries this class declares or changes (stable addresses)
  std::vector<TFieldInfo> Fields;
  std::vector<TMethodInfo> Methods;
  mutable std::atomic<size_t> NextProp{0}; // where FindProp starts; only a hint

  bool InheritsFrom(TClass Other) const;
  // Stored descriptions name a class's properties in the order it publishes
  // them, often one object property several times running (Font.Name,
  // Font.Size), so a search starts at the property found last.
  const TPropInfo* FindProp(const String& Name) const;
  const TFieldInfo* FindField(const String& Name) const;
  const TMethodInfo* FindMethod(const String& Name) const;
};

// Names of event types for messages ("TNotifyEvent"); those of Classes.h
// are known, others are added by whoever declares them.
QUIDLET_EXPORT void RegisterEventTypeName(std::type_index Type, const String& Name);
template <typename E>
void RegisterEventType(const String& Name) { RegisterEventTypeName(typeid(E), Name); }
QUIDLET_EXPORT String EventTypeName(std::type_index Type);

// Generic access, as the reader and writer use it.
QUIDLET_EXPORT const TPropInfo* GetPropInfo(const TObject* Instance, const String& Name);
QUIDLET_EXPORT String GetEnumName(const TEnumType& Type, int64_t Value);
QUIDLET_EXPORT int GetEnumValue(const TEnumType& Type, const String& Name); // -1 when no such name
QUIDLET_EXPORT bool IsStoredProp(const TObject* Instance, const TPropInfo& Prop);
QUIDLET_EXPORT bool IsDefaultPropValue(const TObject* Instance, const TPropInfo& Prop);
// Binds the event Prop of Instance to Root's published method MethodName;
// fails with EReadError when Root has no such method or its signature differs.
// An empty MethodName clears the event.
QUIDLET_EXPORT void SetMethodProp(TObject* Instance, const TPropInfo& Prop, TObject* Root, const String& MethodName);
// The bound method's name, or "" (unassigned, or assigned by code).
QUIDLET_EXPORT String GetMethodPropName(const TObject* Instance, const TPropInfo& Prop);

namespace quidlet_detail {

template <typename T>
struct IsSet : std::false_type {};
template <typename E>
struct IsSet<TSet<E>> : std::true_type {
  using Enum = E;
};

template <typename V>
int64_t ToOrd(const V& Value)
{
  if constexpr (IsSet<V>::value)
    return static_cast<int64_t>(Value.Bits());
  else if constexpr (std::is_enum_v<V>)
    return static_cast<int64_t>(Value);
  else
    return static_cast<int64_t>(Value);
}

template <typename V>
V FromOrd(int64_t Value)
{
  if constexpr (IsSet<V>::value)
    return V::FromBits(static_cast<uint32_t>(Value));
  else if constexpr (std::is_same_v<V, bool>)
    return Value != 0;
  else
    return static_cast<V>(Value);
}

template <typename C, typename G>
using GetResult = std::remove_cvref_t<std::invoke_result_t<G, const C*>>;

template <typename C, typename S, typename V>
void Assign(S Setter, C* Self, V&& Value)
{
  if constexpr (std::is_member_object_pointer_v<S>)
    Self->*Setter = std::forward<V>(Value);
  else
    std::invoke(Setter, Self, std::forward<V>(Value));
}

template <typename Sig>
struct MethodTraits;
template <typename R, typename K, typename... A>
struct MethodTraits<R (K::*)(A...)> {
  using Class = K;
  using Function = std::function<R(A...)>;
};

[[noreturn]] void RegistrationError(const String& Message);

// The class-independent part of registration, kept out of the builder
// template so that it is compiled once.
struct QUIDLET_EXPORT TPropTables {
  static void Inherit(TClassInfo& Info, const TClassInfo& Parent);
  // A property of the same name as a published one of the base replaces it
  // in place; one the base only declared moves to the end.
  static TPropInfo& Add(TClassInfo& Info, TPropInfo&& Prop);
  // The entry Name of Info, made Info's own (a copy in the base's entry's
  // place) when it is the base's.
  static TPropInfo& Own(TClassInfo& Info, const String& Name);
  static void SetDefault(TClassInfo& Info, const String& Name, std::optional<int64_t> Value);
  static void Unpublish(TClassInfo& Info, const String& Name);
  static void Publish(TClassInfo& Info, const String& Name);
};

} // namespace quidlet_detail

template <typename C>
class TClassBuilder {
public:
  explicit TClassBuilder(TClassInfo& Info) : FInfo(Info) {}

  // Fluent settings of the entry just declared.
  class TEntry {
  public:
    TEntry(TClassInfo& Info, String Name) : FInfo(Info), FName(std::move(Name)) {}
    template <typename V>
    TEntry& Default(const V& Value)
    {
      quidlet_detail::TPropTables::SetDefault(FInfo, FName, quidlet_detail::ToOrd(Value));
      return *this;
    }
    TEntry& NoDefault()
    {
      quidlet_detail::TPropTables::SetDefault(FInfo, FName, std::nullopt);
      return *this;
    }
    // A member function `bool IsXStored() const`, a callable taking const C*, or a constant.
    template <typename P>
    TEntry& Stored(P Pred)
    {
      TPropInfo& Prop = quidlet_detail::TPropTables::Own(FInfo, FName);
      if constexpr (std::is_same_v<P, bool>)
        Prop.Stored = [Pred](const TObject*) { return Pred; };
      else
        Prop.Stored = [Pred](const TObject* O) { return bool(std::invoke(Pred, static_cast<const C*>(O))); };
      return *this;
    }
    // Declared for descendants to publish, not published by this class.
    TEntry& Unpublished()
    {
      quidlet_detail::TPropTables::Unpublish(FInfo, FName);
      return *this;
    }

  private:
    TClassInfo& FInfo;
    String FName;
  };

  template <typename G, typename S>
  TEntry Integer(const ::quidlet::String& Name, G Getter, S Setter) { return Ordinal(Name, tkInteger, Getter, Setter); }
  template <typename G, typename S>
  TEntry Boolean(const ::quidlet::String& Name, G Getter, S Setter) { return Ordinal(Name, tkBoolean, Getter, Setter); }
  template <typename G, typename S>
  TEntry Enum(const ::quidlet::String& Name, G Getter, S Setter)
  {
    using V = quidlet_detail::GetResult<C, G>;
    static_assert(std::is_enum_v<V>, "Enum needs a getter of an enumeration type");
    return Ordinal(Name, tkEnumeration, Getter, Setter, &EnumTypeOf(static_cast<V*>(nullptr)));
  }
  template <typename G, typename S>
  TEntry Set(const ::quidlet::String& Name, G Getter, S Setter)
  {
    using V = quidlet_detail::GetResult<C, G>;
    static_assert(quidlet_detail::IsSet<V>::value, "Set needs a getter of a TSet type");
    return Ordinal(Name, tkSet, Getter, Setter, &EnumTypeOf(static_cast<typename quidlet_detail::IsSet<V>::Enum*>(nullptr)));
  }
  // An integer written by name where the map has one.
  template <typename G, typename S>
  TEntry IdentInteger(const ::quidlet::String& Name, G Getter, S Setter, TIdentMapFunc Map)
  {
    return Ordinal(Name, tkInteger, Getter, Setter, nullptr, Map);
  }
  template <typename G, typename S>
  TEntry Color(const ::quidlet::String& Name, G Getter, S Setter) { return IdentInteger(Name, Getter, Setter, &ColorIdentMap); }

  template <typename G, typename S>
  TEntry String(const ::quidlet::String& Name, G Getter, S Setter)
  {
    TPropInfo P;
    P.Name = Name;
    P.Kind = tkString;
    P.GetStr = [Getter](const TObject* O) { return ::quidlet::String(std::invoke(Getter, static_cast<const C*>(O))); };
    if constexpr (!std::is_null_pointer_v<S>)
      P.SetStr = [Setter](TObject* O, const ::quidlet::String& V) { quidlet_detail::Assign(Setter, static_cast<C*>(O), V); };
    return Add(std::move(P));
  }

  // An object-valued property. Persistent values are written and read as
  // nested properties ("Font.Height"); component values as references by name.
  // The setter may be nullptr (read-only).
  template <typename G, typename S>
  TEntry Class(const ::quidlet::String& Name, G Getter, S Setter)
  {
    using Ptr = quidlet_detail::GetResult<C, G>;
    static_assert(std::is_pointer_v<Ptr>, "Class needs a getter returning a pointer");
    using T = std::remove_cv_t<std::remove_pointer_t<Ptr>>;
    TPropInfo P;
    P.Name = Name;
    P.Kind = tkClass;
    P.PropClass = &T::StaticClassInfo;
    P.GetObj = [Getter](const TObject* O) -> TObject* {
      return const_cast<T*>(std::invoke(Getter, static_cast<const C*>(O)));
    };
    if constexpr (!std::is_null_pointer_v<S>)
      P.SetObj = [Setter](TObject* O, TObject* V) {
        T* Value = V ? dynamic_cast<T*>(V) : nullptr;
        if (V && !Value)
          throw EConvertError(FormatMessage("Cannot assign a %s to a %s", {V->ClassName(), T::StaticClassInfo()->Name}));
        quidlet_detail::Assign(Setter, static_cast<C*>(O), Value);
      };
    return Add(std::move(P));
  }

  // An event held in a public std::function member.
  template <typename K, typename F>
  TEntry Event(const ::quidlet::String& Name, std::function<F> K::*Member)
  {
    static_assert(std::is_base_of_v<K, C>, "Event must be a member of the class or a base");
    return Event(Name, Member, Member);
  }
  // An event behind a getter (returning the std::function) and a setter.
  template <typename G, typename S>
  TEntry Event(const ::quidlet::String& Name, G Getter, S Setter)
  {
    using E = quidlet_detail::GetResult<C, G>;
    TPropInfo P;
    P.Name = Name;
    P.Kind = tkMethod;
    P.EventType = std::type_index(typeid(E));
    P.MethodAssigned = [Getter](const TObject* O) { return bool(std::invoke(Getter, static_cast<const C*>(O))); };
    P.SetMethod = [Setter, Name](TObject* O, const std::any& V) {
      if (!V.has_value()) {
        quidlet_detail::Assign(Setter, static_cast<C*>(O), E());
        return;
      }
      const E* F = std::any_cast<E>(&V);
      if (!F) throw EReadError("Invalid method for event " + Name);
      quidlet_detail::Assign(Setter, static_cast<C*>(O), *F);
    };
    return Add(std::move(P));
  }

  // Binary data ("defined property"): the getter gives the bytes to write, the
  // setter takes the bytes read. Set .Stored(...) for when there is data.
  template <typename G, typename S>
  TEntry Binary(const ::quidlet::String& Name, G Getter, S Setter)
  {
    TPropInfo P;
    P.Name = Name;
    P.Kind = tkBinary;
    P.GetBin = [Getter](const TObject* O) { return TBytes(std::invoke(Getter, static_cast<const C*>(O))); };
    P.SetBin = [Setter](TObject* O, const TBytes& V) { std::invoke(Setter, static_cast<C*>(O), V); };
    return Add(std::move(P));
  }

  // A floating-point value; its default (for Default) is an integer.
  template <typename G, typename S>
  TEntry Float(const ::quidlet::String& Name, G Getter, S Setter)
  {
    TPropInfo P;
    P.Name = Name;
    P.Kind = tkFloat;
    P.GetFloat = [Getter](const TObject* O) { return Extended(std::invoke(Getter, static_cast<const C*>(O))); };
    P.SetFloat = [Setter](TObject* O, Extended V) { std::invoke(Setter, static_cast<C*>(O), V); };
    return Add(std::move(P));
  }

  // Publishes a property that a base class declared (published or not); a
  // property the base already publishes keeps its place.
  TEntry Publish(const ::quidlet::String& Name)
  {
    quidlet_detail::TPropTables::Publish(FInfo, Name);
    return TEntry(FInfo, Name);
  }

  // A published component field: the reader stores the component of that name there.
  template <typename K, typename T>
  void Field(const ::quidlet::String& Name, T* K::*Member)
  {
    static_assert(std::is_base_of_v<K, C>, "Field must be a member of the class or a base");
    TFieldInfo F;
    F.Name = Name;
    F.FieldClass = &T::StaticClassInfo;
    F.Get = [Member](const TObject* O) -> TComponent* { return static_cast<const C*>(O)->*Member; };
    F.Set = [Member](TObject* O, TComponent* V) { static_cast<C*>(O)->*Member = dynamic_cast<T*>(V); };
    FInfo.Fields.push_back(std::move(F));
  }

  // A published method: events are bound to it by name when its parameter
  // list matches the event's type exactly.
  template <typename M>
  void Method(const ::quidlet::String& Name, M Member)
  {
    using Traits = quidlet_detail::MethodTraits<M>;
    using K = typename Traits::Class;
    using F = typename Traits::Function;
    static_assert(std::is_base_of_v<K, C>, "Method must be a member of the class or a base");
    TMethodInfo Info{Name, std::type_index(typeid(F)), [Member](TObject* Self) -> std::any {
                       K* Target = static_cast<C*>(Self);
                       return F(std::bind_front(Member, Target));
                     }};
    FInfo.Methods.push_back(std::move(Info));
  }

private:
  template <typename G, typename S>
  TEntry Ordinal(const ::quidlet::String& Name, TTypeKind Kind, G Getter, S Setter,
                 const TEnumType* EnumType = nullptr, TIdentMapFunc Idents = nullptr)
  {
    using V = quidlet_detail::GetResult<C, G>;
    TPropInfo P;
    P.Name = Name;
    P.Kind = Kind;
    P.EnumType = EnumType;
    P.Idents = Idents;
    P.GetOrd = [Getter](const TObject* O) { return quidlet_detail::ToOrd(std::invoke(Getter, static_cast<const C*>(O))); };
    if constexpr (!std::is_null_pointer_v<S>)
      P.SetOrd = [Setter](TObject* O, int64_t Value) {
        quidlet_detail::Assign(Setter, static_cast<C*>(O), quidlet_detail::FromOrd<V>(Value));
      };
    return Add(std::move(P));
  }

  TEntry Add(TPropInfo P)
  {
    return TEntry(FInfo, quidlet_detail::TPropTables::Add(FInfo, std::move(P)).Name);
  }

  TClassInfo& FInfo;
};

namespace quidlet_detail {

template <typename C>
TClass BuildClassInfo(const char* Name)
{
  auto* Info = new TClassInfo; // lives for the program's life, reachable from the registry
  Info->Name = Name;
  TClass Parent = C::inherited::StaticClassInfo();
  Info->Parent = Parent;
  quidlet_detail::TPropTables::Inherit(*Info, *Parent);
  Info->Fields = Parent->Fields;
  Info->Methods = Parent->Methods;
  if constexpr (std::is_base_of_v<TComponent, C> && !std::is_abstract_v<C> &&
                std::is_constructible_v<C, TComponent*>)
    Info->Create = [](TComponent* Owner) -> TComponent* { return new C(Owner); };
  TClassBuilder<C> Builder(*Info);
  C::DeclarePublished(Builder);
  return Info;
}

} // namespace quidlet_detail

// Defines the class information of Class (declared with QUIDLET_OBJECT),
// registers the class by name, and opens the body of its published list.
#define QUIDLET_PUBLISHED(Class, B)                                            \
  ::quidlet::TClass Class::StaticClassInfo()                                   \
  {                                                                            \
    static const ::quidlet::TClass Info = ::quidlet::quidlet_detail::BuildClassInfo<Class>(#Class); \
    return Info;                                                               \
  }                                                                            \
  [[maybe_unused]] static const bool QuidletRegistered_##Class =               \
    (::quidlet::RegisterClassInfo(Class::StaticClassInfo()), true);            \
  void Class::DeclarePublished([[maybe_unused]] ::quidlet::TClassBuilder<Class>& B)

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
