// SPDX-License-Identifier: MIT
#pragma once
// The readable text form of form streams and the conversion both ways:
//
//   object Form1: TForm1
//     Caption = 'Quidlet '#13'x'     strings: '' for a quote, #nn for a character
//     Font.Style = [fsBold]          sets; identifiers; True, False, nil
//     Data = {0A0B...}               binary data in hexadecimal
//     Items = (1 2)                  lists
//     object Label1: TLabel ... end  child objects
//   end
//
// Numbers: integers (decimal or $hex); floating-point numbers carry a dot or
// an exponent and an optional suffix: none = Extended, s = Single,
// c = Currency, d = Date, r = Double.

#include <quidlet/Export.h>
#include <cstdint>
#include <vector>

#include <quidlet/rtl/SysUtils.h>

namespace quidlet {

// A syntax error in the text form; the message ends with the line and column.
class QUIDLET_EXPORT EParserError : public EReadError {
public:
  using EReadError::EReadError;
  const char* ClassName() const noexcept override { return "EParserError"; }
};

QUIDLET_EXPORT bool IsBinaryFormStream(const std::vector<uint8_t>& Data); // starts with "TPF0"
// EReadError with the byte offset for a bad stream.
QUIDLET_EXPORT String ObjectBinaryToText(const std::vector<uint8_t>& Binary);
// EParserError with line and column for bad text.
QUIDLET_EXPORT std::vector<uint8_t> ObjectTextToBinary(const String& Text);

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
