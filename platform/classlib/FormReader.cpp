// SPDX-License-Identifier: MIT
#include <quidlet/classlib/FormReader.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

#include <quidlet/classlib/FormStream.h>
#include <quidlet/classlib/TypInfo.h>

namespace quidlet {

namespace {

// Loads a binary form stream into a tree of live components, and keeps a process-wide table of
// such streams by name. A read has a fixed order: signature, root header, then for each object its
// properties followed by its children, and last the references between components, since one may
// name a component that comes later in the stream. Loaded is called only once all of that has
// succeeded. A failure before then frees the components created so far and passes the error on,
// with the byte offset and usually the object path in its text.
String Upper(String S)
{
  for (char& C : S) C = AsciiUpper(C);
  return S;
}

// An error that already says where it happened; it passes the outer
// handlers unchanged.
class ELocatedReadError : public EReadError {
public:
  using EReadError::EReadError;
};

// Offset is where the header begins, so that a later complaint about the class or name can point
// there although the cursor has moved on.
struct TObjectHeader {
  uint8_t Flags = 0;
  String ClassName;
  String Name;
  size_t Offset = 0;
};

TObjectHeader ReadObjectHeader(TStreamCursor& C)
{
  TObjectHeader H;
  H.Offset = C.Position();
  // The prefix byte is optional and known by its high nibble: 0xF1 gives flags 1, while 0x05 stays
  // unread because it is the length of a five-byte class name.
  if ((C.PeekByte("an object header") & 0xF0) == 0xF0) {
    H.Flags = C.ReadByte("an object header") & 0x0F;
    if (H.Flags & ffChildPos) {
      TValueType T = C.ReadValue("a child position");
      if (T != vaInt8 && T != vaInt16 && T != vaInt32) C.Fail("Expected a child position, found " + ValueTypeName(T));
      // The position is read past but not used: children are attached in the order the stream
      // holds them.
      C.SkipValue(T, 0);
    }
  }
  H.ClassName = C.ReadShortString("a class name");
  if (H.ClassName.empty()) C.Fail("Empty class name", H.Offset);
  H.Name = C.ReadShortString("an object name");
  return H;
}

void CheckSignature(TStreamCursor& C)
{
  const uint8_t* Sig = C.ReadBytes(4, "the signature");
  // Offset 0 is passed because the cursor already stands behind the four bytes.
  if (std::memcmp(Sig, FilerSignature, 4) != 0) C.Fail("Invalid stream format: the signature is not \"TPF0\"", 0);
}

// One instance serves one Read: the lists below fill up during the read and are not cleared.
class TFormReader {
public:
  TFormReader(TComponent* Root, const uint8_t* Data, size_t Size) : FRoot(Root), FCursor(Data, Size) {}

  void Read()
  {
    try {
      CheckSignature(FCursor);
      ReadRoot();
      // Has to follow ReadRoot, when every component a reference can name exists.
      ResolveFixups();
    } catch (...) {
      Rollback();
      throw;
    }
    // Two loops, so that csReading is off on all components before the first Loaded runs. FLoaded
    // begins with the root and holds a created parent before its children.
    for (TComponent* C : FLoaded) C->SetState(csReading, false);
    for (TComponent* C : FLoaded) C->Loaded();
  }

private:
  // A reference to a component, held by name until the whole stream is read. Path and Offset are
  // kept because the cursor is long past the value when the name is looked up.
  struct TFixup {
    TObject* Instance;
    const TPropInfo* Prop;
    String Name, Path;
    size_t Offset;
  };

  void ReadRoot()
  {
    TObjectHeader H = ReadObjectHeader(FCursor);
    bool Matches = false;
    // Climbs from the root's own class to its ancestors, so a stream written for a base class also
    // loads into an object of a derived class.
    for (TClass C = FRoot->ClassInfo(); C && !Matches; C = C->Parent) Matches = SameText(C->Name, H.ClassName);
    if (!Matches)
      Fail("The stream holds a " + H.ClassName + ", which the root object (a " + FRoot->ClassName() + ") is not",
           H.Offset, "object " + H.Name);
    MarkLoading(FRoot);
    if (!H.Name.empty() && H.Name != FRoot->Name()) Guard(H.Offset, "object " + H.Name, [&] { FRoot->SetName(H.Name); });
    // The class name stands in for a missing object name in error paths.
    ReadProperties(FRoot, H.Name.empty() ? FRoot->ClassName() : H.Name);
    ReadChildren(FRoot, 1);
  }

