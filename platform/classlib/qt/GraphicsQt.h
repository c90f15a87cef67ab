// SPDX-License-Identifier: MIT
#pragma once
// Private bridge from the library's graphics objects to Qt (classlib only).

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include <quidlet/classlib/Graphics.h>

namespace quidlet {

// System colours come from the application's palette (clWindow -> Base, ...).
QUIDLET_EXPORT QColor ToQColor(TColor Color);
// The same, with system colours taken from System (a host program's palette).
QUIDLET_EXPORT QColor ToQColor(TColor Color, const QPalette& System);
// Negative heights are pixel sizes; families the machine lacks are matched by Qt.
QUIDLET_EXPORT QFont ToQFont(const TFont& Font);
// The height of a line of text in the font, as QFontMetrics::height() gives it.
int LineHeightOf(const TFont& Font);
// The decoded picture; a null image when the bitmap is empty.
const QImage& BitmapImage(const TBitmap& Bitmap);

// For the library's caches of Qt objects: calls Drop when the application
// object goes (font engines and pixmaps must not outlive it) and, with
// WhenFontsChange, whenever the font database changes. Arranged once per
// application for each Drop; does nothing before there is an application.
template <void (*Drop)()>
void DropWithApplication(bool WhenFontsChange)
{
  static bool Arranged = false;
  if (Arranged || !qGuiApp) return;
  Arranged = true;
  if (WhenFontsChange) QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, Drop);
  qAddPostRoutine([] {
    Drop();
    Arranged = false;
  });
}

} // namespace quidlet
