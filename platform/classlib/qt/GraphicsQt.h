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
QColor ToQColor(TColor Color);
// The same, with system colours taken from System (a host program's palette).
QColor ToQColor(TColor Color, const QPalette& System);
// Negative heights are pixel sizes; families the machine lacks are matched by Qt.
QFont ToQFont(const TFont& Font);
// The height of a line of text in the font, as QFontMetrics::height() gives it.
int LineHeightOf(const TFont& Font);
// The decoded picture; a null image when the bitmap is empty.
const QImage& BitmapImage(const TBitmap& Bitmap);

} // namespace quidlet
