// SPDX-License-Identifier: MIT
#pragma once
// Number text beyond the calculator's own: rounding to a number of decimal
// places as the display shows the value, and the display format a box shows
// while it is not being edited. Text in, text out; no window, no region but
// the separators given.

#include <quidlet/Export.h>
#include <quidlet/rtl/SysUtils.h>

#include <optional>
#include <string_view>

namespace quidlet {

// A result or an entry outside a box's limits.
QUIDLET_DECLARE_EXCEPTION(ERangeError, Exception);

// The number of digits after Separator in Text (number text as the display
// holds it; an exponent ends the fraction).
QUIDLET_EXPORT int FractionDigits(std::string_view Text, char Separator);

// Number text rounded to Decimals (>= 0) places, half away from zero, on its
// decimal digits (never on a binary fraction): "2.675" gives "2.68". Written
// in fixed notation with Separator and no trailing zeros; "-0" never comes
// out. Text that is no number text, or that has an exponent beyond any
// Extended, comes back as nullopt.
QUIDLET_EXPORT std::optional<String> RoundNumberText(std::string_view Text, int Decimals, char Separator);

struct QUIDLET_EXPORT TDisplayFormat {
  // Places shown, padded with zeros; -1: as the number has them.
  int Decimals = -1;
  // 0: no grouping, else the character between groups of three digits.
  char GroupSeparator = 0;
  String Prefix;
  String Suffix;
  // A negative amount in parentheses instead of after a minus.
  bool NegativeInParentheses = false;
};

// How number text Text is shown in Format: "-1234.5" with grouping, two
// decimals, prefix "$" gives "-$1,234.50" (or "($1,234.50)"). Text that is no
// number text comes back unchanged; an exponent is kept, ungrouped.
QUIDLET_EXPORT String FormatNumberText(std::string_view Text, const TDisplayFormat& Format, char Separator);

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
