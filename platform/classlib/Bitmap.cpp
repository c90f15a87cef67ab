// SPDX-License-Identifier: MIT
// TBitmap: a complete bitmap file, checked against its own header before it
// is decoded, and kept byte for byte for writing back.

#include <quidlet/classlib/BitmapFile.h>
#include <quidlet/classlib/Graphics.h>
#include <quidlet/classlib/Streams.h>
#include <quidlet/classlib/TypInfo.h>
#include <quidlet/classlib/WidgetSet.h>

#include <optional>

namespace quidlet {

namespace {

// Checks a bitmap file held in memory, hands its pixels to the widget set for decoding and gives
// the same bytes back on saving. Stream and property data both end up in LoadFromBytes, which
// validates the header first, then either decodes at once or, for a plain file, keeps the header
// and leaves decoding to the first request for the image. File bytes, decoded image and pending
// header form one state: loading, resizing and assigning set the three together and then call
// Changed.
uint32_t Le32(const uint8_t* P) { return P[0] | (P[1] << 8) | (P[2] << 16) | (uint32_t(P[3]) << 24); }
uint16_t Le16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }

[[noreturn]] void Invalid(const String& Why) { throw EInvalidGraphic("Bitmap image is not valid: " + Why); }

String Num(uint64_t V) { return std::to_string(V); }

} // namespace

// Toolkits' readers trust little; we trust less, so that a header that lies
// about its sizes gets a message saying which size is wrong.
TBitmapHeader CheckBitmapFile(const std::vector<uint8_t>& F)
{
  const uint64_t Size = F.size();
  // Eighteen bytes are the 14-byte file header plus the four-byte size of the information header,
  // which is as far as the reads before the next size check go.
  if (Size < 18) Invalid("the file has only " + Num(Size) + " bytes");
  if (F[0] != 'B' || F[1] != 'M') Invalid("the file does not start with \"BM\"");
  uint64_t FileSize = Le32(&F[2]);
  if (FileSize != Size) Invalid("the header gives a file size of " + Num(FileSize) + " bytes, the data has " + Num(Size));
  uint64_t OffBits = Le32(&F[10]);
  uint64_t InfoSize = Le32(&F[14]);
  if (InfoSize != 12 && InfoSize != 40 && InfoSize != 52 && InfoSize != 56 && InfoSize != 108 && InfoSize != 124)
    Invalid("unknown information header size " + Num(InfoSize));
  // From here the field reads need no further bounds checks: a 12-byte header ends at offset 26
  // and the reads stop at byte 25, a 40-byte one ends at 54 and they stop at byte 49.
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
    // Width and height are signed in the longer headers, so the 32-bit value is reinterpreted as
    // signed before it is widened.
    Width = static_cast<int32_t>(Le32(&F[18]));
    Height = static_cast<int32_t>(Le32(&F[22]));
    Planes = Le16(&F[26]);
    Bits = Le16(&F[28]);
    Compression = Le32(&F[30]);
    SizeImage = Le32(&F[34]);
    ClrUsed = Le32(&F[46]);
  }
  const bool TopDown = Height < 0;
  // The sign only tells the row order. Negating in 64 bits keeps even the lowest 32-bit value from
  // overflowing; the limits below then reject it.
  if (Height < 0) Height = -Height;
  // Both sides are limited before the product is tested, so the multiplication cannot overflow.
  // The area limit is 16777216 pixels: 4096 x 4096 passes, 4097 x 4096 does not.
  if (Width <= 0 || Height <= 0 || Width > 32768 || Height > 32768 || Width * Height > (int64_t(1) << 24))
    Invalid("unsupported picture size " + Num(uint64_t(Width)) + " x " + Num(uint64_t(Height)));
  if (Planes != 1) Invalid("the header gives " + Num(Planes) + " planes");
  if (Bits != 1 && Bits != 4 && Bits != 8 && Bits != 16 && Bits != 24 && Bits != 32)
    Invalid("unsupported colour depth " + Num(Bits));
  uint64_t EntrySize = InfoSize == 12 ? 3 : 4;
  uint64_t Colors = 0;
  if (Bits <= 8) {
    // A count of zero stands for the full palette, so 8 bits give 256 colours. Above 8 bits Colors
    // stays 0 and ClrUsed is ignored.
    Colors = ClrUsed ? ClrUsed : (1u << Bits);
    if (Colors > (1u << Bits)) Invalid("the header gives " + Num(Colors) + " colours for " + Num(Bits) + " bits per pixel");
  }
  // With bit fields, a 40-byte header is followed by three 32-bit colour masks; the longer headers
  // hold the masks within their own size.
  uint64_t MasksSize = (Compression == 3 && InfoSize == 40) ? 12 : 0;
  // Pixels may not start inside the headers, masks or palette. For a 40-byte header with 256
  // colours the lowest offset is 14 + 40 + 256 * 4 = 1078.
  if (OffBits > Size || OffBits < 14 + InfoSize + MasksSize + Colors * EntrySize)
    Invalid("the pixel data offset " + Num(OffBits) + " does not fit the headers and the file");
  uint64_t Available = Size - OffBits;
  if (Compression == 0 || Compression == 3) {
    if (Compression == 3 && Bits != 16 && Bits != 32) Invalid("bit fields need 16 or 32 bits per pixel");
    // Rows are padded to a multiple of four bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) /
    // 32 = 8 words, so 32 bytes.
    uint64_t RowSize = ((uint64_t(Width) * Bits + 31) / 32) * 4;
    uint64_t Needed = RowSize * uint64_t(Height);
    if (Needed > Available)
      Invalid("the pixels need " + Num(Needed) + " bytes, the file has " + Num(Available));
  } else if ((Compression == 1 && Bits == 8) || (Compression == 2 && Bits == 4)) {
    // The length of run-length data does not follow from the picture size, so the header's own
    // figure is compared instead.
    if (SizeImage > Available) Invalid("the compressed pixels need " + Num(SizeImage) + " bytes, the file has " + Num(Available));
  } else {
    Invalid("unsupported compression " + Num(Compression));
  }
  return {OffBits, InfoSize, Width, Height, TopDown, Bits, Compression, Colors, EntrySize};
}

