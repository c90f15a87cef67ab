// SPDX-License-Identifier: MIT
#include <quidlet/classlib/FormStream.h>

#include <cstring>

namespace quidlet {

// Decodes and encodes the typed values of a binary form stream. The cursor moves forward through a
// byte buffer and checks every read against the bytes left, throwing an error that carries the
// byte offset. A value is a type byte followed by its data: callers take the type with ReadValue
// and then call the reader that fits it, or SkipValue to pass over it. The writer produces the
// same layout and picks the shortest integer form that holds the number.
uint8_t TStreamCursor::PeekByte(const char* What) const
{
  if (FPos >= FSize) Fail(FormatMessage("Unexpected end of stream reading %s", {What}));
  return FData[FPos];
}

uint8_t TStreamCursor::ReadByte(const char* What)
{
  uint8_t B = PeekByte(What);
  ++FPos;
  return B;
}

TValueType TStreamCursor::ReadValue(const char* What)
{
  // Kept because the type byte is already consumed when it turns out to be invalid.
  size_t At = FPos;
  uint8_t B = ReadByte(What);
  if (B > LastValueType)
    Fail(FormatMessage("Invalid value type %s reading %s", {std::to_string(B), What}), At);
  return static_cast<TValueType>(B);
}

// Returns a pointer into the buffer, not a copy, so it is good only as long as the buffer is.
const uint8_t* TStreamCursor::ReadBytes(size_t Count, const char* What)
{
  // Compared with what is left instead of adding Count to FPos, a sum that could wrap around.
  if (Count > Remaining())
    Fail(FormatMessage("Unexpected end of stream reading %s (%s bytes needed, %s left)",
                       {What, std::to_string(Count), std::to_string(Remaining())}));
  const uint8_t* P = FData + FPos;
  FPos += Count;
  return P;
}

// Puts 1 to 8 bytes together, lowest first. FE FF gives 0xFFFE; bit 15 is set, so the upper bits
// are filled with ones and the result is -2.
int64_t TStreamCursor::ReadInt(size_t Bytes, const char* What)
{
  const uint8_t* P = ReadBytes(Bytes, What);
  uint64_t V = 0;
  for (size_t I = 0; I < Bytes; ++I) V |= uint64_t(P[I]) << (8 * I);
  // Eight bytes need no extension, and a shift by 64 would be undefined.
  if (Bytes < 8 && (V >> (8 * Bytes - 1)) & 1) V |= ~uint64_t(0) << (8 * Bytes); // sign-extend
  return static_cast<int64_t>(V);
}

uint32_t TStreamCursor::ReadLength(const char* What)
{
  size_t At = FPos;
  // The cast undoes the sign: FF FF FF FF is read as -1 and becomes 4294967295, which the check
  // below then measures as a length.
  uint32_t N = static_cast<uint32_t>(ReadInt(4, What));
  if (N > Remaining())
    Fail(FormatMessage("Length %s of %s exceeds the %s bytes left in the stream",
                       {std::to_string(N), What, std::to_string(Remaining())}), At);
  return N;
}

String TStreamCursor::ReadShortString(const char* What)
{
  String Out;
  ReadShortString(Out, What);
  return Out;
}

// One length byte, so at most 255 bytes, copied without any conversion. Taking Out from the caller
// lets a loop reuse its memory.
void TStreamCursor::ReadShortString(String& Out, const char* What)
{
  uint8_t N = ReadByte(What);
  const uint8_t* P = ReadBytes(N, What);
  Out.assign(reinterpret_cast<const char*>(P), N);
}

// Expects the type byte to be consumed already. One-byte strings are Latin-1 and are converted,
// while UTF-8 ones are copied as they are.
String TStreamCursor::ReadStringValue(TValueType Type)
{
  switch (Type) {
  case vaString: {
    uint8_t N = ReadByte("a string");
    const uint8_t* P = ReadBytes(N, "a string");
    return Latin1ToUtf8(P, N);
  }
  case vaLString: {
    uint32_t N = ReadLength("a string");
    return Latin1ToUtf8(ReadBytes(N, "a string"), N);
  }
  case vaUTF8String: {
    uint32_t N = ReadLength("a string");
    const uint8_t* P = ReadBytes(N, "a string");
    return String(reinterpret_cast<const char*>(P), N);
  }
  case vaWString: {
    size_t At = FPos;
    uint32_t N = static_cast<uint32_t>(ReadInt(4, "a wide string"));
    // The length counts two-byte units. It is doubled in 64 bits because 0x80000000 units would
    // wrap to 0 in 32.
    if (uint64_t(N) * 2 > Remaining())
      Fail(FormatMessage("Length %s of a wide string exceeds the %s bytes left in the stream",
                         {std::to_string(N), std::to_string(Remaining())}), At);
    return Utf16ToUtf8(ReadBytes(size_t(N) * 2, "a wide string"), N);
  }
  // FPos - 1 is the type byte the caller has just read.
  default: Fail("Expected a string, found " + ValueTypeName(Type), FPos - 1);
  }
}

// Moves past the data of a value whose type byte is already read. Nested values are walked one by
// one, since lists and collections store no total size.
void TStreamCursor::SkipValue(TValueType Type, int Depth)
{
  if (Depth > MaxStreamDepth) Fail("Values nested too deeply");
  switch (Type) {
  // This marker only closes lists and collections; the loops below take it themselves, so here it
  // stands where a value should.
  case vaNull: Fail("Unexpected end of list", FPos - 1);
  case vaList:
    for (;;) {
      TValueType T = ReadValue("a list item");
      if (T == vaNull) break;
      SkipValue(T, Depth + 1);
    }
    break;
  case vaInt8: ReadBytes(1, "an integer"); break;
  case vaInt16: ReadBytes(2, "an integer"); break;
  case vaInt32: ReadBytes(4, "an integer"); break;
  case vaExtended: ReadBytes(10, "a floating-point number"); break;
  case vaString:
  case vaLString:
  case vaUTF8String:
  case vaWString: ReadStringValue(Type); break;
  case vaIdent: ReadShortString("an identifier"); break;
  case vaFalse:
  case vaTrue:
  case vaNil: break;
  case vaBinary: ReadBytes(ReadLength("binary data"), "binary data"); break;
  case vaSet:
    while (!ReadShortString("a set element").empty()) {}
    break;
  // An item is an optional integer, a list marker, then name and value pairs up to an empty name.
  // The end marker in place of an item closes the collection.
  case vaCollection:
    for (;;) {
      TValueType T = ReadValue("a collection item");
      if (T == vaNull) break;
      if (T == vaInt8 || T == vaInt16 || T == vaInt32) {
        SkipValue(T, Depth + 1);
        T = ReadValue("a collection item");
      }
      if (T != vaList) Fail("Expected a collection item, found " + ValueTypeName(T), FPos - 1);
      for (;;) { // properties until an empty name
        if (ReadShortString("a property name").empty()) break;
        SkipValue(ReadValue("a property value"), Depth + 1);
      }
    }
    break;
  case vaSingle: ReadBytes(4, "a floating-point number"); break;
  case vaCurrency:
  case vaDate:
  case vaInt64:
  case vaDouble: ReadBytes(8, "a number"); break;
  }
}

// TFormReader's guard relies on the offset being in this text and adds only the path.
void TStreamCursor::Fail(const String& Message, size_t Offset) const
{
  throw EStreamReadError(Message + " at byte offset " + std::to_string(Offset));
}

// Each byte after the first carries six bits: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC. C
// is not checked, so callers must pass a valid code point.
void AppendUtf8(String& S, uint32_t C)
{
  if (C < 0x80) {
    S += static_cast<char>(C);
  } else if (C < 0x800) {
    S += static_cast<char>(0xC0 | (C >> 6));
    S += static_cast<char>(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    S += static_cast<char>(0xE0 | (C >> 12));
    S += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (C & 0x3F));
  } else {
    S += static_cast<char>(0xF0 | (C >> 18));
    S += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
    S += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (C & 0x3F));
  }
}

