#pragma once
// Extended: the 80-bit x87 format (64-bit significand), rounded to nearest.
// The checked operations raise EOverflow, EInvalidOp or EZeroDivide where the
// x87 defaults with those exceptions unmasked would; underflow and inexact
// results pass silently.

#include <cfloat>

namespace quidlet {

static_assert(LDBL_MANT_DIG == 64, "Extended needs long double with a 64-bit significand (x86/x86-64)");

using Extended = long double;

Extended ExtAdd(Extended A, Extended B);
Extended ExtSub(Extended A, Extended B);
Extended ExtMul(Extended A, Extended B);
Extended ExtDiv(Extended A, Extended B);
Extended ExtSqrt(Extended A);

// Builds an Extended from its 64-bit significand and biased exponent (positive).
Extended ExtFromBits(unsigned long long Significand, unsigned BiasedExponent);

} // namespace quidlet

#include "rtl/ShortNames.h"
