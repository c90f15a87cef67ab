// SPDX-License-Identifier: MIT
#include "classlib/qt/ImageQt.h"

#include <QBuffer>
#include <QByteArray>

#include <quidlet/classlib/BitmapFile.h>
#include "classlib/qt/BoundedCache.h"
#include "classlib/qt/GraphicsQt.h"

namespace quidlet {

namespace {

// The usual files, uncompressed with a colour table or 24-bit pixels, are
// decoded here: for the small pictures buttons carry, going through Qt's
// reader (a buffer device, a format plug-in, line-by-line reads) costs ten
// times the decoding. A null image sends the file to Qt's reader. The
// checked header guarantees every row and colour read here is in the file.
QImage decodeUncompressed(const std::vector<uint8_t>& file, const TBitmapHeader& header)
{
  if (!IsPlainBitmap(header)) return {};
  const int width = static_cast<int>(header.Width), height = static_cast<int>(header.Height);
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  QRgb table[256] = {}; // indices past the file's table show black
  for (uint64_t i = 0; i < header.Colors; ++i) {
    const uint8_t* entry = &file[14 + header.InfoSize + i * header.EntrySize];
    table[i] = qRgb(entry[2], entry[1], entry[0]);
  }
  const uint64_t rowSize = ((uint64_t(width) * header.Bits + 31) / 32) * 4;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = &file[header.OffBits + uint64_t(y) * rowSize];
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(header.TopDown ? y : height - 1 - y));
    switch (header.Bits) {
    case 1:
      for (int x = 0; x < width; ++x) out[x] = table[(row[x >> 3] >> (7 - (x & 7))) & 1];
      break;
    case 4: {
      int x = 0;
      for (; x + 1 < width; x += 2) {
        const uint8_t pair = row[x >> 1];
        out[x] = table[pair >> 4];
        out[x + 1] = table[pair & 0xF];
      }
      if (x < width) out[x] = table[row[x >> 1] >> 4];
      break;
    }
    case 8:
      for (int x = 0; x < width; ++x) out[x] = table[row[x]];
      break;
    default:
      for (int x = 0; x < width; ++x) out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
      break;
    }
  }
  return image;
}

// A description may store one picture several times (the same glyph on
// three boxes): a file decoded lately is shared, not decoded again, which
// also lets the glyph cache find it by its key. Pictures are never changed
// in place, so sharing is safe. Small pictures only, a few, dropped with
// the application.
BoundedCache<QByteArray, QImage>& decodedFiles()
{
  static BoundedCache<QByteArray, QImage> decoded(8);
  return decoded;
}

void forgetDecodedFiles() { decodedFiles().clear(); }

} // namespace

std::vector<uint8_t> ImageQt::SaveToBytes() const
{
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  m_image.save(&buffer, "BMP");
  return std::vector<uint8_t>(out.begin(), out.end());
}

std::unique_ptr<TWSImage> makeWhiteImage(int width, int height)
{
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return nullptr;
  image.fill(Qt::white);
  return std::make_unique<ImageQt>(std::move(image));
}

std::unique_ptr<TWSImage> decodeBitmapFile(const std::vector<uint8_t>& file, const TBitmapHeader& header)
{
  // At most 8 pictures of up to 64 KiB each stay alive for it.
  constexpr std::size_t MaxSharedBytes = 64 * 1024;
  const bool share = file.size() <= MaxSharedBytes;
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
  if (share) {
    dropWithApplication<forgetDecodedFiles>(false);
    if (const QImage* found = decodedFiles().find(bytes)) return std::make_unique<ImageQt>(*found);
  }
  QImage image = decodeUncompressed(file, header);
  if (image.isNull()) {
    image = QImage::fromData(bytes, "BMP");
    if (image.isNull()) return nullptr;
    image.detach();
  }
  // Kept with a copy of the bytes: the file belongs to the caller.
  if (share && static_cast<std::size_t>(image.sizeInBytes()) <= MaxSharedBytes)
    decodedFiles().insert(QByteArray(bytes.constData(), bytes.size()), image);
  return std::make_unique<ImageQt>(std::move(image));
}

} // namespace quidlet