  // A zero byte ends the child list. Any other byte belongs to the next object's header, so it is
  // only peeked at here and left for ReadObjectHeader.
  void ReadChildren(TComponent* Parent, int Depth)
  {
    for (;;) {
      uint8_t Next = 0;
      Guard(FCursor.Position(), [&] { return "the child objects of " + Parent->Name(); },
            [&] { Next = FCursor.PeekByte("a child object"); });
      if (Next == 0) {
        FCursor.ReadByte("a child object");
        return;
      }
      // The root's children have depth 1. The check comes before the recursion and so bounds the
      // stack a nested stream can use.
      if (Depth > MaxStreamDepth) FCursor.Fail("Objects nested too deeply");
      ReadObject(Parent, Depth);
    }
  }

  void ReadObject(TComponent* Parent, int Depth)
  {
    TObjectHeader H;
    Guard(FCursor.Position(), [&] { return "a child object of " + Parent->Name(); }, [&] { H = ReadObjectHeader(FCursor); });
    String Where = "object " + (H.Name.empty() ? H.ClassName : H.Name);
    TComponent* Instance = nullptr;
    // An inherited object already exists under the root and only receives new property values. It
    // does not enter FCreated, so Rollback will not delete it.
    if (H.Flags & ffInherited) {
      Instance = FRoot->FindComponent(H.Name);
      if (!Instance) Fail("Inherited component " + H.Name + " not found", H.Offset, Where);
      MarkLoading(Instance);
    } else {
      TClass Class = FindObjectClass(H);
      if (!Class->Create) Fail("Class " + Class->Name + " cannot be created by the form reader", H.Offset, Where);
      // When the root's class declares a field of this name, the object must be of the field's
      // class or a descendant. This is checked before anything is created.
      if (const TFieldInfo* Field = FRoot->ClassInfo()->FindField(H.Name))
        if (!Class->InheritsFrom(Field->FieldClass()))
          Fail("Field " + FRoot->ClassName() + "." + Field->Name + " is a " + Field->FieldClass()->Name +
                   ", the stream holds a " + Class->Name,
               H.Offset, Where);
      Guard(H.Offset, Where, [&] {
        Instance = Class->Create(FRoot);
        // Recorded before SetName and SetParentComponent, which may throw, so that Rollback finds
        // the new component. MarkLoading also comes first, so that both calls run with the loading
        // states set.
        FCreated.push_back(Instance);
        MarkLoading(Instance);
        Instance->SetName(H.Name);
        Instance->SetParentComponent(Parent);
      });
    }
    ReadProperties(Instance, H.Name.empty() ? H.ClassName : H.Name);
    ReadChildren(Instance, Depth + 1);
  }

  // Registered classes come first, then the classes of the root's fields and their ancestors. Fail
  // does not return, so the function needs no value at its end.
  TClass FindObjectClass(const TObjectHeader& H)
  {
    if (TClass C = GetClass(H.ClassName)) return C;
    // A class the root's fields name is known even when nobody registered it.
    for (const TFieldInfo& F : FRoot->ClassInfo()->Fields)
      for (TClass C = F.FieldClass(); C; C = C->Parent)
        if (SameText(C->Name, H.ClassName)) return C;
    Fail("Class " + H.ClassName + " not found", H.Offset, "object " + H.Name);
  }

  void MarkLoading(TComponent* C)
  {
    C->SetState(csLoading, true);
    C->SetState(csReading, true);
    // An inherited component may turn up more than once in a stream; listing it once means Loaded
    // is called on it once.
    if (std::find(FLoaded.begin(), FLoaded.end(), C) == FLoaded.end()) FLoaded.push_back(C);
  }

  // Reads name and value pairs until an empty name. Name is one buffer reused for all of them.
  void ReadProperties(TObject* Instance, const String& Path)
  {
    String Name;
    for (;;) {
      size_t At = FCursor.Position();
      // Guarded apart from the value: if the name itself cannot be read, only the object's path
      // can be reported.
      Guard(At, Path, [&] { FCursor.ReadShortString(Name, "a property name"); });
      if (Name.empty()) return;
      Guard(At, [&] { return Path + "." + Name; }, [&] { ReadProperty(Instance, Name, Path); });
    }
  }

