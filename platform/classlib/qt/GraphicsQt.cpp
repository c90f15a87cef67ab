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

QPalette appPalette()
{
  // Without an application object Qt still gives its default palette.
  return QGuiApplication::palette();
}

QColor systemColor(int index, const QPalette& p)
{
  switch (index) {
  case 0: return p.color(QPalette::Button);           // clScrollBar
  case 1: return p.color(QPalette::Window);           // clBackground
  case 2: return p.color(QPalette::Highlight);        // clActiveCaption
  case 3: return p.color(QPalette::Mid);              // clInactiveCaption
  case 4: return p.color(QPalette::Window);           // clMenu
  case 5: return p.color(QPalette::Base);             // clWindow
  case 6: return p.color(QPalette::Shadow);           // clWindowFrame
  case 7: return p.color(QPalette::WindowText);       // clMenuText
  case 8: return p.color(QPalette::Text);             // clWindowText
  case 9: return p.color(QPalette::HighlightedText);  // clCaptionText
  case 10: return p.color(QPalette::Button);          // clActiveBorder
  case 11: return p.color(QPalette::Button);          // clInactiveBorder
  case 12: return p.color(QPalette::Dark);            // clAppWorkSpace
  case 13: return p.color(QPalette::Highlight);       // clHighlight
  case 14: return p.color(QPalette::HighlightedText); // clHighlightText
  case 15: return p.color(QPalette::Button);          // clBtnFace
  case 16: return p.color(QPalette::Dark);            // clBtnShadow
  case 17: return p.color(QPalette::Disabled, QPalette::Text); // clGrayText
  case 18: return p.color(QPalette::ButtonText);      // clBtnText
  case 19: return p.color(QPalette::Disabled, QPalette::WindowText); // clInactiveCaptionText
  case 20: return p.color(QPalette::Light);           // clBtnHighlight
  case 21: return p.color(QPalette::Shadow);          // cl3DDkShadow
  case 22: return p.color(QPalette::Midlight);        // cl3DLight
  case 23: return p.color(QPalette::ToolTipText);     // clInfoText
  case 24: return p.color(QPalette::ToolTipBase);     // clInfoBk
  default: return p.color(QPalette::Window);
  }
}

} // namespace

QColor toQColor(TColor color) { return toQColor(color, appPalette()); }

QColor toQColor(TColor color, const QPalette& system)
{
  if (color == clNone) return QColor(Qt::transparent);
  if (color == clDefault) return systemColor(5, system);
  if (color < 0) return systemColor(color & 0xFF, system);
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

namespace {
// The library's default face is a narrow bitmap sans that Linux lacks; the
// usual fallback is far wider and runs captions into their neighbours. These
// metric-compatible or narrow faces keep stored layouts fitting.
void installFontSubstitutes()
{
  static const bool Installed = [] {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("Nimbus Sans"), QStringLiteral("Arial")});
    return true;
  }();
  (void)Installed;
}

QFont makeQFont(const TFont& font)
{
  QFont f;
  f.setFamily(toQString(font.Name()));
  int h = font.Height();
  if (h < 0)
    f.setPixelSize(-h);
  else if (h > 0)
    f.setPixelSize(h); // a cell height; Qt has no such notion, the pixel size is near enough
  f.setBold(font.Style().Contains(fsBold));
  f.setItalic(font.Style().Contains(fsItalic));
  f.setUnderline(font.Style().Contains(fsUnderline));
  f.setStrikeOut(font.Style().Contains(fsStrikeOut));
  return f;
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
  // A program's few fonts differ in height or style more often than in
  // name: the name is left to ==, and a lookup hashes no characters.
  friend size_t qHash(const FontKey& key, size_t seed) { return qHashMulti(seed, key.height, key.styles); }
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
  installFontSubstitutes();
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
                      {makeQFont(font), -1});
}

} // namespace

QFont toQFont(const TFont& font) { return madeFontFor(font).font; }

int lineHeightOf(const TFont& font)
{
  MadeFont& made = madeFontFor(font);
  if (made.lineHeight < 0) made.lineHeight = QFontMetrics(made.font).height();
  return made.lineHeight;
}

const QImage& bitmapImage(const TBitmap& bitmap)
{
  static const QImage null;
  const auto* image = dynamic_cast<const ImageQt*>(bitmap.Image());
  return image ? image->image() : null;
}

} // namespace quidlet
