// SPDX-License-Identifier: MIT
// Colours, fonts and bitmaps.

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include "TestClasses.h"
#include <quidlet/classlib/Streams.h>
#include "classlib/qt/BoundedCache.h"
#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/StringQt.h"

namespace {

// With room for two, c pushes out a although a was looked up just before. Putting a back makes it
// the youngest, so b goes and c and a remain.
TEST(BoundedCache, AFullCacheForgetsItsOldestEntryOnly)
{
  BoundedCache<QString, int> cache(2);
  cache.insert(QStringLiteral("a"), 1);
  cache.insert(QStringLiteral("b"), 2);
  ASSERT_NE(cache.find(QStringLiteral("a")), nullptr); // a hit does not make an entry younger
  cache.insert(QStringLiteral("c"), 3);
  EXPECT_EQ(cache.size(), 2);
  EXPECT_EQ(cache.find(QStringLiteral("a")), nullptr);
  ASSERT_NE(cache.find(QStringLiteral("b")), nullptr);
  EXPECT_EQ(*cache.find(QStringLiteral("b")), 2);
  cache.insert(QStringLiteral("a"), 4); // forgets b, now the oldest
  EXPECT_EQ(cache.find(QStringLiteral("b")), nullptr);
  EXPECT_EQ(*cache.find(QStringLiteral("c")), 3);
  EXPECT_EQ(*cache.find(QStringLiteral("a")), 4);
  cache.clear();
  EXPECT_EQ(cache.find(QStringLiteral("c")), nullptr);
  cache.insert(QStringLiteral("d"), 5); // the order was cleared with the values
  cache.insert(QStringLiteral("e"), 6);
  EXPECT_EQ(cache.size(), 2);
}

TEST(StringQt, UnicodeCrossesBothWaysWhole)
{
  const String text = "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x92\xB6"; // a 2-, 3- and 4-byte sequence
  EXPECT_EQ(toQString(text), QString::fromUtf8("Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x92\xB6"));
  // Seven characters take one unit each and the last takes two, which makes 9; the same text is 15
  // bytes in UTF-8.
  EXPECT_EQ(toQString(text).size(), 9); // the last is a surrogate pair
  EXPECT_EQ(toUtf8String(toQString(text)), text);
  const String withNul("a\0b", 3); // the length counts, not a terminator
  EXPECT_EQ(toQString(withNul).size(), 3);
  EXPECT_EQ(toUtf8String(toQString(withNul)), withNul);
}

TEST(Colors, NamesBothWays)
{
  EXPECT_EQ(ColorToString(clSilver), "clSilver");
  EXPECT_EQ(ColorToString(clWindowText), "clWindowText");
  EXPECT_EQ(ColorToString(clLtGray), "clSilver"); // an alias never wins
  // A colour without a name is written as a dollar sign and eight hex digits. The same value is
  // 8844795 in decimal, which is read back below.
  EXPECT_EQ(ColorToString(0x86F5FB), "$0086F5FB");
  // Names are matched without regard to case, and aliases are accepted on reading although they
  // are not written.
  EXPECT_EQ(StringToColor("clnavy"), clNavy);
  EXPECT_EQ(StringToColor("clDkGray"), clGray);
  EXPECT_EQ(StringToColor("$80000005"), clWindow);
  EXPECT_EQ(StringToColor("8844795"), 8844795);
  EXPECT_THROW(StringToColor("clPlaid"), EConvertError);
}

TEST(Colors, QtBridgeMapsRgbAndSystemColours)
{
  // The lowest byte is red and the third is blue: 0xFB is 251, 0xF5 is 245 and 0x86 is 134.
  EXPECT_EQ(toQColor(0x0086F5FB), QColor(251, 245, 134));
  const QPalette P = QGuiApplication::palette();
  EXPECT_EQ(toQColor(clWindow), P.color(QPalette::Base));
  EXPECT_EQ(toQColor(clWindowText), P.color(QPalette::Text));
  EXPECT_EQ(toQColor(clBtnFace), P.color(QPalette::Button));
  EXPECT_EQ(toQColor(clNone).alpha(), 0);
}

TEST(Fonts, DefaultsAndPointSize)
{
  TFont F;
  // Height is negative for a character height in pixels, and Size is that height times 72 / 96 in
  // points: 11 pixels give 8.25, rounded to 8, and 12 points give 16 pixels.
  EXPECT_EQ(F.Name(), "MS Sans Serif");
  EXPECT_EQ(F.Height(), -11);
  EXPECT_EQ(F.Size(), 8);
  EXPECT_EQ(F.Color(), clWindowText);
  EXPECT_EQ(F.Charset(), DEFAULT_CHARSET);
  EXPECT_TRUE(F.Style().Empty());
  F.SetSize(12);
  EXPECT_EQ(F.Height(), -16);
  F.SetHeight(-13);
  EXPECT_EQ(F.Size(), 10); // 9.75 rounds up
  QFont Q = toQFont(F);
  EXPECT_EQ(Q.pixelSize(), 13);
}

TEST(Fonts, AssignCopiesAndNotifies)
{
  TFont Source, Target;
  Source.SetName("Tahoma");
  Source.SetHeight(-16);
  Source.SetColor(clWhite);
  Source.SetStyle({fsBold});
  Source.SetCharset(ANSI_CHARSET);
  int Changes = 0;
  Target.OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &Target);
    ++Changes;
  };
  Target.Assign(&Source);
  EXPECT_TRUE(Target.Equals(Source));
  // Five properties differ, yet Assign notifies once for all of them together.
  EXPECT_EQ(Changes, 1);
  Target.SetHeight(-16); // unchanged value: no notification
  EXPECT_EQ(Changes, 1);
  Target.SetColor(clRed);
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(Source.Color(), clWhite);
}