// A Latin-1 byte is its own code point, so bytes from 0x80 up grow to two; Size is only the least
// the result needs.
String Latin1ToUtf8(const uint8_t* Data, size_t Size)
{
  String S;
  S.reserve(Size);
  for (size_t I = 0; I < Size; ++I) {
    AppendUtf8(S, Data[I]);
  }
  return S;
}

String Utf16ToUtf8(const uint8_t* Data, size_t Units)
{
  String S;
  auto Unit = [&](size_t I) { return static_cast<uint32_t>(Data[2 * I] | (Data[2 * I + 1] << 8)); };
  for (size_t I = 0; I < Units; ++I) {
    uint32_t C = Unit(I);
    // The index is tested before the next unit is read, as a high surrogate may be the last one.
    if (C >= 0xD800 && C < 0xDC00 && I + 1 < Units && Unit(I + 1) >= 0xDC00 && Unit(I + 1) < 0xE000) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Both units are used up, hence
      // the extra step of I.
      C = 0x10000 + ((C - 0xD800) << 10) + (Unit(I + 1) - 0xDC00);
      ++I;
    } else if (C >= 0xD800 && C < 0xE000) {
      // Half a pair has no UTF-8 form, so the replacement character takes its place.
      C = 0xFFFD;
    }
    AppendUtf8(S, C);
  }
  return S;
}