  // Name is a dotted path below Instance (Font.Name), Path the instance's own.
  void ReadProperty(TObject* Instance, const String& Name, const String& Path)
  {
    TObject* Obj = Instance;
    String Part;
    size_t Start = 0;
    // For Font.Name the first pass cuts out Font, moves Obj to the object that property holds and
    // sets Start to 5; the loop then ends and Name is looked up on that object.
    for (size_t Dot; (Dot = Name.find('.', Start)) != String::npos; Start = Dot + 1) {
      Part.assign(Name, Start, Dot - Start);
      const TPropInfo& P = FindProp(Obj, Part);
      if (P.Kind != tkClass) Error("Property " + P.Name + " of " + Obj->ClassName() + " is not an object");
      TObject* Next = P.GetObj(Obj);
      if (!Next) Error("Property " + P.Name + " of " + Obj->ClassName() + " holds no object");
      Obj = Next;
    }
    // Most names have no dot: they are looked up as they stand.
    if (Start > 0) Part.assign(Name, Start, String::npos);
    const TPropInfo& P = FindProp(Obj, Start > 0 ? Part : Name);
    // From here on errors point at the value's type byte; until now they pointed at the property
    // name.
    FValueOffset = FCursor.Position();
    TValueType T = FCursor.ReadValue("a property value");
    if (!P.Writable()) Error("Property " + P.Name + " of " + Obj->ClassName() + " is read-only");
    switch (P.Kind) {
    case tkInteger: P.SetOrd(Obj, ReadInteger(P, T)); break;
    case tkBoolean:
      if (T != vaFalse && T != vaTrue) WrongKind(P, "True or False", T);
      P.SetOrd(Obj, T == vaTrue);
      break;
    case tkEnumeration: {
      if (T != vaIdent) WrongKind(P, "an identifier", T);
      String Ident = FCursor.ReadShortString("an identifier");
      int V = GetEnumValue(*P.EnumType, Ident);
      if (V < 0) Error("'" + Ident + "' is not a value of " + P.EnumType->Name);
      P.SetOrd(Obj, V);
      break;
    }
    case tkSet: {
      if (T != vaSet) WrongKind(P, "a set", T);
      uint32_t Bits = 0;
      // Each name sets the bit of its ordinal, so elements with ordinals 0 and 2 give 1 | 4 = 5.
      // An empty name ends the set, and a repeated one changes nothing.
      for (;;) {
        String Ident = FCursor.ReadShortString("a set element");
        if (Ident.empty()) break;
        int V = GetEnumValue(*P.EnumType, Ident);
        // The mask has 32 bits, and shifting by more than 31 would be undefined.
        if (V < 0 || V > 31) Error("'" + Ident + "' is not a value of " + P.EnumType->Name);
        Bits |= uint32_t(1) << V;
      }
      P.SetOrd(Obj, Bits);
      break;
    }
    case tkString:
      if (T != vaString && T != vaLString && T != vaUTF8String && T != vaWString) WrongKind(P, "a string", T);
      P.SetStr(Obj, FCursor.ReadStringValue(T));
      break;
    case tkClass:
      if (T == vaNil) {
        P.SetObj(Obj, nullptr);
      } else if (T == vaIdent && P.PropClass()->InheritsFrom(TComponent::StaticClassInfo())) {
        // Only the name is noted; ResolveFixups calls the setter later. Just component classes may
        // be referred to this way, while the inner properties of other objects are reached by
        // dotted names.
        FFixups.push_back({Obj, &P, FCursor.ReadShortString("a component name"), Path + "." + Name, FValueOffset});
      } else {
        WrongKind(P, "a component name or nil", T);
      }
      break;
    case tkMethod:
      if (T == vaNil)
        SetMethodProp(Obj, P, FRoot, String());
      else if (T == vaIdent)
        SetMethodProp(Obj, P, FRoot, FCursor.ReadShortString("a method name"));
      else
        WrongKind(P, "a method name", T);
      break;
    case tkBinary: {
      if (T != vaBinary) WrongKind(P, "binary data", T);
      // ReadLength has compared N with the bytes left, so a corrupt length fails before memory for
      // the copy is taken.
      uint32_t N = FCursor.ReadLength("binary data");
      const uint8_t* Bytes = FCursor.ReadBytes(N, "binary data");
      P.SetBin(Obj, TBytes(Bytes, Bytes + N));
      break;
    }
    case tkFloat: P.SetFloat(Obj, ReadFloat(P, T)); break;
    }
  }

