// SPDX-License-Identifier: MIT
#pragma once
// Private: laid-out texts shared between everything that draws or measures
// the same text in the same font (classlib only).

#include <QFont>
#include <QStaticText>
#include <QString>

namespace quidlet {

struct PreparedText {
  QStaticText text; // drawn with its top-left at the position given
  int width = 0;    // the advance: where the next text would start
  int height = 0;   // the font's line height
};

// Shaping a text costs more than painting the control that shows it, and
// windows show the same captions in the same fonts again and again: the
// layouts are kept (QStaticText shares its layout between copies). Kept
// small; dropped whole when the fonts change under the application or the
// application goes.
const PreparedText& preparedTextFor(const QString& text, const QFont& font);

} // namespace quidlet
