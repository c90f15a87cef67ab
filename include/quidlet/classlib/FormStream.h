// SPDX-License-Identifier: MIT
#pragma once
// The binary form stream's building blocks: value kinds and a bounds-checked
// cursor, shared by the reader, the writer and the text converter.

#include <quidlet/Export.h>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <quidlet/rtl/SysUtils.h>

namespace quidlet {

enum TValueType : uint8_t {
  vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5, vaString = 6,
  vaIdent = 7, vaFalse = 8, vaTrue = 9, vaBinary = 10, vaSet = 11, vaLString = 12, vaNil = 13,
  vaCollection = 14, vaSingle = 15, vaCurrency = 16, vaDate = 17, vaWString = 18, vaInt64 = 19,
  vaUTF8String = 20, vaDouble = 21
};
constexpr uint8_t LastValueType = vaDouble;

// Object header flags: a prefix byte $F0 | flags before the class name.
constexpr uint8_t ffInherited = 1, ffChildPos = 2, ffInline = 4;

constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};

// Nesting deeper than this is refused rather than risking the stack.
constexpr int MaxStreamDepth = 64;

// The cursor's failures: EReadError whose message already ends with the byte offset.
class QUIDLET_EXPORT EStreamReadError : public EReadError {
public:
  using EReadError::EReadError;
};

class QUIDLET_EXPORT TStreamCursor {
public:
  TStreamCursor(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}

  size_t Position() const { return FPos; }
  size_t Remaining() const { return FSize - FPos; }
  bool AtEnd() const { return FPos >= FSize; }

  uint8_t PeekByte(const char* What) const;
  uint8_t ReadByte(const char* What);
  TValueType ReadValue(const char* What);
  const uint8_t* ReadBytes(size_t Count, const char* What);
  int64_t ReadInt(size_t Bytes, const char* What); // little-endian, signed
  uint32_t ReadLength(const char* What);           // a 32-bit count, checked against the rest
  String ReadShortString(const char* What);
  // The same into Out, reusing its storage (names are read by the hundred).
  void ReadShortString(String& Out, const char* What);
  // Any value after its type byte, returning nothing: for skipping and checking.
  void SkipValue(TValueType Type, int Depth);
  // Any string value as UTF-8 (short strings as Latin-1, wide strings as UTF-16).
  String ReadStringValue(TValueType Type);

  [[noreturn]] void Fail(const String& Message, size_t Offset) const;
  [[noreturn]] void Fail(const String& Message) const { Fail(Message, FPos); }

private:
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

// Appends values in the stream's encoding; integers in the smallest width
// that holds them, strings as short, long or UTF-8 strings by content.
class QUIDLET_EXPORT TValueWriter {
public:
  explicit TValueWriter(std::vector<uint8_t>& Out) : FOut(Out) {}
  void Byte(uint8_t B) { FOut.push_back(B); }
  void Raw(const void* Data, size_t Size);
  void Int(int64_t Value, size_t Bytes); // little-endian
  void ShortString(const String& S);     // EWriteError when longer than 255 bytes
  void Value(TValueType Type) { Byte(Type); }
  void Integer(int64_t Value);
  void StringValue(const String& S);
  void Ident(const String& S);
  void Binary(const uint8_t* Data, size_t Size);

private:
  std::vector<uint8_t>& FOut;
};

QUIDLET_EXPORT void AppendUtf8(String& S, uint32_t CodePoint);
QUIDLET_EXPORT String Latin1ToUtf8(const uint8_t* Data, size_t Size);
QUIDLET_EXPORT String Utf16ToUtf8(const uint8_t* Data, size_t Units); // little-endian units; bad pairs become U+FFFD
QUIDLET_EXPORT bool IsAscii(const String& S);
QUIDLET_EXPORT String ValueTypeName(TValueType Type);

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