QUIDLET_PUBLISHED(TBitmap, B)
{
  B.Binary("Data", &TBitmap::Data, &TBitmap::SetData).Stored([](const TBitmap* Bmp) { return !Bmp->Empty(); });
}

// Undecoded and Image are not set together. While Undecoded holds a header, File holds the bytes
// it describes; a picture made by SetSize has an Image and no File.
struct TBitmap::TImpl {
  std::vector<uint8_t> File;              // the bitmap file as loaded, or empty
  std::unique_ptr<TWSImage> Image;        // nullptr: empty, or not decoded yet
  std::optional<TBitmapHeader> Undecoded; // a plain file whose pixels wait for their first use

  // A plain file decodes when first drawn: a description carries pictures
  // (a keypad's button background) that a window may never show.
  const TWSImage* Decoded()
  {
    if (Undecoded) {
      // Copied out because reset destroys the stored header. Resetting before the decoder runs
      // means a failed attempt is not repeated on each later draw.
      const TBitmapHeader Header = *Undecoded;
      Undecoded.reset();
      // Only a failed allocation can stop a plain file now; the picture is
      // then empty, as one too big to make would be.
      Image = WidgetSet().DecodeBitmap(File, Header);
    }
    return Image.get();
  }
};

TBitmap::TBitmap() : FImpl(std::make_unique<TImpl>()) {}
TBitmap::~TBitmap() = default;

// A picture still waiting to be decoded counts as present, so asking does not trigger the
// decoding.
bool TBitmap::Empty() const { return !FImpl->Image && !FImpl->Undecoded; }
int TBitmap::Width() const
{
  // The checked header already knows the size, and its limit of 32768 fits an int.
  if (FImpl->Undecoded) return static_cast<int>(FImpl->Undecoded->Width);
  return FImpl->Image ? FImpl->Image->Width() : 0;
}
int TBitmap::Height() const
{
  if (FImpl->Undecoded) return static_cast<int>(FImpl->Undecoded->Height);
  return FImpl->Image ? FImpl->Image->Height() : 0;
}
const TWSImage* TBitmap::Image() const { return FImpl->Decoded(); }

void TBitmap::SetSize(int AWidth, int AHeight)
{
  // The loaded bytes no longer describe the picture; with File empty, SaveToBytes asks the new
  // image for its bytes instead.
  FImpl->File.clear();
  FImpl->Undecoded.reset();
  if (AWidth <= 0 || AHeight <= 0)
    FImpl->Image.reset();
  else
    FImpl->Image = WidgetSet().CreateImage(AWidth, AHeight);
  Changed();
}

void TBitmap::LoadFromBytes(const std::vector<uint8_t>& FileBytes) { LoadFromBytes(std::vector<uint8_t>(FileBytes)); }

void TBitmap::LoadFromBytes(std::vector<uint8_t>&& FileBytes)
{
  // Throws before a member is touched, so a rejected file leaves the previous picture in place.
  const TBitmapHeader Header = CheckBitmapFile(FileBytes);
  if (IsPlainBitmap(Header)) {
    FImpl->Image.reset();
    FImpl->Undecoded = Header;
  } else {
    // Decoded into a local first, for the same reason: a failure must not cost the old picture.
    std::unique_ptr<TWSImage> Image = WidgetSet().DecodeBitmap(FileBytes, Header);
    if (!Image) Invalid("its pixels could not be decoded");
    FImpl->Image = std::move(Image);
    FImpl->Undecoded.reset();
  }
  // Moved last, because the header check and the decoder still read FileBytes.
  FImpl->File = std::move(FileBytes);
  Changed();
}

std::vector<uint8_t> TBitmap::SaveToBytes() const
{
  // The loaded file wins over re-encoding. With neither file nor image the result is an empty
  // vector.
  if (!FImpl->File.empty() || !FImpl->Image) return FImpl->File;
  return FImpl->Image->SaveToBytes();
}

void TBitmap::LoadFromStream(TStream& Stream) { LoadFromBytes(Stream.ReadRest()); }

void TBitmap::SaveToStream(TStream& Stream) const
{
  std::vector<uint8_t> Bytes = SaveToBytes();
  Stream.WriteBuffer(Bytes.data(), Bytes.size());
}

// Puts a four-byte little-endian length before the file: 70 bytes of bitmap start with 70, 0, 0,
// 0. An empty bitmap gives four zero bytes, which SetData turns back into an empty bitmap.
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
  // The length must match exactly; both missing and surplus bytes are refused.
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
    FImpl->Image.reset();
    FImpl->Undecoded.reset();
    Changed();
    return;
  }
  if (auto* B = dynamic_cast<const TBitmap*>(Source)) {
    if (B == this) return;
    // Decoded once and shared, not once in every copy.
    const TWSImage* Image = B->Image();
    // The bytes go along with the image, so the copy saves the same file as its source.
    FImpl->File = B->FImpl->File;
    FImpl->Image = Image ? Image->Copy() : nullptr;
    FImpl->Undecoded.reset();
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

} // namespace quidlet
