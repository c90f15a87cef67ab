// SPDX-License-Identifier: MIT
#pragma once
// Private: a TBitmap's decoded picture as a QImage, and the bitmap decoding.

#include <QImage>

#include <memory>

#include <quidlet/classlib/WidgetSet.h>

namespace quidlet {

class ImageQt : public TWSImage {
public:
  explicit ImageQt(QImage image) : m_image(std::move(image)) {}

  const QImage& image() const { return m_image; }

  int Width() const override { return m_image.width(); }
  int Height() const override { return m_image.height(); }
  std::unique_ptr<TWSImage> Copy() const override { return std::make_unique<ImageQt>(m_image); }
  std::vector<uint8_t> SaveToBytes() const override;

private:
  QImage m_image;
};

// A white picture; nullptr when Qt cannot make one that large.
std::unique_ptr<TWSImage> makeWhiteImage(int width, int height);
// A checked bitmap file decoded; nullptr when Qt's reader fails on it.
std::unique_ptr<TWSImage> decodeBitmapFile(const std::vector<uint8_t>& file, const TBitmapHeader& header);

} // namespace quidlet
