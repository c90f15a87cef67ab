// SPDX-License-Identifier: MIT
#pragma once
// The class library's object model: TObject with run-time class information,
// TPersistent (copying through Assign) and TComponent (ownership, names,
// notifications, the hooks the form reader and writer use), the basic types
// and the event types shared by every layer above.

#include <quidlet/Export.h>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include <quidlet/rtl/Extended.h>
#include <quidlet/rtl/SysUtils.h>

namespace quidlet {

using Char = char16_t;
using Byte = uint8_t;
using Word = uint16_t;
using Integer = int32_t;
using Cardinal = uint32_t;

struct QUIDLET_EXPORT TPoint {
  int X = 0, Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct QUIDLET_EXPORT TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(int X, int Y) { return {X, Y}; }
inline TRect Rect(int Left, int Top, int Right, int Bottom) { return {Left, Top, Right, Bottom}; }

// A small set over an enumeration whose values are 0..31, as the class
// library's set types are.
template <typename E>
class TSet {
  static_assert(std::is_enum_v<E>, "TSet needs an enumeration");

public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Items)
  {
    for (E Item : Items) FBits |= Bit(Item);
  }
  static constexpr TSet FromBits(uint32_t Bits)
  {
    TSet S;
    S.FBits = Bits;
    return S;
  }
  constexpr uint32_t Bits() const { return FBits; }
  constexpr bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E Item) { FBits |= Bit(Item); return *this; }
  constexpr TSet& Exclude(E Item) { FBits &= ~Bit(Item); return *this; }
  constexpr TSet operator+(TSet O) const { return FromBits(FBits | O.FBits); }
  constexpr TSet operator-(TSet O) const { return FromBits(FBits & ~O.FBits); }
  constexpr TSet operator*(TSet O) const { return FromBits(FBits & O.FBits); }
  constexpr TSet operator+(E Item) const { return FromBits(FBits | Bit(Item)); }
  constexpr TSet operator-(E Item) const { return FromBits(FBits & ~Bit(Item)); }
  constexpr TSet& operator+=(TSet O) { FBits |= O.FBits; return *this; }
  constexpr TSet& operator-=(TSet O) { FBits &= ~O.FBits; return *this; }
  constexpr TSet& operator+=(E Item) { return Include(Item); }
  constexpr TSet& operator-=(E Item) { return Exclude(Item); }
  friend constexpr bool operator==(TSet A, TSet B) { return A.FBits == B.FBits; }

private:
  static constexpr uint32_t Bit(E Item) { return uint32_t(1) << static_cast<unsigned>(Item); }
  uint32_t FBits = 0;
};

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

class TObject;
class TPersistent;
class TComponent;
struct TClassInfo;
using TClass = const TClassInfo*;
template <typename C>
class TClassBuilder;

// Event types: method pointers, empty by default, tested before every call.
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, Char& Key)>;

QUIDLET_DECLARE_EXCEPTION(EComponentError, Exception);

