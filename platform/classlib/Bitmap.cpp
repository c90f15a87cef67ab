// TBitmap: a complete bitmap file, checked against its own header before it
// is decoded, and kept byte for byte for writing back.

#include <QBuffer>
#include <QByteArray>

#include "classlib/Graphics.h"
#include "classlib/Streams.h"
#include "classlib/TypInfo.h"
#include "classlib/qt/GraphicsQt.h"

namespace {

uint32_t Le32(const uint8_t* P) { return P[0] | (P[1] << 8) | (P[2] << 16) | (uint32_t(P[3]) << 24); }
uint16_t Le16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }

[[noreturn]] void Invalid(const String& Why) { throw EInvalidGraphic("Bitmap image is not valid: " + Why); }

String Num(uint64_t V) { return std::to_string(V); }

// What the headers say, once checked against the file.
struct TBitmapHeader {
  uint64_t OffBits, InfoSize;
  int64_t Width, Height;
  bool TopDown;
  unsigned Bits;
  uint32_t Compression;
  uint64_t Colors, EntrySize;
};

// Qt's reader trusts little; we trust less, so that a header that lies about
// its sizes gets a message saying which size is wrong.
TBitmapHeader CheckBitmapFile(const std::vector<uint8_t>& F)
{
  const uint64_t Size = F.size();
  if (Size < 18) Invalid("the file has only " + Num(Size) + " bytes");
  if (F[0] != 'B' || F[1] != 'M') Invalid("the file does not start with \"BM\"");
  uint64_t FileSize = Le32(&F[2]);
  if (FileSize != Size) Invalid("the header gives a file size of " + Num(FileSize) + " bytes, the data has " + Num(Size));
  uint64_t OffBits = Le32(&F[10]);
  uint64_t InfoSize = Le32(&F[14]);
  if (InfoSize != 12 && InfoSize != 40 && InfoSize != 52 && InfoSize != 56 && InfoSize != 108 && InfoSize != 124)
    Invalid("unknown information header size " + Num(InfoSize));
  if (14 + InfoSize > Size) Invalid("the information header runs past the end of the file");
  int64_t Width, Height;
  unsigned Planes, Bits;
  uint32_t Compression = 0, ClrUsed = 0, SizeImage = 0;
  if (InfoSize == 12) {
    Width = Le16(&F[18]);
    Height = Le16(&F[20]);
    Planes = Le16(&F[22]);
    Bits = Le16(&F[24]);
  } else {
    Width = static_cast<int32_t>(Le32(&F[18]));
    Height = static_cast<int32_t>(Le32(&F[22]));
    Planes = Le16(&F[26]);
    Bits = Le16(&F[28]);
    Compression = Le32(&F[30]);
    SizeImage = Le32(&F[34]);
    ClrUsed = Le32(&F[46]);
  }
  const bool TopDown = Height < 0;
  if (Height < 0) Height = -Height;
  if (Width <= 0 || Height <= 0 || Width > 32768 || Height > 32768 || Width * Height > (int64_t(1) << 24))
    Invalid("unsupported picture size " + Num(uint64_t(Width)) + " x " + Num(uint64_t(Height)));
  if (Planes != 1) Invalid("the header gives " + Num(Planes) + " planes");
  if (Bits != 1 && Bits != 4 && Bits != 8 && Bits != 16 && Bits != 24 && Bits != 32)
    Invalid("unsupported colour depth " + Num(Bits));
  uint64_t EntrySize = InfoSize == 12 ? 3 : 4;
  uint64_t Colors = 0;
  if (Bits <= 8) {
    Colors = ClrUsed ? ClrUsed : (1u << Bits);
    if (Colors > (1u << Bits)) Invalid("the header gives " + Num(Colors) + " colours for " + Num(Bits) + " bits per pixel");
  }
  uint64_t MasksSize = (Compression == 3 && InfoSize == 40) ? 12 : 0;
  if (OffBits > Size || OffBits < 14 + InfoSize + MasksSize + Colors * EntrySize)
    Invalid("the pixel data offset " + Num(OffBits) + " does not fit the headers and the file");
  uint64_t Available = Size - OffBits;
  if (Compression == 0 || Compression == 3) {
    if (Compression == 3 && Bits != 16 && Bits != 32) Invalid("bit fields need 16 or 32 bits per pixel");
    uint64_t RowSize = ((uint64_t(Width) * Bits + 31) / 32) * 4;
    uint64_t Needed = RowSize * uint64_t(Height);
    if (Needed > Available)
      Invalid("the pixels need " + Num(Needed) + " bytes, the file has " + Num(Available));
  } else if ((Compression == 1 && Bits == 8) || (Compression == 2 && Bits == 4)) {
    if (SizeImage > Available) Invalid("the compressed pixels need " + Num(SizeImage) + " bytes, the file has " + Num(Available));
  } else {
    Invalid("unsupported compression " + Num(Compression));
  }
  return {OffBits, InfoSize, Width, Height, TopDown, Bits, Compression, Colors, EntrySize};
}

