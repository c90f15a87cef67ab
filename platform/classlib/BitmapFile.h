#pragma once
// What a bitmap file's headers say, once checked against the file: a
// decoder may then read every row and colour they promise without checking.

#include <cstdint>
#include <vector>

namespace quidlet {

struct TBitmapHeader {
  uint64_t OffBits, InfoSize;
  int64_t Width, Height;
  bool TopDown;
  unsigned Bits;
  uint32_t Compression;
  uint64_t Colors, EntrySize;
};

// EInvalidGraphic, naming the size that is wrong, when the headers disagree
// with the file or describe a picture no decoder takes.
TBitmapHeader CheckBitmapFile(const std::vector<uint8_t>& File);

} // namespace quidlet

#include "rtl/ShortNames.h"