bool IsAscii(const String& S)
{
  for (char C : S)
    if (static_cast<unsigned char>(C) >= 0x80) return false;
  return true;
}

String ValueTypeName(TValueType Type)
{
  // Indexed by the type's number: the order must follow TValueType, and a new type needs its entry
  // here.
  static const char* const Names[] = {"end of list", "list", "integer", "integer", "integer", "floating-point number",
                                      "string", "identifier", "False", "True", "binary data", "set", "string", "nil",
                                      "collection", "floating-point number", "currency", "date", "wide string",
                                      "integer", "string", "floating-point number"};
  return Type <= LastValueType ? Names[Type] : "unknown value";
}

void TValueWriter::Raw(const void* Data, size_t Size)
{
  const auto* P = static_cast<const uint8_t*>(Data);
  FOut.insert(FOut.end(), P, P + Size);
}

void TValueWriter::Int(int64_t Value, size_t Bytes)
{
  // Lowest byte first, as ReadInt expects. Bytes above the given width are dropped, so the caller
  // must choose one that fits.
  for (size_t I = 0; I < Bytes; ++I) FOut.push_back(static_cast<uint8_t>(static_cast<uint64_t>(Value) >> (8 * I)));
}

void TValueWriter::ShortString(const String& S)
{
  // The length has to fit in one byte; the message quotes just the first 40 bytes of the name.
  if (S.size() > 255) throw EWriteError("Name too long for the stream (" + std::to_string(S.size()) + " bytes): " + S.substr(0, 40) + "...");
  Byte(static_cast<uint8_t>(S.size()));
  Raw(S.data(), S.size());
}

// The ranges are signed because the reader extends the sign: 200 needs two bytes, since the single
// byte C8 would come back as -56.
void TValueWriter::Integer(int64_t V)
{
  if (V >= INT8_MIN && V <= INT8_MAX) {
    Value(vaInt8);
    Int(V, 1);
  } else if (V >= INT16_MIN && V <= INT16_MAX) {
    Value(vaInt16);
    Int(V, 2);
  } else if (V >= INT32_MIN && V <= INT32_MAX) {
    Value(vaInt32);
    Int(V, 4);
  } else {
    Value(vaInt64);
    Int(V, 8);
  }
}

void TValueWriter::StringValue(const String& S)
{
  if (S.size() > UINT32_MAX) throw EWriteError("String too long for the stream");
  // Non-ASCII text must be marked as UTF-8, because the reader takes the other two forms for
  // Latin-1. Pure ASCII reads the same either way.
  if (!IsAscii(S)) {
    Value(vaUTF8String);
    Int(static_cast<int64_t>(S.size()), 4);
  } else if (S.size() <= 255) {
    Value(vaString);
    Byte(static_cast<uint8_t>(S.size()));
  } else {
    Value(vaLString);
    Int(static_cast<int64_t>(S.size()), 4);
  }
  Raw(S.data(), S.size());
}

void TValueWriter::Ident(const String& S)
{
  Value(vaIdent);
  ShortString(S);
}

void TValueWriter::Binary(const uint8_t* Data, size_t Size)
{
  // The length field has four bytes.
  if (Size > UINT32_MAX) throw EWriteError("Binary data too long for the stream");
  Value(vaBinary);
  Int(static_cast<int64_t>(Size), 4);
  Raw(Data, Size);
}

} // namespace quidlet
