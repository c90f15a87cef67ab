// SPDX-License-Identifier: MIT
// Arbitrary bytes as a display text and a format (the first byte picks the
// decimals, grouping and the negative style): rounding gives number text
// with no more places than asked, that rounds to itself again; the format
// never fails and, stripped of its decorations, reads as the rounded value.

#include <quidlet/NumberFormat.h>
#include <quidlet/rtl/NumberText.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size == 0) return 0;
  const int Decimals = Data[0] % 20 - 1;  // -1 .. 18
  const bool Grouping = Data[0] & 0x20;
  const bool Parentheses = Data[0] & 0x40;
  const char Separator = Data[0] & 0x80 ? ',' : '.';
  const std::string Text(reinterpret_cast<const char*>(Data + 1), Size - 1);

  const std::optional<String> Rounded = quidlet::RoundNumberText(Text, Decimals, Separator);
  if (Rounded) {
    quidlet::Extended Value = 0;
    if (!quidlet::TryStrToFloat(*Rounded, Value, Separator) && Rounded->size() < 4900) std::abort();
    if (quidlet::FractionDigits(*Rounded, Separator) > std::max(Decimals, 0)) std::abort();
    if (quidlet::RoundNumberText(*Rounded, Decimals, Separator) != Rounded) std::abort();
  }

  quidlet::TDisplayFormat Format;
  Format.Decimals = Decimals;
  Format.GroupSeparator = Grouping ? (Separator == ',' ? '.' : ',') : 0;
  Format.Prefix = "$";
  Format.Suffix = " USD";
  Format.NegativeInParentheses = Parentheses;
  const String Shown = quidlet::FormatNumberText(Text, Format, Separator);
  if (!Rounded || Rounded->size() > 4900 || Shown.find_first_of("Ee") != String::npos) return 0;
  // The decorations off, the number is left.
  String Plain;
  const bool Negative = Shown.front() == '(' || Shown.front() == '-';
  for (char C : Shown)
    if ((C >= '0' && C <= '9') || C == Separator) Plain += C;
  quidlet::Extended Expected = 0, Got = 0;
  if (!quidlet::TryStrToFloat(Decimals >= 0 ? *Rounded : Text, Expected, Separator)) return 0;
  if (!quidlet::TryStrToFloat((Negative ? "-" : "") + Plain, Got, Separator) || Got != Expected) std::abort();
  return 0;
}
