// SPDX-License-Identifier: MIT
#pragma once
// Byte streams: the minimum the pictures and form descriptions need.

#include <quidlet/Export.h>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <quidlet/rtl/SysUtils.h>

namespace quidlet {

class QUIDLET_EXPORT TStream {
public:
  virtual ~TStream() = default;
  // Reads up to Count bytes; returns how many were read.
  virtual size_t Read(void* Buffer, size_t Count) = 0;
  virtual size_t Write(const void* Buffer, size_t Count) = 0;
  virtual size_t Position() const = 0;
  virtual void SetPosition(size_t Value) = 0;
  virtual size_t Size() const = 0;

  // Exactly Count bytes, or EReadError / EWriteError.
  void ReadBuffer(void* Buffer, size_t Count);
  void WriteBuffer(const void* Buffer, size_t Count);
  std::vector<uint8_t> ReadRest();
};

class QUIDLET_EXPORT TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> Data) : FData(std::move(Data)) {}
  size_t Read(void* Buffer, size_t Count) override;
  size_t Write(const void* Buffer, size_t Count) override;
  size_t Position() const override { return FPosition; }
  void SetPosition(size_t Value) override { FPosition = Value; }
  size_t Size() const override { return FData.size(); }
  const std::vector<uint8_t>& Bytes() const { return FData; }

private:
  std::vector<uint8_t> FData;
  size_t FPosition = 0;
};

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
