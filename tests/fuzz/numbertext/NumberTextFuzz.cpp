// SPDX-License-Identifier: MIT
// Arbitrary bytes as number text: reading must either fail with the
// conversion error or give glibc's correctly rounded value; what is written
// back must read again and be stable.

#include "../../rtl/ReferenceFormat.h"
#include <quidlet/rtl/NumberText.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

static bool Same(Extended A, Extended B)
{
  return A == B && ExtSignBit(A) == ExtSignBit(B);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  const std::string Text(reinterpret_cast<const char*>(Data), Size);
  Extended V = 0;
  bool Read = false;
  try {
    V = StrToFloat(Text, '.');
    Read = true;
  } catch (const EConvertError& E) {
    if (E.Message() != "'" + Text + "' is not a valid floating point value")
      std::abort();
  }
  Extended Tried = 0;
  if (TryStrToFloat(Text, Tried, '.') != Read || (Read && !Same(Tried, V)))
    std::abort();
  if (!Read)
    return 0;
  if (!ExtIsFinite(V))
    std::abort();
  const String Written = FloatToStr(V, '.');
#if defined(QUIDLET_X87_LONG_DOUBLE)
  // glibc is the reference only where its long double is the x87 format.
  if (V != Extended(ReferenceRead(Text)) || Written != ReferenceWrite(V))
    std::abort();
#endif
  String Comma = Written;
  for (char& C : Comma)
    if (C == '.')
      C = ',';
  if (FloatToStr(V, ',') != Comma)
    std::abort();
  Extended Again = 0;
  if (!TryStrToFloat(Written, Again, '.') || !TryStrToFloat(Comma, Tried, ',') || !Same(Again, Tried))
    std::abort();
  // A written text is stable unless it fell below the normal range.
  if (ExtAbs(Again) >= std::numeric_limits<Extended>::min() && FloatToStr(Again, '.') != Written)
    std::abort();
  return 0;
}
