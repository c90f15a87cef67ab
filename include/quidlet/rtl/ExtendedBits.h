// SPDX-License-Identifier: MIT
#pragma once
// The parts of a finite, non-negative Extended: Value = Significand * 2^Exponent,
// with the denormals (and zero) at the lowest exponent. Internal.

#include <quidlet/Export.h>
#include <quidlet/rtl/Extended.h>

#include <cstdint>
#include <cstring>

namespace quidlet {

constexpr int ExtMinExponent = -16445; // exponent of the denormals and of LDBL_MIN's significand
constexpr int ExtMaxExponent = 16320;  // LDBL_MAX = (2^64 - 1) * 2^16320

struct QUIDLET_EXPORT TExtParts {
  uint64_t Significand;
  int Exponent;
  bool Normal;
};

// The inverse of ExtFromFields (below): the 64-bit significand and the
// sign-and-exponent word of the x87 format.
inline void ExtToFields(Extended Value, uint64_t& Significand, uint16_t& SignExponent)
{
#if defined(QUIDLET_SOFT_EXTENDED)
  Significand = Value.Significand();
  SignExponent = Value.SignExponent();
#else
  std::memcpy(&Significand, &Value, 8);
  std::memcpy(&SignExponent, reinterpret_cast<const unsigned char*>(&Value) + 8, 2);
#endif
}

inline TExtParts ExtSplit(Extended Value)
{
  TExtParts P;
  uint16_t SignExp;
  ExtToFields(Value, P.Significand, SignExp);
  const int Biased = SignExp & 0x7FFF;
  P.Normal = Biased != 0;
  P.Exponent = (Biased ? Biased : 1) - 16383 - 63;
  return P;
}

// The one composer of an Extended from the fields of the x87 format: the
// 64-bit significand (explicit integer bit) and the sign-and-exponent word.
// Inline: the number text reader builds every value it reads through it.
inline Extended ExtFromFields(uint64_t Significand, uint16_t SignExponent)
{
#if defined(QUIDLET_SOFT_EXTENDED)
  return TSoftExtended::FromBits(Significand, SignExponent);
#else
  // The padding bytes of long double stay zero.
  unsigned char Bytes[sizeof(Extended)] = {};
  std::memcpy(Bytes, &Significand, 8);
  std::memcpy(Bytes + 8, &SignExponent, 2);
  Extended Value;
  std::memcpy(&Value, Bytes, sizeof(Value));
  return Value;
#endif
}

// The inverse for the reader: Significand * 2^Exponent, a denormal (biased
// exponent 0) when the significand is below 2^63 at the lowest exponent.
inline Extended ExtCompose(uint64_t Significand, int Exponent)
{
  const uint16_t Biased = Significand >> 63 ? static_cast<uint16_t>(Exponent + 16446) : 0;
  return ExtFromFields(Significand, Biased);
}

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
