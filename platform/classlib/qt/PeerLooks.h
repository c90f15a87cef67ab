// SPDX-License-Identifier: MIT
#pragma once
// Private: a peer's looks. Fonts and colours are given to a widget as its
// own only where it does not show them already: every setFont/setPalette
// resolves and propagates through the widget's children.

#include <QPalette>

#include <quidlet/classlib/Graphics.h>

#include <initializer_list>

class QFont;
class QWidget;

namespace quidlet {

// Gives the widget these colours as its own: a colour of the control's own
// in every colour group, a system colour as the system shows it in each (a
// disabled control shows the theme's disabled variant). Each setPalette
// resolves and propagates the whole palette, so nothing happens when the
// widget already has them as its own. A window leaves a system colour that
// the application's palette already gives it (it then follows the desktop's
// theme), a child widget one that it shows from its parent in every colour
// group: neither resolves a palette of its own for it. After a change, the
// peers inside the widget apply theirs again.
struct PaletteColor {
  QPalette::ColorRole role;
  TColor color;
};
void setOwnColors(QWidget* w, std::initializer_list<PaletteColor> colors);
// Gives the widget the font, unless it already shows it (as its own, or a
// child widget from its parent: setting it again would resolve and
// propagate it for nothing). After a change, the peers inside the widget
// apply theirs again.
void setOwnFont(QWidget* w, const QFont& font);
// The peers inside w apply their fonts and/or colours again.
void reapplyChildren(QWidget* w, bool fonts, bool colors);

} // namespace quidlet