  // Accepts whole numbers as well as floating-point ones. The closing test works because infinity
  // minus infinity is NaN, and NaN equals nothing, while a finite V gives 0.
  Extended ReadFloat(const TPropInfo& P, TValueType T)
  {
    Extended V = 0;
    switch (T) {
    case vaExtended: V = ExtFromBytes(FCursor.ReadBytes(10, "a floating-point number")); break;
    case vaDouble: {
      double D = 0;
      // Copied rather than cast, as the bytes may lie at an address not aligned for a double.
      std::memcpy(&D, FCursor.ReadBytes(8, "a floating-point number"), 8);
      V = D;
      break;
    }
    case vaInt8:
    case vaInt16:
    case vaInt32:
    // The range limit of ReadInteger therefore holds for whole numbers given to a float property
    // too.
    case vaInt64: V = Extended(ReadInteger(P, T)); break;
    default: WrongKind(P, "a number", T);
    }
    // An infinity or a NaN (possible in ten stored bytes) is no setting.
    if (!(V - V == 0)) Error("Number out of range for " + P.Name);
    return V;
  }

  int64_t ReadInteger(const TPropInfo& P, TValueType T)
  {
    int64_t V;
    switch (T) {
    case vaInt8: V = FCursor.ReadInt(1, "an integer"); break;
    case vaInt16: V = FCursor.ReadInt(2, "an integer"); break;
    case vaInt32: V = FCursor.ReadInt(4, "an integer"); break;
    case vaInt64: V = FCursor.ReadInt(8, "an integer"); break;
    case vaIdent: {
      String Ident = FCursor.ReadShortString("an identifier");
      int32_t Value;
      // P.Idents is null for a property without named values; any identifier is then refused.
      if (!P.Idents || !IdentToInt(Ident, Value, P.Idents())) Error("'" + Ident + "' is not a valid value of " + P.Name);
      return Value;
    }
    default: WrongKind(P, P.Idents ? "an integer or a name" : "an integer", T);
    }
    // Takes whatever fits 32 bits, signed or unsigned: 4294967295 passes, 4294967296 does not.
    if (V < INT32_MIN || V > UINT32_MAX) Error("Integer " + std::to_string(V) + " is out of range for " + P.Name);
    return V;
  }

  const TPropInfo& FindProp(TObject* Obj, const String& Name)
  {
    const TPropInfo* P = GetPropInfo(Obj, Name);
    if (!P) Error("Property " + Name + " does not exist in " + Obj->ClassName());
    return *P;
  }

  void ResolveFixups()
  {
    for (const TFixup& F : FFixups) {
      TComponent* Target = FRoot->FindComponent(F.Name);
      // The root is tried by its own name only after its components, so a component of the same
      // name wins.
      if (!Target && SameText(F.Name, FRoot->Name())) Target = FRoot;
      if (!Target) Fail("Component " + F.Name + " not found", F.Offset, F.Path);
      // The setter may throw; the guard then reports the place where the reference was read.
      Guard(F.Offset, F.Path, [&] { F.Prop->SetObj(F.Instance, Target); });
    }
  }

  [[noreturn]] void WrongKind(const TPropInfo& P, const char* Expected, TValueType Found)
  {
    Error("Invalid property value: " + P.Name + " needs " + Expected + ", the stream holds " + ValueTypeName(Found));
  }

  // A failure at the value being read (the guard adds offset and path).
  [[noreturn]] void Error(const String& Message) { throw EConvertError(Message); }

  // Builds a finished message that outer guards leave alone. Error, by contrast, needs a guard
  // around it to supply the place.
  [[noreturn]] void Fail(const String& Message, size_t Offset, const String& Where)
  {
    throw ELocatedReadError(Message + " at byte offset " + std::to_string(Offset) + ", reading " + Describe(Where));
  }

