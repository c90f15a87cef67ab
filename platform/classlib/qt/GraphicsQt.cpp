// SPDX-License-Identifier: MIT
#include "classlib/qt/GraphicsQt.h"

#include "classlib/qt/ImageQt.h"

#include <QFontMetrics>
#include <QPalette>

#include <vector>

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
  F.setFamily(QString::fromStdString(Font.Name()));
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
struct TMadeFont {
  String Name;
  int Height;
  bool Bold, Italic, Underline, StrikeOut;
  QFont Made;
  int LineHeight = -1;
};

std::vector<TMadeFont>& MadeFonts()
{
  static std::vector<TMadeFont> Made;
  return Made;
}

void ForgetMadeFonts() { MadeFonts().clear(); }

TMadeFont& MadeFontFor(const TFont& Font)
{
  constexpr std::size_t MaxFonts = 32;
  DropWithApplication<ForgetMadeFonts>(true);
  InstallFontSubstitutes();

  std::vector<TMadeFont>& Made = MadeFonts();
  const TFontStyles Style = Font.Style();
  const bool Bold = Style.Contains(fsBold), Italic = Style.Contains(fsItalic);
  const bool Underline = Style.Contains(fsUnderline), StrikeOut = Style.Contains(fsStrikeOut);
  for (TMadeFont& E : Made)
    if (E.Height == Font.Height() && E.Bold == Bold && E.Italic == Italic && E.Underline == Underline &&
        E.StrikeOut == StrikeOut && E.Name == Font.Name())
      return E;
  if (Made.size() >= MaxFonts) Made.clear();
  Made.push_back({Font.Name(), Font.Height(), Bold, Italic, Underline, StrikeOut, MakeQFont(Font)});
  return Made.back();
}

} // namespace

QFont ToQFont(const TFont& Font) { return MadeFontFor(Font).Made; }

int LineHeightOf(const TFont& Font)
{
  TMadeFont& Made = MadeFontFor(Font);
  if (Made.LineHeight < 0) Made.LineHeight = QFontMetrics(Made.Made).height();
  return Made.LineHeight;
}

const QImage& BitmapImage(const TBitmap& Bitmap)
{
  static const QImage Null;
  const auto* image = dynamic_cast<const ImageQt*>(Bitmap.Image());
  return image ? image->image() : Null;
}

} // namespace quidlet
