// SPDX-License-Identifier: MIT
#pragma once
// Reading pasted text as a money amount in the forms people commonly write
// and copy: "1,234.56", "$12.50", "12.5" with a line break from a spreadsheet
// cell, "(1.234,56 EUR)", "12.50-". The result is the amount's number text
// with a point for the decimal separator, ready for StrToFloat(Text, '.').

#include <quidlet/Export.h>
#include <quidlet/rtl/SysUtils.h>

#include <optional>
#include <string_view>

namespace quidlet {

// Text is UTF-8; RegionalSeparator is the decimal separator of the user's
// region. Where both conventions read the text, the regional one wins:
// "1,234" is 1234 with a point separator and 1.234 with a comma. Nothing
// when the text is no amount.
QUIDLET_EXPORT std::optional<String> ReadPastedAmount(std::string_view Text, char RegionalSeparator);

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
