// SPDX-License-Identifier: MIT
#include <quidlet/classlib/Streams.h>

#include <algorithm>
#include <cstring>

namespace quidlet {

void TStream::ReadBuffer(void* Buffer, size_t Count)
{
  // A short read throws, but what Read did deliver is already in Buffer.
  if (Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, size_t Count)
{
  if (Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

std::vector<uint8_t> TStream::ReadRest()
{
  size_t Pos = Position(), Total = Size();
  // A position at or past the end gives no bytes; the comparison keeps the unsigned difference
  // from wrapping.
  std::vector<uint8_t> Bytes(Pos < Total ? Total - Pos : 0);
  ReadBuffer(Bytes.data(), Bytes.size());
  return Bytes;
}

size_t TMemoryStream::Read(void* Buffer, size_t Count)
{
  if (FPosition >= FData.size()) return 0;
  size_t N = std::min(Count, FData.size() - FPosition);
  if (N) std::memcpy(Buffer, FData.data() + FPosition, N);
  FPosition += N;
  return N;
}

size_t TMemoryStream::Write(const void* Buffer, size_t Count)
{
  // Writing past the end fills the gap with zeros: 2 bytes at position 6 of a 4-byte stream make
  // 8, with bytes 4 and 5 zero.
  if (FPosition + Count > FData.size()) FData.resize(FPosition + Count);
  if (Count) std::memcpy(FData.data() + FPosition, Buffer, Count);
  FPosition += Count;
  return Count;
}

} // namespace quidlet
