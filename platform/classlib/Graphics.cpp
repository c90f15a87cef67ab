// SPDX-License-Identifier: MIT
#include <quidlet/classlib/Graphics.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <quidlet/classlib/TypInfo.h>
#include <quidlet/classlib/WidgetSet.h>

namespace quidlet {

// Provides colours and the font, pen and brush objects. Colours travel as text through
// ColorToString and StringToColor, which try the name table before a number, and ColorToRGB
// resolves them for drawing. The graphics objects share one pattern: a setter ignores an unchanged
// value, stores a new one and calls Changed, which fires OnChange. Assign copies the fields
// directly and reports once for the whole copy.
const TIdentMap& ColorIdentMap()
{
  static const TIdentMap Map{
      {clBlack, "clBlack"},
      {clMaroon, "clMaroon"},
      {clGreen, "clGreen"},
      {clOlive, "clOlive"},
      {clNavy, "clNavy"},
      {clPurple, "clPurple"},
      {clTeal, "clTeal"},
      {clGray, "clGray"},
      {clSilver, "clSilver"},
      {clRed, "clRed"},
      {clLime, "clLime"},
      {clYellow, "clYellow"},
      {clBlue, "clBlue"},
      {clFuchsia, "clFuchsia"},
      {clAqua, "clAqua"},
      {clWhite, "clWhite"},
      {clNone, "clNone"},
      {clDefault, "clDefault"},
      {clScrollBar, "clScrollBar"},
      {clBackground, "clBackground"},
      {clActiveCaption, "clActiveCaption"},
      {clInactiveCaption, "clInactiveCaption"},
      {clMenu, "clMenu"},
      {clWindow, "clWindow"},
      {clWindowFrame, "clWindowFrame"},
      {clMenuText, "clMenuText"},
      {clWindowText, "clWindowText"},
      {clCaptionText, "clCaptionText"},
      {clActiveBorder, "clActiveBorder"},
      {clInactiveBorder, "clInactiveBorder"},
      {clAppWorkSpace, "clAppWorkSpace"},
      {clHighlight, "clHighlight"},
      {clHighlightText, "clHighlightText"},
      {clBtnFace, "clBtnFace"},
      {clBtnShadow, "clBtnShadow"},
      {clGrayText, "clGrayText"},
      {clBtnText, "clBtnText"},
      {clInactiveCaptionText, "clInactiveCaptionText"},
      {clBtnHighlight, "clBtnHighlight"},
      {cl3DDkShadow, "cl3DDkShadow"},
      {cl3DLight, "cl3DLight"},
      {clInfoText, "clInfoText"},
      {clInfoBk, "clInfoBk"},
      // Aliases last: names are looked up front to back, so values keep their first name.
      {clLtGray, "clLtGray"},
      {clDkGray, "clDkGray"},
  };
  return Map;
}

// Maps character set numbers to names for the font's Charset property; a number without an entry
// is handled as a plain integer.
const TIdentMap& CharsetIdentMap()
{
  static const TIdentMap Map{
      {0, "ANSI_CHARSET"},        {1, "DEFAULT_CHARSET"},   {2, "SYMBOL_CHARSET"},
      {77, "MAC_CHARSET"},        {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
      {130, "JOHAB_CHARSET"},     {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
      {161, "GREEK_CHARSET"},     {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
      {177, "HEBREW_CHARSET"},    {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
      {204, "RUSSIAN_CHARSET"},   {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
      {255, "OEM_CHARSET"},
  };
  return Map;
}

bool ColorToIdent(TColor Color, String& Ident) { return IntToIdent(Color, Ident, ColorIdentMap()); }
bool IdentToColor(const String& Ident, TColor& Color) { return IdentToInt(Ident, Color, ColorIdentMap()); }

// Falls back to eight hexadecimal digits, so the unnamed colour 0x123456 becomes "$00123456",
// which StringToColor reads back. Eight digits, the "$" and the terminator fit in Buf.
String ColorToString(TColor Color)
{
  String Name;
  if (ColorToIdent(Color, Name)) return Name;
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "$%.8X", static_cast<unsigned>(Color));
  return Buf;
}

// Accepts a colour name, a decimal number or "$" with hexadecimal digits; empty text, trailing
// characters and values outside the range throw EConvertError.
TColor StringToColor(const String& S)
{
  TColor C;
  if (IdentToColor(S, C)) return C;
  if (!S.empty()) {
    const char* Begin = S.c_str();
    int Base = 10;
    if (*Begin == '$') {
      ++Begin;
      Base = 16;
    }
    char* End = nullptr;
    long long V = std::strtoll(Begin, &End, Base);
    // The range spans signed and unsigned 32-bit values, because system colours have the top bit
    // set. "$80000005" parses as 2147483653 and becomes the negative colour with the same bits.
    // Too many digits make strtoll return its limit, which fails this test.
    if (End && *End == '\0' && End != Begin && V >= INT32_MIN && V <= UINT32_MAX)
      return static_cast<TColor>(static_cast<uint32_t>(V));
  }
  throw EConvertError(FormatMessage("'%s' is not a valid integer value", {S}));
}

TColor ColorToRGB(TColor Color)
{
  // Negative values are system colours, which the widget set looks up; for others only the low 24
  // bits count.
  if (Color < 0) return WidgetSet().SystemColorToRGB(Color);
  return Color & 0xFFFFFF;
}

// ---- TGraphicsObject ------------------------------------------------------

QUIDLET_PUBLISHED(TGraphicsObject, B) {}

void TGraphicsObject::Changed()
{
  if (OnChange) OnChange(this);
}

// ---- TFont ---------------------------------------------------------------

QUIDLET_PUBLISHED(TFont, B)
{
  B.IdentInteger("Charset", &TFont::Charset, &TFont::SetCharset, &CharsetIdentMap);
  B.Color("Color", &TFont::Color, &TFont::SetColor);
  B.Integer("Height", &TFont::Height, &TFont::SetHeight);
  B.String("Name", &TFont::Name, &TFont::SetName);
  // Size is readable from a stream but never written: Height says the same.
  B.Integer("Size", &TFont::Size, &TFont::SetSize).Stored(false);
  B.Set("Style", &TFont::Style, &TFont::SetStyle);
}

TFont::TFont() = default;

void TFont::SetName(const String& Value)
{
  if (Value.empty() || Value == FName) return;
  FName = Value;
  Changed();
}

void TFont::SetHeight(int Value)
{
  if (Value == FHeight) return;
  FHeight = Value;
  Changed();
}

// MulDiv: rounds halves away from zero.
static int MulDivRound(long long A, long long B, long long C)
{
  // Division by zero gives -1, as the Windows MulDiv does.
  if (C == 0) return -1;
  long long P = A * B;
  long long Q = P / C, R = P % C;
  // Division truncates toward zero, so a remainder of half the divisor or more moves the result
  // one step outward. For -10 * 72 / 96, -720 gives -7 with remainder -48, and twice 48 reaches
  // 96, so the result is -8.
  if (2 * std::llabs(R) >= std::llabs(C)) Q += ((P < 0) != (C < 0)) ? -1 : 1;
  return static_cast<int>(Q);
}

// Height is what is stored and points are derived, with opposite sign: Height -11 at 96 pixels per
// inch gives -8.25, rounded to -8, hence size 8.
int TFont::Size() const { return -MulDivRound(FHeight, 72, FPixelsPerInch); }

// Reverses Size: 8 points at 96 pixels per inch is 10.67, rounded to 11, so Height becomes -11.
void TFont::SetSize(int Value) { SetHeight(-MulDivRound(Value, FPixelsPerInch, 72)); }

void TFont::SetColor(TColor Value)
{
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TFont::SetStyle(TFontStyles Value)
{
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TFont::SetCharset(TFontCharset Value)
{
  if (Value == FCharset) return;
  FCharset = Value;
  Changed();
}

// Changes only the scale between Height and Size. Height stays and OnChange does not fire, so a
// font of Height -16 reads as 12 points at 96 and as 6 at 192. Zero and negative values are
// ignored, since Size divides by this field.
void TFont::SetPixelsPerInch(int Value)
{
  if (Value > 0) FPixelsPerInch = Value;
}

// The target keeps its own FPixelsPerInch. With equal resolutions Height is copied exactly;
// otherwise it goes through whole points, so Height -11 at 96 (8 points) becomes -21 at 192, not
// -22.
void TFont::Assign(const TPersistent* Source)
{
  if (auto* F = dynamic_cast<const TFont*>(Source)) {
    if (F == this) return;
    FName = F->FName;
    // A font from a screen of another resolution keeps its point size.
    FHeight = F->FPixelsPerInch == FPixelsPerInch ? F->FHeight : -MulDivRound(F->Size(), FPixelsPerInch, 72);
    FColor = F->FColor;
    FStyle = F->FStyle;
    FCharset = F->FCharset;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

// Compares Height but not the resolution, so equal fonts can still differ in Size.
bool TFont::Equals(const TFont& O) const
{
  return FName == O.FName && FHeight == O.FHeight && FColor == O.FColor && FStyle == O.FStyle &&
         FCharset == O.FCharset;
}

// ---- TPen, TBrush ----------------------------------------------------------

QUIDLET_PUBLISHED(TPen, B)
{
  // The writer leaves out pen and brush values equal to these defaults, so they have to match the
  // fields' initial values.
  B.Color("Color", &TPen::Color, &TPen::SetColor).Default(clBlack);
  B.Enum("Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
  B.Integer("Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

void TPen::SetColor(TColor Value)
{
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TPen::SetWidth(int Value)
{
  if (Value == FWidth) return;
  FWidth = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value)
{
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

// Reports a change even when all fields were equal; a source that is not a pen goes to the
// inherited Assign.
void TPen::Assign(const TPersistent* Source)
{
  if (auto* P = dynamic_cast<const TPen*>(Source)) {
    FColor = P->FColor;
    FWidth = P->FWidth;
    FStyle = P->FStyle;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

QUIDLET_PUBLISHED(TBrush, B)
{
  B.Color("Color", &TBrush::Color, &TBrush::SetColor).Default(clWhite);
  B.Enum("Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

void TBrush::SetColor(TColor Value)
{
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value)
{
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TBrush::Assign(const TPersistent* Source)
{
  if (auto* B = dynamic_cast<const TBrush*>(Source)) {
    FColor = B->FColor;
    FStyle = B->FStyle;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

} // namespace quidlet
