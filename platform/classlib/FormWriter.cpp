// SPDX-License-Identifier: MIT
#include <quidlet/classlib/FormWriter.h>

#include <cstring>

#include <quidlet/classlib/FormStream.h>
#include <quidlet/classlib/TypInfo.h>
#include <quidlet/rtl/ScopeExit.h>

namespace quidlet {

namespace {

// Serialises a component tree into the binary form stream. Write emits the signature and then the
// root; WriteObject emits class name, instance name, properties, a zero byte, the children by
// recursion and a second zero byte. WriteProperties walks the published properties and leaves the
// ordinal kinds to WriteOrdinal. All output collects in FOut through FWriter and is moved out at
// the end, so an instance serves one Write.
class TFormWriter {
public:
  explicit TFormWriter(TComponent* Root) : FRoot(Root), FWriter(FOut) {}

  std::vector<uint8_t> Write()
  {
    FWriter.Raw(FilerSignature, 4);
    {
      FRoot->SetState(csWriting, true);
      // The guard clears csWriting on every way out, also when WriteObject throws.
      const TScopeExit Written([&] { FRoot->SetState(csWriting, false); });
      WriteObject(FRoot, 0);
    }
    return std::move(FOut);
  }

private:
  void WriteObject(TComponent* Instance, int Depth)
  {
    if (Depth > MaxStreamDepth) throw EWriteError("Objects nested too deeply to write");
    FWriter.ShortString(Instance->ClassName());
    FWriter.ShortString(Instance->Name());
    WriteProperties(Instance, String(), 0);
    FWriter.Byte(0);
    Instance->GetChildren([&](TComponent* Child) { WriteObject(Child, Depth + 1); }, FRoot);
    FWriter.Byte(0);
  }

  // Flattens nested objects into dotted names: for a Font property the method calls itself with
  // the prefix "Font.", so the font's Color is written as "Font.Color". Depth counts these levels,
  // not component nesting. Level 8 still passes and level 9 throws, which also stops objects that
  // refer to each other in a circle.
  void WriteProperties(TObject* Obj, const String& Prefix, int Depth)
  {
    if (Depth > 8) throw EWriteError("Property " + Prefix + " nests objects too deeply to write");
    for (const TPropInfo& P : Obj->ClassInfo()->Props) {
      if (!IsStoredProp(Obj, P)) continue;
      String Name = Prefix + P.Name;
      switch (P.Kind) {
      case tkInteger:
      case tkBoolean:
      case tkEnumeration:
      case tkSet:
        if (IsDefaultPropValue(Obj, P)) break;
        FWriter.ShortString(Name);
        WriteOrdinal(P, P.GetOrd(Obj));
        break;
      case tkString: {
        String V = P.GetStr(Obj);
        if (V.empty()) break;
        FWriter.ShortString(Name);
        FWriter.StringValue(V);
        break;
      }
      case tkClass: {
        TObject* V = P.GetObj(Obj);
        if (!V) break;
        if (auto* C = dynamic_cast<TComponent*>(V)) {
          // A reference to another component of the form, by name.
          if ((C == FRoot || C->Owner() == FRoot) && !C->Name().empty()) {
            FWriter.ShortString(Name);
            FWriter.Ident(C->Name());
          }
          // Leaves the case for components that were not written too; going on would write the
          // other component's properties as part of this one.
          break;
        }
        WriteProperties(V, Name + ".", Depth + 1);
        break;
      }
      case tkMethod: {
        String Method = GetMethodPropName(Obj, P);
        if (Method.empty()) break;
        FWriter.ShortString(Name);
        FWriter.Ident(Method);
        break;
      }
      case tkBinary: {
        TBytes Bytes = P.GetBin(Obj);
        FWriter.ShortString(Name);
        FWriter.Binary(Bytes.data(), Bytes.size());
        break;
      }
      case tkFloat: {
        if (IsDefaultPropValue(Obj, P)) break;
        const Extended V = P.GetFloat(Obj);
        uint8_t Bytes[10] = {};
        ExtToBytes(V, Bytes);
        FWriter.ShortString(Name);
        FWriter.Value(vaExtended);
        FWriter.Raw(Bytes, 10);
        break;
      }
      }
    }
  }

  void WriteOrdinal(const TPropInfo& P, int64_t V)
  {
    switch (P.Kind) {
    case tkBoolean: FWriter.Value(V ? vaTrue : vaFalse); break;
    case tkEnumeration: FWriter.Ident(GetEnumName(*P.EnumType, V)); break;
    case tkSet:
      FWriter.Value(vaSet);
      for (size_t I = 0; I < P.EnumType->Names.size() && I < 32; ++I)
        if (V & (int64_t(1) << I)) FWriter.ShortString(P.EnumType->Names[I]);
      FWriter.Byte(0);
      break;
    default: {
      String Ident;
      if (P.Idents && V >= INT32_MIN && V <= INT32_MAX && IntToIdent(static_cast<int32_t>(V), Ident, P.Idents()))
        FWriter.Ident(Ident);
      else
        FWriter.Integer(V);
    }
    }
  }

  TComponent* FRoot;
  std::vector<uint8_t> FOut;
  // Must stay declared after FOut: members are constructed in declaration order, and the writer is
  // built on that buffer.
  TValueWriter FWriter;
};

} // namespace

std::vector<uint8_t> WriteComponentToStream(TComponent* Root)
{
  if (!Root) throw EWriteError("No component to write");
  return TFormWriter(Root).Write();
}

} // namespace quidlet