TEST(Bitmaps, LoadKeepsTheFileByteForByte)
{
  std::vector<uint8_t> File = MakeBitmapFile(5, 3);
  TBitmap B;
  EXPECT_TRUE(B.Empty());
  B.LoadFromBytes(File);
  EXPECT_FALSE(B.Empty());
  EXPECT_EQ(B.Width(), 5);
  EXPECT_EQ(B.Height(), 3);
  EXPECT_EQ(B.SaveToBytes(), File);
  // Bottom row first in the file: pixel (x=2, row from bottom 0) has red 0, green 2.
  EXPECT_EQ(bitmapImage(B).pixelColor(2, 2), QColor(0, 2, 0x80));

  std::vector<uint8_t> Data = B.Data();
  // Data is the file behind a four-byte length, low byte first. The next check joins just two of
  // those bytes, which is enough for a file this small.
  ASSERT_EQ(Data.size(), File.size() + 4);
  EXPECT_EQ(Data[0] | (Data[1] << 8), static_cast<int>(File.size()));
  TBitmap C;
  C.SetData(Data);
  EXPECT_EQ(C.SaveToBytes(), File);

  TMemoryStream S;
  C.SaveToStream(S);
  // Writing leaves the position at the end, so without this the load would find nothing to read.
  S.SetPosition(0);
  TBitmap D;
  D.LoadFromStream(S);
  EXPECT_EQ(D.Width(), 5);
}

TEST(Bitmaps, AssignCopiesAndNilEmpties)
{
  TBitmap A, B;
  A.LoadFromBytes(MakeBitmapFile(4, 4, 0x10));
  B.Assign(&A);
  EXPECT_EQ(B.SaveToBytes(), A.SaveToBytes());
  A.LoadFromBytes(MakeBitmapFile(2, 2, 0x20));
  EXPECT_EQ(B.Width(), 4); // independent of its source
  B.Assign(nullptr);
  EXPECT_TRUE(B.Empty());
  // An empty bitmap still gives its four length bytes, with no file after them.
  EXPECT_TRUE(B.Data().size() == 4);
  B.SetSize(3, 2);
  // SetSize on an empty bitmap makes a new picture, and it starts out white.
  EXPECT_EQ(bitmapImage(B).pixelColor(0, 0), QColor(Qt::white));
  TBitmap E;
  E.SetData(B.Data()); // a picture made in memory writes a file that reads back
  EXPECT_EQ(E.Width(), 3);
}

