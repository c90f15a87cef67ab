// SPDX-License-Identifier: MIT
#include "classlib/qt/GraphicsQt.h"

#include "classlib/qt/BoundedCache.h"
#include "classlib/qt/ImageQt.h"
#include "classlib/qt/StringQt.h"

#include <QByteArray>
#include <QFontMetrics>
#include <QPalette>


namespace quidlet {

namespace {

QPalette AppPalette()
{
  // Without an application object Qt still gives its default palette.
  return QGuiApplication::palette();
}

QColor SystemColor(int Index, const QPalette& P)
{
  switch (Index) {
  case 0: return P.color(QPalette::Button);           // clScrollBar
  case 1: return P.color(QPalette::Window);           // clBackground
  case 2: return P.color(QPalette::Highlight);        // clActiveCaption
  case 3: return P.color(QPalette::Mid);              // clInactiveCaption
  case 4: return P.color(QPalette::Window);           // clMenu
  case 5: return P.color(QPalette::Base);             // clWindow
  case 6: return P.color(QPalette::Shadow);           // clWindowFrame
  case 7: return P.color(QPalette::WindowText);       // clMenuText
  case 8: return P.color(QPalette::Text);             // clWindowText
  case 9: return P.color(QPalette::HighlightedText);  // clCaptionText
  case 10: return P.color(QPalette::Button);          // clActiveBorder
  case 11: return P.color(QPalette::Button);          // clInactiveBorder
  case 12: return P.color(QPalette::Dark);            // clAppWorkSpace
  case 13: return P.color(QPalette::Highlight);       // clHighlight
  case 14: return P.color(QPalette::HighlightedText); // clHighlightText
  case 15: return P.color(QPalette::Button);          // clBtnFace
  case 16: return P.color(QPalette::Dark);            // clBtnShadow
  case 17: return P.color(QPalette::Disabled, QPalette::Text); // clGrayText
  case 18: return P.color(QPalette::ButtonText);      // clBtnText
  case 19: return P.color(QPalette::Disabled, QPalette::WindowText); // clInactiveCaptionText
  case 20: return P.color(QPalette::Light);           // clBtnHighlight
  case 21: return P.color(QPalette::Shadow);          // cl3DDkShadow
  case 22: return P.color(QPalette::Midlight);        // cl3DLight
  case 23: return P.color(QPalette::ToolTipText);     // clInfoText
  case 24: return P.color(QPalette::ToolTipBase);     // clInfoBk
  default: return P.color(QPalette::Window);
  }
}

} // namespace

QColor ToQColor(TColor Color) { return ToQColor(Color, AppPalette()); }

QColor ToQColor(TColor Color, const QPalette& System)
{
  if (Color == clNone) return QColor(Qt::transparent);
  if (Color == clDefault) return SystemColor(5, System);
  if (Color < 0) return SystemColor(Color & 0xFF, System);
  return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

namespace {
// The library's default face is a narrow bitmap sans that Linux lacks; the
// usual fallback is far wider and runs captions into their neighbours. These
// metric-compatible or narrow faces keep stored layouts fitting.
void InstallFontSubstitutes()
{
  static const bool Installed = [] {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("Nimbus Sans"), QStringLiteral("Arial")});
    return true;
  }();
  (void)Installed;
}

QFont MakeQFont(const TFont& Font)
{
  QFont F;
  F.setFamily(toQString(Font.Name()));
  int H = Font.Height();
  if (H < 0)
    F.setPixelSize(-H);
  else if (H > 0)
    F.setPixelSize(H); // a cell height; Qt has no such notion, the pixel size is near enough
  F.setBold(Font.Style().Contains(fsBold));
  F.setItalic(Font.Style().Contains(fsItalic));
  F.setUnderline(Font.Style().Contains(fsUnderline));
  F.setStrikeOut(Font.Style().Contains(fsStrikeOut));
  return F;
}

// Copies of one QFont share its resolved face and metrics, while each fresh
// QFont looks its face up again in Qt's font cache, which costs more than the
// measuring or drawing asked for. A program uses a handful of fonts, so the
// few last asked for are kept, with their line height once measured.
struct FontKey {
  QByteArray name;
  int height;
  int styles; // bold 1, italic 2, underline 4, strike-out 8

  friend bool operator==(const FontKey& a, const FontKey& b)
  {
    return a.height == b.height && a.styles == b.styles && a.name == b.name;
  }
  friend size_t qHash(const FontKey& key, size_t seed) { return qHashMulti(seed, key.name, key.height, key.styles); }
};

struct MadeFont {
  QFont font;
  int lineHeight = -1;
};

BoundedCache<FontKey, MadeFont>& madeFonts()
{
  static BoundedCache<FontKey, MadeFont> fonts(32);
  return fonts;
}

void forgetMadeFonts() { madeFonts().clear(); }

MadeFont& madeFontFor(const TFont& font)
{
  dropWithApplication<forgetMadeFonts>(true);
  InstallFontSubstitutes();
  const TFontStyles style = font.Style();
  const int styles = (style.Contains(fsBold) ? 1 : 0) | (style.Contains(fsItalic) ? 2 : 0) |
                     (style.Contains(fsUnderline) ? 4 : 0) | (style.Contains(fsStrikeOut) ? 8 : 0);
  const String& name = font.Name();
  // Looked up without copying the name; kept with a copy of it.
  BoundedCache<FontKey, MadeFont>& fonts = madeFonts();
  if (MadeFont* found =
          fonts.find({QByteArray::fromRawData(name.data(), static_cast<qsizetype>(name.size())), font.Height(), styles}))
    return *found;
  return fonts.insert({QByteArray(name.data(), static_cast<qsizetype>(name.size())), font.Height(), styles},
                      {MakeQFont(font), -1});
}

} // namespace

QFont ToQFont(const TFont& Font) { return madeFontFor(Font).font; }

int LineHeightOf(const TFont& Font)
{
  MadeFont& made = madeFontFor(Font);
  if (made.lineHeight < 0) made.lineHeight = QFontMetrics(made.font).height();
  return made.lineHeight;
}

const QImage& BitmapImage(const TBitmap& Bitmap)
{
  static const QImage Null;
  const auto* image = dynamic_cast<const ImageQt*>(Bitmap.Image());
  return image ? image->image() : Null;
}

} // namespace quidlet
