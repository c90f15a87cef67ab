// SPDX-License-Identifier: MIT
#pragma once
// Colours, fonts, pens, brushes and bitmaps: plain settings objects that the
// controls copy into their peers.

#include <quidlet/Export.h>
#include <cstdint>
#include <memory>
#include <vector>

#include <quidlet/classlib/Classes.h>

#include <quidlet/classlib/WinNamesBegin.h>
namespace quidlet {

class TStream;
class TWSImage;

// $00BBGGRR, or a system colour with the top byte $80.
using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = clSilver;
constexpr TColor clDkGray = clGray;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

QUIDLET_EXPORT bool ColorToIdent(TColor Color, String& Ident);
QUIDLET_EXPORT bool IdentToColor(const String& Ident, TColor& Color);
// The colour's name, or "$00BBGGRR".
QUIDLET_EXPORT String ColorToString(TColor Color);
// A colour name or a number ("$80000005", "255"); EConvertError otherwise.
QUIDLET_EXPORT TColor StringToColor(const String& S);
// The $00BBGGRR value a colour shows as (system colours through the palette).
QUIDLET_EXPORT TColor ColorToRGB(TColor Color);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
QUIDLET_ENUM_NAMES(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")

using TFontCharset = uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset OEM_CHARSET = 255;

class QUIDLET_EXPORT TGraphicsObject : public TPersistent {
  QUIDLET_OBJECT(TGraphicsObject, TPersistent)

public:
  TNotifyEvent OnChange;

protected:
  void Changed();
};

class QUIDLET_EXPORT TFont : public TGraphicsObject {
  QUIDLET_OBJECT(TFont, TGraphicsObject)

public:
  TFont();

  const String& Name() const { return FName; }
  void SetName(const String& Value);
  // Negative: the character height in pixels; positive: the cell height.
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  // Points, from Height at PixelsPerInch.
  int Size() const;
  void SetSize(int Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value);

  void Assign(const TPersistent* Source) override;
  bool Equals(const TFont& Other) const;

private:
  String FName = "MS Sans Serif";
  int FHeight = -11;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
  TFontCharset FCharset = DEFAULT_CHARSET;
  int FPixelsPerInch = 96;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
QUIDLET_ENUM_NAMES(TPenStyle, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear")

class QUIDLET_EXPORT TPen : public TGraphicsObject {
  QUIDLET_OBJECT(TPen, TGraphicsObject)

public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  void Assign(const TPersistent* Source) override;

private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
};

enum TBrushStyle { bsSolid, bsClear };
QUIDLET_ENUM_NAMES(TBrushStyle, "bsSolid", "bsClear")

class QUIDLET_EXPORT TBrush : public TGraphicsObject {
  QUIDLET_OBJECT(TBrush, TGraphicsObject)

public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);
  void Assign(const TPersistent* Source) override;

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

QUIDLET_DECLARE_EXCEPTION(EInvalidGraphic, Exception);

// A picture held as a complete bitmap file (kept byte for byte, so a loaded
// picture writes back unchanged) and its decoded image.
class QUIDLET_EXPORT TBitmap : public TGraphicsObject {
  QUIDLET_OBJECT(TBitmap, TGraphicsObject)

public:
  TBitmap();
  ~TBitmap() override;

  bool Empty() const;
  int Width() const;
  int Height() const;
  // A new blank (white) picture of that size; 0 x 0 empties it.
  void SetSize(int AWidth, int AHeight);

  // A complete bitmap file. Fails with EInvalidGraphic (and leaves the
  // picture as it was) when the header disagrees with the data or the image
  // does not decode.
  void LoadFromBytes(const std::vector<uint8_t>& FileBytes);
  void LoadFromBytes(std::vector<uint8_t>&& FileBytes);
  std::vector<uint8_t> SaveToBytes() const;
  void LoadFromStream(TStream& Stream); // the rest of the stream
  void SaveToStream(TStream& Stream) const;

  // The stored "Data" property: 32-bit little-endian byte count + the file.
  std::vector<uint8_t> Data() const;
  void SetData(const std::vector<uint8_t>& Value);

  // Copies a picture; nil empties this one.
  void Assign(const TPersistent* Source) override;

  // The decoded picture (the widget set's), or nullptr when empty. A plain
  // file (BitmapFile.h) is decoded here, on first use.
  const TWSImage* Image() const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

} // namespace quidlet
#include <quidlet/classlib/WinNamesEnd.h>

#include <quidlet/rtl/ShortNames.h>
