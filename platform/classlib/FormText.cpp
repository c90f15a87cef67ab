// SPDX-License-Identifier: MIT
// Binary form stream to its text form.

#include <quidlet/classlib/FormText.h>

#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <strings.h>

#include <quidlet/classlib/FormStream.h>
#include <quidlet/rtl/NumberText.h>

namespace quidlet {

namespace {

// Turns a binary form stream into indented text in a single pass. After the signature, each object
// is printed as a header line, its properties, its children and an end line, with recursion for
// the children and for nested values. Text is appended as bytes are consumed, so the calls must
// follow the order of the stream. Names and numbers that the text form cannot hold stop the run
// with an error.
class TTextPrinter {
public:
  explicit TTextPrinter(const std::vector<uint8_t>& Data) : FCursor(Data.data(), Data.size()) {}

  // Good for one call, as the finished text is moved out. Bytes behind the root object are not
  // looked at.
  String Print()
  {
    const uint8_t* Sig = FCursor.ReadBytes(4, "the signature");
    if (std::memcmp(Sig, FilerSignature, 4) != 0) FCursor.Fail("Invalid stream format: the signature is not \"TPF0\"", 0);
    PrintObject(0);
    return std::move(FOut);
  }

private:
  void Indent(int Level) { FOut.append(static_cast<size_t>(Level) * 2, ' '); }

  void PrintObject(int Level)
  {
    if (Level > MaxStreamDepth) FCursor.Fail("Objects nested too deeply");
    uint8_t Flags = 0;
    // Held back because the stream has the position before the class name and the text has it
    // after, as in "object Name: Class [2]".
    String Pos;
    if ((FCursor.PeekByte("an object header") & 0xF0) == 0xF0) {
      Flags = FCursor.ReadByte("an object header") & 0x0F;
      if (Flags & ffChildPos) {
        TValueType T = FCursor.ReadValue("a child position");
        if (T != vaInt8 && T != vaInt16 && T != vaInt32)
          FCursor.Fail("Expected a child position, found " + ValueTypeName(T), FCursor.Position() - 1);
        Pos = " [" + std::to_string(ReadIntValue(T)) + "]";
      }
    }
    String ClassName = ReadIdent("a class name", false);
    String Name = ReadIdent("an object name", true);
    Indent(Level);
    // If both flags are set, inherited wins.
    FOut += (Flags & ffInherited) ? "inherited " : (Flags & ffInline) ? "inline " : "object ";
    if (!Name.empty()) FOut += Name + ": ";
    FOut += ClassName + Pos + "\n";
    PrintProperties(Level + 1);
    while (FCursor.PeekByte("a child object") != 0) PrintObject(Level + 1);
    // Takes the zero byte that the loop above only peeked at.
    FCursor.ReadByte("a child object");
    Indent(Level);
    FOut += "end\n";
  }

  // Serves objects and collection items alike; both end their properties with an empty name.
  void PrintProperties(int Level)
  {
    for (;;) {
      size_t At = FCursor.Position();
      String Name = FCursor.ReadShortString("a property name");
      if (Name.empty()) return;
      CheckIdent(Name, At, "a property name");
      // These words open or close blocks in the text, so a property called end, in any case, could
      // not be told from the end of its object.
      for (const char* Word : {"object", "inherited", "inline", "end"})
        if (strcasecmp(Name.c_str(), Word) == 0) FCursor.Fail("Property name " + Name + " cannot be written in the text form", At);
      Indent(Level);
      FOut += Name + " = ";
      PrintValue(FCursor.ReadValue("a property value"), Level);
      FOut += "\n";
    }
  }

  int64_t ReadIntValue(TValueType T)
  {
    switch (T) {
    case vaInt8: return FCursor.ReadInt(1, "an integer");
    case vaInt16: return FCursor.ReadInt(2, "an integer");
    case vaInt32: return FCursor.ReadInt(4, "an integer");
    case vaInt64: return FCursor.ReadInt(8, "an integer");
    default: FCursor.Fail("Expected an integer, found " + ValueTypeName(T), FCursor.Position() - 1);
    }
  }