// The usual files, uncompressed with a colour table or 24-bit pixels, are
// decoded here: for the small pictures buttons carry, going through Qt's
// reader (a buffer device, a format plug-in, line-by-line reads) costs ten
// times the decoding. A null image sends the file to Qt's reader. The
// checked header guarantees every row and colour read here is in the file.
QImage DecodeUncompressed(const std::vector<uint8_t>& F, const TBitmapHeader& H)
{
  if (H.Compression != 0 || (H.InfoSize != 12 && H.InfoSize != 40)) return {};
  if (H.Bits != 1 && H.Bits != 4 && H.Bits != 8 && H.Bits != 24) return {};
  const int Width = static_cast<int>(H.Width), Height = static_cast<int>(H.Height);
  QImage Image(Width, Height, QImage::Format_RGB32);
  if (Image.isNull()) return {};
  QRgb Table[256] = {}; // indices past the file's table show black
  for (uint64_t I = 0; I < H.Colors; ++I) {
    const uint8_t* Entry = &F[14 + H.InfoSize + I * H.EntrySize];
    Table[I] = qRgb(Entry[2], Entry[1], Entry[0]);
  }
  const uint64_t RowSize = ((uint64_t(Width) * H.Bits + 31) / 32) * 4;
  for (int Y = 0; Y < Height; ++Y) {
    const uint8_t* Row = &F[H.OffBits + uint64_t(Y) * RowSize];
    auto* Out = reinterpret_cast<QRgb*>(Image.scanLine(H.TopDown ? Y : Height - 1 - Y));
    switch (H.Bits) {
    case 1:
      for (int X = 0; X < Width; ++X) Out[X] = Table[(Row[X >> 3] >> (7 - (X & 7))) & 1];
      break;
    case 4: {
      int X = 0;
      for (; X + 1 < Width; X += 2) {
        const uint8_t Pair = Row[X >> 1];
        Out[X] = Table[Pair >> 4];
        Out[X + 1] = Table[Pair & 0xF];
      }
      if (X < Width) Out[X] = Table[Row[X >> 1] >> 4];
      break;
    }
    case 8:
      for (int X = 0; X < Width; ++X) Out[X] = Table[Row[X]];
      break;
    default:
      for (int X = 0; X < Width; ++X) Out[X] = qRgb(Row[3 * X + 2], Row[3 * X + 1], Row[3 * X]);
      break;
    }
  }
  return Image;
}

} // namespace

QUIDLET_PUBLISHED(TBitmap, B)
{
  B.Binary("Data", &TBitmap::Data, &TBitmap::SetData).Stored([](const TBitmap* Bmp) { return !Bmp->Empty(); });
}

TBitmap::TBitmap() : FImpl(std::make_unique<TImpl>()) {}
TBitmap::~TBitmap() = default;

bool TBitmap::Empty() const { return FImpl->Image.isNull(); }
int TBitmap::Width() const { return FImpl->Image.width(); }
int TBitmap::Height() const { return FImpl->Image.height(); }

void TBitmap::SetSize(int AWidth, int AHeight)
{
  FImpl->File.clear();
  if (AWidth <= 0 || AHeight <= 0) {
    FImpl->Image = QImage();
  } else {
    FImpl->Image = QImage(AWidth, AHeight, QImage::Format_RGB32);
    FImpl->Image.fill(Qt::white);
  }
  Changed();
}

void TBitmap::LoadFromBytes(const std::vector<uint8_t>& FileBytes)
{
  const TBitmapHeader Header = CheckBitmapFile(FileBytes);
  QImage Image = DecodeUncompressed(FileBytes, Header);
  if (Image.isNull()) {
    Image = QImage::fromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(FileBytes.data()), static_cast<qsizetype>(FileBytes.size())),
        "BMP");
    if (Image.isNull()) Invalid("Qt's reader could not decode it");
    Image.detach();
  }
  FImpl->Image = std::move(Image);
  FImpl->File = FileBytes;
  Changed();
}

std::vector<uint8_t> TBitmap::SaveToBytes() const
{
  if (!FImpl->File.empty() || FImpl->Image.isNull()) return FImpl->File;
  QByteArray Out;
  QBuffer Buffer(&Out);
  Buffer.open(QIODevice::WriteOnly);
  FImpl->Image.save(&Buffer, "BMP");
  return std::vector<uint8_t>(Out.begin(), Out.end());
}

void TBitmap::LoadFromStream(TStream& Stream) { LoadFromBytes(Stream.ReadRest()); }

void TBitmap::SaveToStream(TStream& Stream) const
{
  std::vector<uint8_t> Bytes = SaveToBytes();
  Stream.WriteBuffer(Bytes.data(), Bytes.size());
}

std::vector<uint8_t> TBitmap::Data() const
{
  std::vector<uint8_t> File = SaveToBytes();
  uint32_t N = static_cast<uint32_t>(File.size());
  std::vector<uint8_t> Out(File.size() + 4);
  Out[0] = uint8_t(N);
  Out[1] = uint8_t(N >> 8);
  Out[2] = uint8_t(N >> 16);
  Out[3] = uint8_t(N >> 24);
  std::copy(File.begin(), File.end(), Out.begin() + 4);
  return Out;
}

void TBitmap::SetData(const std::vector<uint8_t>& Value)
{
  if (Value.size() < 4) Invalid("the data has no length");
  uint64_t N = Le32(Value.data());
  if (N != Value.size() - 4)
    Invalid("the data gives a length of " + Num(N) + " bytes, but holds " + Num(Value.size() - 4));
  if (N == 0) {
    Assign(nullptr);
    return;
  }
  LoadFromBytes(std::vector<uint8_t>(Value.begin() + 4, Value.end()));
}

void TBitmap::Assign(const TPersistent* Source)
{
  if (!Source) {
    FImpl->File.clear();
    FImpl->Image = QImage();
    Changed();
    return;
  }
  if (auto* B = dynamic_cast<const TBitmap*>(Source)) {
    if (B == this) return;
    FImpl->File = B->FImpl->File;
    FImpl->Image = B->FImpl->Image;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}
