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

// system colours come from the application's palette (clWindow -> Base, ...).
QUIDLET_EXPORT QColor toQColor(TColor color);
// The same, with system colours taken from System (a host program's palette).
QUIDLET_EXPORT QColor toQColor(TColor color, const QPalette& system);
// Negative heights are pixel sizes; families the machine lacks are matched by Qt.
QUIDLET_EXPORT QFont toQFont(const TFont& font);
// The height of a line of text in the font, as QFontMetrics::height() gives it.
int lineHeightOf(const TFont& font);
// The decoded picture; a null image when the bitmap is empty.
const QImage& bitmapImage(const TBitmap& bitmap);

} // namespace quidlet
