// SPDX-License-Identifier: MIT
#pragma once
// Extended: the 80-bit x87 format (64-bit significand), rounded to nearest.
// Where long double is that format it is long double, computed by the x87;
// elsewhere, or when the project is configured with QUIDLET_SOFT_EXTENDED,
// it is TSoftExtended, which gives the same bits in software. Either way the
// first ten bytes are the x87 memory layout.
// The checked operations raise EOverflow, EInvalidOp or EZeroDivide where the
// x87 defaults with those exceptions unmasked would; underflow and inexact
// results pass silently.

#include <quidlet/Export.h>
#include <quidlet/rtl/SoftExtended.h>

#include <cfloat>
#include <cmath>

namespace quidlet {

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define QUIDLET_X87_LONG_DOUBLE 1
inline bool ExtIsNan(long double A) { return std::isnan(A); }
inline bool ExtIsInf(long double A) { return std::isinf(A); }
inline bool ExtIsFinite(long double A) { return std::isfinite(A); }
inline bool ExtSignBit(long double A) { return std::signbit(A); }
inline long double ExtRawSqrt(long double A) { return std::sqrt(A); }
#endif

inline bool ExtIsNan(TSoftExtended A) { return A.IsNan(); }
inline bool ExtIsInf(TSoftExtended A) { return A.IsInf(); }
inline bool ExtIsFinite(TSoftExtended A) { return A.IsFinite(); }
inline bool ExtSignBit(TSoftExtended A) { return A.SignBit(); }
inline TSoftExtended ExtRawSqrt(TSoftExtended A) { return Sqrt(A); }

#if defined(QUIDLET_SOFT_EXTENDED)
using Extended = TSoftExtended;
#else
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "long double is not the x87 format here: configure with QUIDLET_SOFT_EXTENDED=ON");
using Extended = long double;
#endif

QUIDLET_EXPORT Extended ExtAdd(Extended A, Extended B);
QUIDLET_EXPORT Extended ExtSub(Extended A, Extended B);
QUIDLET_EXPORT Extended ExtMul(Extended A, Extended B);
QUIDLET_EXPORT Extended ExtDiv(Extended A, Extended B);
QUIDLET_EXPORT Extended ExtSqrt(Extended A);

// |A|, the sign bit cleared (also of a NaN).
inline Extended ExtAbs(Extended A) { return ExtSignBit(A) ? -A : A; }

// Builds an Extended from its 64-bit significand and biased exponent (positive).
QUIDLET_EXPORT Extended ExtFromBits(unsigned long long Significand, unsigned BiasedExponent);
// The ten bytes of the x87 memory layout (significand, then sign and
// exponent, little-endian), as stored forms hold them, and back.
QUIDLET_EXPORT Extended ExtFromBytes(const unsigned char* Bytes);
QUIDLET_EXPORT void ExtToBytes(Extended Value, unsigned char* Bytes);

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