  // Runs Step; any failure inside it is reported as an EReadError that names
  // the place (Where) and the byte offset. Where is text, or a callable that
  // makes it only when the step fails, so that reading builds no text.
  template <class W, class F>
  void Guard(size_t Offset, const W& Where, F&& Step)
  {
    // The offset for errors that carry none of their own. ReadProperty moves it on once it reaches
    // the value.
    FValueOffset = Offset;
    // The order of the handlers matters. Cursor errors must be caught before Exception or their
    // offset would be added twice, and bad_alloc before std::exception, its base, so that it
    // leaves with its own type.
    try {
      Step();
    } catch (const ELocatedReadError&) {
      throw;
    } catch (const EStreamReadError& E) { // the cursor's, already with its offset
      throw ELocatedReadError(E.Message() + ", reading " + Describe(Where));
    } catch (const Exception& E) {
      throw ELocatedReadError(E.Message() + " at byte offset " + std::to_string(FValueOffset) + ", reading " + Describe(Where));
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& E) {
      throw ELocatedReadError(String(E.what()) + " at byte offset " + std::to_string(FValueOffset) + ", reading " + Describe(Where));
    }
  }

  // For plain text this overload is preferred to the template, which calls its argument.
  static const String& Describe(const String& Where) { return Where; }
  template <class L>
  static String Describe(const L& MakeWhere)
  {
    return MakeWhere();
  }

  void Rollback()
  {
    // Children were created after their parents: free them first.
    for (auto It = FCreated.rbegin(); It != FCreated.rend(); ++It) delete *It;
    // FLoaded still holds pointers to the components just deleted. They are only compared, and
    // states are reset solely on those that existed before the read.
    for (TComponent* C : FLoaded)
      if (std::find(FCreated.begin(), FCreated.end(), C) == FCreated.end()) {
        C->SetState(csReading, false);
        C->SetState(csLoading, false);
      }
  }

  TComponent* FRoot;
  TStreamCursor FCursor;
  std::vector<TComponent*> FCreated;
  std::vector<TComponent*> FLoaded;
  std::vector<TFixup> FFixups;
  // Where the step now running would report a failure; set by Guard and ReadProperty.
  size_t FValueOffset = 0;
};

struct TResources {
  std::mutex Lock;
  std::map<String, std::vector<uint8_t>> Map;
};

// Made on first use and never destroyed, so it is there whatever order static objects are built or
// torn down in.
TResources& Resources()
{
  static TResources* R = new TResources; // registered from static initialisers
  return *R;
}

} // namespace

void ReadComponentFromStream(TComponent* Root, const uint8_t* Data, size_t Size)
{
  if (!Root) throw EReadError("No root object to read the stream into");
  TFormReader(Root, Data, Size).Read();
}

void ReadComponentFromStream(TComponent* Root, const std::vector<uint8_t>& Data)
{
  ReadComponentFromStream(Root, Data.data(), Data.size());
}

// The header is read twice: here to learn the class, then again from the start by the full read.
TComponent* CreateComponentFromStream(const std::vector<uint8_t>& Data, TComponent* Owner)
{
  TStreamCursor C(Data.data(), Data.size());
  CheckSignature(C);
  TObjectHeader H = ReadObjectHeader(C);
  // Only registered classes will do, as there is no root yet whose fields could name one.
  TClass Class = GetClass(H.ClassName);
  if (!Class) C.Fail("Class " + H.ClassName + " not found", H.Offset);
  if (!Class->Create) C.Fail("Class " + H.ClassName + " cannot be created by the form reader", H.Offset);
  // Frees the new root if the read throws; release hands it to the caller on success.
  std::unique_ptr<TComponent> Root(Class->Create(Owner));
  ReadComponentFromStream(Root.get(), Data);
  return Root.release();
}

void RegisterFormResource(const String& Name, std::vector<uint8_t> Bytes)
{
  auto& R = Resources();
  std::lock_guard<std::mutex> G(R.Lock);
  // Registering a name again replaces its bytes. Names that differ only in ASCII case share one
  // entry.
  R.Map[Upper(Name)] = std::move(Bytes);
}

const std::vector<uint8_t>* FindFormResource(const String& Name)
{
  auto& R = Resources();
  std::lock_guard<std::mutex> G(R.Lock);
  auto It = R.Map.find(Upper(Name));
  // The pointer is used after the lock is gone. Map entries stay in place when others are added,
  // but registering the same name again changes the bytes behind it.
  return It == R.Map.end() ? nullptr : &It->second;
}

// Returns false, with Root untouched, if nothing is registered under its class name; a bad stream
// throws instead. Root must not be null, as its class name is asked for first.
bool ReadFormResource(TComponent* Root)
{
  const std::vector<uint8_t>* Data = FindFormResource(Root->ClassName());
  if (!Data) return false;
  ReadComponentFromStream(Root, *Data);
  return true;
}

} // namespace quidlet
