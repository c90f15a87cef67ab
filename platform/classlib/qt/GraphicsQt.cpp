#include "classlib/qt/GraphicsQt.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QPalette AppPalette()
{
  // Without an application object Qt still gives its default palette.
  return QGuiApplication::palette();
}

QColor SystemColor(int Index)
{
  const QPalette P = AppPalette();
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

QColor ToQColor(TColor Color)
{
  if (Color == clNone) return QColor(Qt::transparent);
  if (Color == clDefault) return SystemColor(5);
  if (Color < 0) return SystemColor(Color & 0xFF);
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
} // namespace

QFont ToQFont(const TFont& Font)
{
  InstallFontSubstitutes();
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

const QImage& BitmapImage(const TBitmap& Bitmap) { return Bitmap.Impl().Image; }
