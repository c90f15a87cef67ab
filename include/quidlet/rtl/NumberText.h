// SPDX-License-Identifier: MIT
#pragma once
// Number text: how the calculator display is read as a number and how a number
// is written into it. Both are exact and locale-independent C++ code; only the
// decimal separator comes from the user's regional settings.

#include <quidlet/Export.h>
#include <quidlet/rtl/Extended.h>
#include <quidlet/rtl/SysUtils.h>

#include <string_view>

namespace quidlet {

// The decimal symbol of the user's regional settings, "." when there is none.
QUIDLET_EXPORT char DecimalSeparator();
// Overrides the separator (0 restores the regional one); for tests and hosts.
QUIDLET_EXPORT void SetDecimalSeparator(char Separator);

// Reads number text; raises EConvertError "'%s' is not a valid floating point value".
QUIDLET_EXPORT Extended StrToFloat(std::string_view Text);
QUIDLET_EXPORT Extended StrToFloat(std::string_view Text, char Separator);
// Like StrToFloat, but reports failure instead of raising.
QUIDLET_EXPORT bool TryStrToFloat(std::string_view Text, Extended& Value, char Separator);
QUIDLET_EXPORT bool TryStrToFloat(std::string_view Text, Extended& Value);

// Writes the general format with 15 significant digits.
QUIDLET_EXPORT String FloatToStr(Extended Value);
QUIDLET_EXPORT String FloatToStr(Extended Value, char Separator);

// C's "%.*g" form with Precision significant digits (at least 1), exact,
// ties to even, with '.': the text forms' numbers, the same on every
// processor. Slow for values far from 1 (exact big-number digits).
QUIDLET_EXPORT String FloatToStrG(Extended Value, int Precision);

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