// Names of an enumeration's values, in ordinal order, for the property
// registry and the form streams. Declare next to the enumeration:
//   enum TBorderStyle { bsNone, bsSingle };
//   QUIDLET_ENUM_NAMES(TBorderStyle, "bsNone", "bsSingle");
struct QUIDLET_EXPORT TEnumType {
  const char* Name;
  std::vector<const char*> Names;
};
#define QUIDLET_ENUM_NAMES(Enum, ...)                                          \
  inline QUIDLET_EXPORT const ::quidlet::TEnumType& EnumTypeOf(Enum*)          \
  {                                                                            \
    static const ::quidlet::TEnumType Type{#Enum, {__VA_ARGS__}};              \
    return Type;                                                               \
  }

QUIDLET_ENUM_NAMES(TShiftStateItem, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle",
                   "ssDouble")

// Declares a class of the library in its body (first line):
//   class TQuidlet : public TCustomEdit { QUIDLET_OBJECT(TQuidlet, TCustomEdit) ... };
// and in its .cpp, the class's published members:
//   QUIDLET_PUBLISHED(TQuidlet, B) { B.Boolean("EditorEnabled", ...).Default(true); ... }
// The members the macro declares are public; state the access of what follows.
#define QUIDLET_OBJECT(Class, Base)                                            \
public:                                                                        \
  using inherited = Base;                                                      \
  static ::quidlet::TClass StaticClassInfo();                                  \
  ::quidlet::TClass ClassInfo() const override { return Class::StaticClassInfo(); } \
  static void DeclarePublished(::quidlet::TClassBuilder<Class>& Builder);

class QUIDLET_EXPORT TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static TClass StaticClassInfo();
  virtual TClass ClassInfo() const { return StaticClassInfo(); }
  String ClassName() const;
  bool InheritsFrom(TClass Class) const;
  template <typename T>
  bool Is() const { return InheritsFrom(T::StaticClassInfo()); }
};

class QUIDLET_EXPORT TPersistent : public TObject {
  QUIDLET_OBJECT(TPersistent, TObject)

public:
  TPersistent();
  ~TPersistent() override;

  // Copies Source into this object. The default hands the work to
  // Source->AssignTo and fails with EConvertError when no class accepts it.
  virtual void Assign(const TPersistent* Source);

  // The method names the form reader bound to this object's events, so the
  // writer can write them back (a std::function cannot name its target).
  String MethodName(const String& EventName) const;
  void SetMethodName(const String& EventName, const String& MethodName);

protected:
  virtual void AssignTo(TPersistent* Dest) const;
  [[noreturn]] void AssignError(const TPersistent* Source) const;

private:
  struct TMethodNames;
  std::unique_ptr<TMethodNames> FMethodNames;
};

enum TOperation { opInsert, opRemove };
enum TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning, csUpdating };
using TComponentState = TSet<TComponentStateItem>;
QUIDLET_ENUM_NAMES(TComponentStateItem, "csLoading", "csReading", "csWriting", "csDestroying",
                   "csDesigning", "csUpdating")

using TGetChildProc = std::function<void(TComponent* Child)>;

class QUIDLET_EXPORT TComponent : public TPersistent {
  QUIDLET_OBJECT(TComponent, TPersistent)

public:
  explicit TComponent(TComponent* AOwner);
  // Frees the owned components (each exactly once) and leaves the owner's list.
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const;
  int ComponentIndex() const;
  TComponent* FindComponent(const String& AName) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Frees every owned component now. Classes whose parts must outlive their
  // owned components (controls with children) call it from their destructor.
  void DestroyComponents();

  const String& Name() const { return FName; }
  virtual void SetName(const String& NewName);
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }
  TComponentState ComponentState() const { return FComponentState; }

  // AComponent is told (Notification with opRemove) when this component is
  // destroyed, and this one when AComponent is.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void Loaded();
  virtual void SetParentComponent(TComponent* Value);
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual bool HasParent() const { return false; }
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);

  // Component state flags, for the form reader and writer and for classes
  // that track their own lifetime.
  void SetState(TComponentStateItem Item, bool On);

protected:
  void Destroying();
  void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) const;

private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void SetReference(bool Enable);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  String FName;
  int FTag = 0;
  TComponentState FComponentState;
};

// The class registry the form reader creates components through.
QUIDLET_EXPORT void RegisterClassInfo(TClass Class);
template <typename T>
void RegisterClass() { RegisterClassInfo(T::StaticClassInfo()); }
template <typename... T>
void RegisterClasses() { (RegisterClass<T>(), ...); }
// The registered class of that name (case-insensitive), or nullptr.
QUIDLET_EXPORT TClass GetClass(const String& ClassName);
// As GetClass, but fails with EFilerError "Class %s not found".
QUIDLET_EXPORT TClass FindClass(const String& ClassName);

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