// A bitmap file with seeded random pixels and colour table. CoreHeader
// picks the 12-byte header (3-byte table entries); a negative Height stores
// the rows top-down.
std::vector<uint8_t> RandomBitmapFile(int Width, int Height, unsigned Bits, bool CoreHeader, uint32_t Seed)
{
  const uint32_t InfoSize = CoreHeader ? 12 : 40, EntrySize = CoreHeader ? 3 : 4;
  // Up to 8 bits a pixel is an index into a colour table with one entry for each possible value;
  // 24-bit pixels hold their colour themselves and have no table.
  const uint32_t Colors = Bits <= 8 ? (1u << Bits) : 0;
  const int Rows = Height < 0 ? -Height : Height;
  // Rows are padded to whole groups of 32 bits: 13 pixels of 1 bit take 4 bytes, and 9 pixels of 4
  // bits are 36 bits and take 8.
  const uint32_t RowSize = ((uint32_t(Width) * Bits + 31) / 32) * 4;
  // The pixels follow the 14-byte file header, the information header and the table. With the core
  // header and 4 bits that is 14 + 12 + 16 * 3 = 74.
  const uint32_t OffBits = 14 + InfoSize + Colors * EntrySize;
  std::vector<uint8_t> F(OffBits + RowSize * uint32_t(Rows), 0);
  auto Put16 = [&](size_t At, uint32_t V) { F[At] = uint8_t(V); F[At + 1] = uint8_t(V >> 8); };
  auto Put32 = [&](size_t At, uint32_t V) { Put16(At, V & 0xFFFF); Put16(At + 2, V >> 16); };
  F[0] = 'B';
  F[1] = 'M';
  Put32(2, static_cast<uint32_t>(F.size()));
  Put32(10, OffBits);
  Put32(14, InfoSize);
  if (CoreHeader) {
    // The core header has only 16 bits for each dimension, so the cases that use it keep to small
    // positive sizes.
    Put16(18, uint32_t(Width));
    Put16(20, uint32_t(Height));
    Put16(22, 1);
    Put16(24, Bits);
  } else {
    Put32(18, uint32_t(Width));
    // The cast keeps the bit pattern of a negative height, which is how the file marks rows stored
    // from the top down.
    Put32(22, uint32_t(Height));
    Put16(26, 1);
    Put16(28, Bits);
  }
  uint32_t State = Seed;
  // The state wraps round as an unsigned number, which is well defined, so a seed gives the same
  // bytes on every platform and a failing case can be repeated.
  auto Next = [&] { return uint8_t((State = State * 1103515245u + 12345u) >> 16); };
  for (size_t I = 14 + InfoSize; I < F.size(); ++I) F[I] = Next(); // table and pixels, padding too
  return F;
}

TEST(Bitmaps, DecodedAsQtDecodesThem)
{
  struct TCase {
    int Width, Height;
    unsigned Bits;
    bool CoreHeader;
  };
  const TCase Cases[] = {
      {13, 5, 1, false}, {9, 4, 4, false},   {32, 16, 4, false}, {7, 3, 8, false},  {5, 6, 24, false},
      {11, -4, 4, false}, {6, -3, 24, false}, {17, 2, 1, true},  {10, 3, 4, true},  {3, 9, 8, true},
      {4, 4, 24, true},   {1, 1, 1, false},
  };
  uint32_t Seed = 1;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Width << "x" << C.Height << ", " << C.Bits << " bits"
                                    << (C.CoreHeader ? ", core header" : ""));
    const std::vector<uint8_t> File = RandomBitmapFile(C.Width, C.Height, C.Bits, C.CoreHeader, Seed++);
    TBitmap B;
    B.LoadFromBytes(File);
    const QImage Qt = QImage::fromData(QByteArray(reinterpret_cast<const char*>(File.data()), qsizetype(File.size())), "BMP");
    ASSERT_FALSE(Qt.isNull());
    const QImage& Ours = bitmapImage(B);
    ASSERT_EQ(Ours.size(), Qt.size());
    // Differences are counted and checked once, so a wrong decoder gives one failure for each case
    // and not one for each pixel. pixel() gives a colour value whatever the image format, so the
    // two formats need not match.
    int Differences = 0;
    for (int Y = 0; Y < Qt.height(); ++Y)
      for (int X = 0; X < Qt.width(); ++X)
        if (Ours.pixel(X, Y) != Qt.pixel(X, Y)) ++Differences;
    EXPECT_EQ(Differences, 0);
  }
}

// Pictures decode when first drawn; what is drawn must still be the file
// loaded last, and a copy must not depend on its source.
TEST(Bitmaps, DrawnPictureIsTheLastLoadedAndCopiesStandAlone)
{
  const std::vector<uint8_t> First = RandomBitmapFile(6, 4, 24, false, 7), Second = RandomBitmapFile(3, 5, 8, false, 8);
  // Images in different formats do not compare equal even with the same colours, so both sides are
  // converted to RGB32 first.
  auto AsQtReadsIt = [](const std::vector<uint8_t>& F) {
    return QImage::fromData(QByteArray(reinterpret_cast<const char*>(F.data()), qsizetype(F.size())), "BMP")
        .convertToFormat(QImage::Format_RGB32);
  };
  TBitmap A;
  A.LoadFromBytes(First);
  EXPECT_EQ(A.Width(), 6);
  // This draws the first picture before the second is loaded, so a decoded image kept too long
  // would show up in the checks below.
  EXPECT_EQ(bitmapImage(A).convertToFormat(QImage::Format_RGB32), AsQtReadsIt(First));
  A.LoadFromBytes(Second);
  EXPECT_EQ(A.Height(), 5);
  EXPECT_EQ(bitmapImage(A).convertToFormat(QImage::Format_RGB32), AsQtReadsIt(Second));

  A.LoadFromBytes(First);
  TBitmap Copy;
  Copy.Assign(&A); // before either was drawn
  A.SetSize(2, 2);
  EXPECT_EQ(Copy.SaveToBytes(), First);
  EXPECT_EQ(bitmapImage(Copy).convertToFormat(QImage::Format_RGB32), AsQtReadsIt(First));
  EXPECT_EQ(bitmapImage(A).size(), QSize(2, 2));
}