  // The type byte is already consumed; this reads the data and prints it.
  void PrintValue(TValueType T, int Level)
  {
    // Level grows with nested objects as well as nested values, so one limit covers both together.
    if (Level > MaxStreamDepth) FCursor.Fail("Values nested too deeply");
    switch (T) {
    case vaNull: FCursor.Fail("Unexpected end of list", FCursor.Position() - 1);
    case vaList:
      FOut += "(";
      // Peeks so that the end marker stays for the read after the loop. An empty list prints as
      // ().
      while (FCursor.PeekByte("a list item") != vaNull) {
        FOut += "\n";
        Indent(Level + 1);
        PrintValue(FCursor.ReadValue("a list item"), Level + 1);
      }
      FCursor.ReadByte("a list item");
      FOut += ")";
      break;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: FOut += std::to_string(ReadIntValue(T)); break;
    case vaExtended: {
      const Extended V = ExtFromBytes(FCursor.ReadBytes(10, "a floating-point number"));
      // 21 significant digits identify an 80-bit value uniquely. This type gets no suffix letter.
      FOut += Float(V, 21, "");
      break;
    }
    case vaSingle: {
      float V;
      std::memcpy(&V, FCursor.ReadBytes(4, "a floating-point number"), 4);
      // Nine digits are enough to get the same Single back: 0.1 prints as 0.100000001s.
      FOut += Float(V, 9, "s");
      break;
    }
    case vaDate:
    case vaDouble: {
      double V;
      std::memcpy(&V, FCursor.ReadBytes(8, "a floating-point number"), 8);
      // 17 digits do the same for a Double. A date has the same eight bytes and differs only in
      // its suffix.
      FOut += Float(V, 17, T == vaDate ? "d" : "r");
      break;
    }
    case vaCurrency: {
      int64_t V = FCursor.ReadInt(8, "a currency value");
      // The amount is stored in ten-thousandths: -12345 prints as -1.2345c. Negating as unsigned
      // also works for the lowest int64, and the sign is printed apart because -5 has a whole part
      // of 0.
      uint64_t A = V < 0 ? 0 - static_cast<uint64_t>(V) : static_cast<uint64_t>(V);
      char Buf[48];
      std::snprintf(Buf, sizeof Buf, "%s%llu.%04llu", V < 0 ? "-" : "", static_cast<unsigned long long>(A / 10000),
                    static_cast<unsigned long long>(A % 10000));
      FOut += String(Buf) + "c";
      break;
    }
    case vaString:
    case vaLString:
    case vaUTF8String:
    case vaWString: Quote(FCursor.ReadStringValue(T)); break;
    case vaIdent: {
      size_t At = FCursor.Position();
      String Ident = ReadIdent("an identifier", false);
      // These words print for value types of their own, so an identifier spelled like one would be
      // read as something else.
      for (const char* Word : {"True", "False", "nil"})
        if (strcasecmp(Ident.c_str(), Word) == 0) FCursor.Fail("Identifier " + Ident + " cannot be written in the text form", At);
      FOut += Ident;
      break;
    }
    case vaFalse: FOut += "False"; break;
    case vaTrue: FOut += "True"; break;
    case vaNil: FOut += "nil"; break;
    case vaBinary: {
      uint32_t N = FCursor.ReadLength("binary data");
      const uint8_t* P = FCursor.ReadBytes(N, "binary data");
      static const char Hex[] = "0123456789ABCDEF";
      FOut += "{";
      for (uint32_t I = 0; I < N; ++I) {
        // Starts a new line before every 32 bytes, that is 64 digits. Empty data prints as {}.
        if (I % 32 == 0) {
          FOut += "\n";
          Indent(Level + 1);
        }
        FOut += Hex[P[I] >> 4];
        FOut += Hex[P[I] & 15];
      }
      FOut += "}";
      break;
    }
    case vaSet: {
      FOut += "[";
      bool First = true;
      for (;;) {
        size_t At = FCursor.Position();
        String E = FCursor.ReadShortString("a set element");
        if (E.empty()) break;
        CheckIdent(E, At, "a set element");
        if (!First) FOut += ", ";
        FOut += E;
        First = false;
      }
      FOut += "]";
      break;
    }
    case vaCollection:
      FOut += "<";
      for (;;) {
        TValueType I = FCursor.ReadValue("a collection item");
        if (I == vaNull) break;
        FOut += "\n";
        Indent(Level + 1);
        FOut += "item";
        // The optional number comes before the list marker, so a second type byte has to be read
        // after it.
        if (I == vaInt8 || I == vaInt16 || I == vaInt32) {
          FOut += " [" + std::to_string(ReadIntValue(I)) + "]";
          I = FCursor.ReadValue("a collection item");
        }
        if (I != vaList) FCursor.Fail("Expected a collection item, found " + ValueTypeName(I), FCursor.Position() - 1);
        FOut += "\n";
        // Items stand one level in and their properties two.
        PrintProperties(Level + 2);
        Indent(Level + 1);
        FOut += "end";
      }
      FOut += ">";
      break;
    }
  }

