// SPDX-License-Identifier: MIT
#pragma once
// What a bitmap file's headers say, once checked against the file: a
// decoder may then read every row and colour they promise without checking.

#include <quidlet/Export.h>
#include <cstdint>
#include <vector>

namespace quidlet {

struct QUIDLET_EXPORT TBitmapHeader {
  uint64_t OffBits, InfoSize;
  int64_t Width, Height;
  bool TopDown;
  unsigned Bits;
  uint32_t Compression;
  uint64_t Colors, EntrySize;
};

// EInvalidGraphic, naming the size that is wrong, when the headers disagree
// with the file or describe a picture no decoder takes.
QUIDLET_EXPORT TBitmapHeader CheckBitmapFile(const std::vector<uint8_t>& File);

// Uncompressed pictures with a colour table or 24-bit pixels: the usual
// files, which widget sets decode themselves. Once the header is checked,
// decoding one cannot fail for want of data, so it may wait until the
// picture is first drawn.
inline bool IsPlainBitmap(const TBitmapHeader& H)
{
  return H.Compression == 0 && (H.InfoSize == 12 || H.InfoSize == 40) &&
         (H.Bits == 1 || H.Bits == 4 || H.Bits == 8 || H.Bits == 24);
}

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
