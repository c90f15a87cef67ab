// SPDX-License-Identifier: MIT
// Arbitrary bytes as pasted text, read in a point region and in a comma
// region: an amount comes back as plain number text (an optional minus,
// digits, at most one point) that reads as a number or is too large for one,
// and reading it again gives it back.

#include <quidlet/PastedAmount.h>
#include <quidlet/rtl/NumberText.h>

#include <cstdint>
#include <cstdlib>
#include <string>

static bool PlainNumberText(const std::string& Text)
{
  size_t I = Text.size() > 0 && Text[0] == '-' ? 1 : 0;
  bool Digit = false, Point = false;
  for (; I < Text.size(); ++I) {
    if (Text[I] >= '0' && Text[I] <= '9')
      Digit = true;
    else if (Text[I] == '.' && !Point)
      Point = true;
    else
      return false;
  }
  return Digit;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  const std::string Text(reinterpret_cast<const char*>(Data), Size);
  for (char Region : {'.', ','}) {
    const std::optional<String> Amount = quidlet::ReadPastedAmount(Text, Region);
    if (!Amount) continue;
    if (!PlainNumberText(*Amount)) std::abort();
    quidlet::Extended Value = 0;
    // Only a magnitude beyond the 80-bit range fails to read.
    if (!quidlet::TryStrToFloat(*Amount, Value, '.') && Amount->size() < 4900) std::abort();
    if (quidlet::ReadPastedAmount(*Amount, '.') != Amount) std::abort();
  }
  return 0;
}