  // Names the text form can hold: identifiers joined by dots.
  void CheckIdent(const String& S, size_t At, const char* What)
  {
    bool Ok = !S.empty();
    // True at the beginning and after each dot, where a letter or underscore must follow.
    // Font.Name passes; 2D and Font..Name fail in the loop, and Font. fails because Start is still
    // true at the end.
    bool Start = true;
    for (char C : S) {
      bool Alpha = std::isalpha(static_cast<unsigned char>(C)) || C == '_';
      if (Start ? !Alpha : !(Alpha || std::isdigit(static_cast<unsigned char>(C)) || C == '.')) Ok = false;
      Start = C == '.';
    }
    if (!Ok || Start) FCursor.Fail(String("Invalid identifier as ") + What, At);
  }

  // An empty name is let through only where the caller allows it, which PrintObject does for
  // objects without a name.
  String ReadIdent(const char* What, bool MayBeEmpty)
  {
    size_t At = FCursor.Position();
    String S = FCursor.ReadShortString(What);
    if (!(MayBeEmpty && S.empty())) CheckIdent(S, At, What);
    return S;
  }

  // Single and Double values print exactly through double; Extended ones
  // through the library's own exact writer, the same on every processor.
  String Float(Extended V, int Digits, const char* Suffix)
  {
    if (!ExtIsFinite(V)) NotFinite();
    return Decorated(FloatToStrG(V, Digits), Suffix);
  }
  String Float(double V, int Digits, const char* Suffix)
  {
    if (!std::isfinite(V)) NotFinite();
    char Buf[64];
    std::snprintf(Buf, sizeof Buf, "%.*g", Digits, V);
    return Decorated(Buf, Suffix);
  }
  void NotFinite()
  {
    FCursor.Fail("A floating-point value that is not a finite number cannot be written as text", FCursor.Position());
  }
  // A whole number gets .0 so that it does not look like an integer: 3 becomes 3.0, while 1e+30
  // stays as it is.
  static String Decorated(String S, const char* Suffix)
  {
    if (S.find_first_of(".eE") == String::npos) S += ".0";
    return S + Suffix;
  }

  // Control characters are written as # and their code outside the quotes, and a quote inside is
  // doubled: it's followed by a line feed gives 'it''s'#10. Bytes from 128 up pass unchanged,
  // which keeps UTF-8 sequences whole.
  void Quote(const String& S)
  {
    bool Open = false;
    for (unsigned char C : S) {
      if (C < 32 || C == 127) {
        if (Open) FOut += "'";
        Open = false;
        FOut += '#';
        FOut += std::to_string(C);
        continue;
      }
      if (!Open) FOut += "'";
      Open = true;
      if (C == '\'') FOut += "'";
      FOut += static_cast<char>(C);
    }
    if (Open) FOut += "'";
    // The loop writes nothing for an empty string, so its pair of quotes is added here.
    if (S.empty()) FOut += "''";
  }

  TStreamCursor FCursor;
  String FOut;
};

} // namespace

// Looks at the first four bytes only; a stream that passes may still fail to convert. The size
// test keeps the comparison inside the data.
bool IsBinaryFormStream(const std::vector<uint8_t>& Data)
{
  return Data.size() >= 4 && std::memcmp(Data.data(), FilerSignature, 4) == 0;
}

String ObjectBinaryToText(const std::vector<uint8_t>& Binary) { return TTextPrinter(Binary).Print(); }

} // namespace quidlet