// A picture stored twice (the same glyph on several boxes) is decoded once;
// changing one bitmap afterwards leaves the other as it was.
TEST(Bitmaps, OnePictureStoredTwiceIsDecodedOnce)
{
  const std::vector<uint8_t> File = RandomBitmapFile(6, 4, 24, false, 9);
  TBitmap A, B, Other;
  A.LoadFromBytes(File);
  B.LoadFromBytes(File);
  // Same size and depth but another seed, so a match made on the dimensions alone would be
  // noticed.
  Other.LoadFromBytes(RandomBitmapFile(6, 4, 24, false, 10));
  // Equal cache keys mean that both bitmaps hand out the same shared image data, not just equal
  // pixels.
  EXPECT_EQ(bitmapImage(A).cacheKey(), bitmapImage(B).cacheKey());
  EXPECT_NE(bitmapImage(A).cacheKey(), bitmapImage(Other).cacheKey());
  EXPECT_NE(bitmapImage(A), bitmapImage(Other));
  // copy() makes a deep copy. A plain assignment would share its pixels with B and might change
  // along with them, which would hide the damage looked for below.
  const QImage Before = bitmapImage(B).copy();
  A.SetSize(2, 2);
  EXPECT_EQ(bitmapImage(A).size(), QSize(2, 2));
  EXPECT_EQ(bitmapImage(B), Before);
  EXPECT_EQ(B.SaveToBytes(), File);
}

struct TBadBitmap {
  const char* Name;
  std::function<void(std::vector<uint8_t>&)> Spoil;
  const char* Expected;
};

// Writes V low byte first, as bitmap files store their numbers. F must already reach to At + 3, as
// nothing is appended.
void Put32(std::vector<uint8_t>& F, size_t At, uint32_t V)
{
  for (int I = 0; I < 4; ++I) F[At + I] = uint8_t(V >> (8 * I));
}

TEST(Bitmaps, HeaderThatLiesIsRefusedAndChangesNothing)
{
  // Each case spoils one thing in a valid file. The patched offsets are 2 for the file size, 10
  // for the start of the pixels, 14 for the information header size, 18 and 22 for width and
  // height, 28 for the depth and 30 for the compression. With 40 rows of 12 bytes the pixels need
  // 480, while 90 - 54 leaves 36.
  const std::vector<TBadBitmap> Cases = {
      {"file size too big", [](auto& F) { Put32(F, 2, 100000); }, "file size of 100000 bytes, the data has 90"},
      {"truncated", [](auto& F) { F.resize(60); }, "file size of 90 bytes, the data has 60"},
      {"huge width", [](auto& F) { Put32(F, 18, 0x7FFFFFFF); }, "unsupported picture size"},
      {"rows beyond data", [](auto& F) { Put32(F, 22, 40); }, "the pixels need 480 bytes, the file has 36"},
      {"zero height", [](auto& F) { Put32(F, 22, 0); }, "unsupported picture size"},
      {"offset past end", [](auto& F) { Put32(F, 10, 5000); }, "pixel data offset 5000"},
      {"bad depth", [](auto& F) { F[28] = 7; }, "unsupported colour depth 7"},
      {"not BM", [](auto& F) { F[0] = 'X'; }, "does not start with \"BM\""},
      {"header size", [](auto& F) { Put32(F, 14, 1000); }, "information header size 1000"},
      {"compression", [](auto& F) { Put32(F, 30, 9); }, "unsupported compression 9"},
      {"tiny", [](auto& F) { F.resize(10); }, "only 10 bytes"},
  };
  for (const auto& C : Cases) {
    std::vector<uint8_t> File = MakeBitmapFile(3, 3); // 54 + 3 rows of 12 bytes = 90
    C.Spoil(File);
    TBitmap B;
    // B holds a good picture first, so that its width of 2 after the refusal shows the failed load
    // left it alone.
    B.LoadFromBytes(MakeBitmapFile(2, 2));
    try {
      B.LoadFromBytes(File);
      ADD_FAILURE() << C.Name << ": accepted";
    } catch (const EInvalidGraphic& E) {
      EXPECT_NE(E.Message().find(C.Expected), String::npos) << C.Name << ": " << E.Message();
    }
    EXPECT_EQ(B.Width(), 2) << C.Name;
  }
  TBitmap B;
  // B is empty here, so Data is the length field alone.
  std::vector<uint8_t> Data = B.Data();
  Data[0] = 9; // length says 9, nothing follows
  EXPECT_THROW(B.SetData(Data), EInvalidGraphic);
}

} // namespace
