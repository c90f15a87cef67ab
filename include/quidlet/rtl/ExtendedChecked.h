// SPDX-License-Identifier: MIT
#pragma once
// The checked operations for either kind of Extended (the x87's long double
// or TSoftExtended), so that both can be built into one program and compared.
// Internal.
//
// The checks look at operands and results instead of the FPU status word: the
// outcome is the same as with the x87 exceptions unmasked (a result is infinite
// from finite operands exactly when the rounded result overflowed), and plain
// value tests cannot be reordered or folded away by the optimiser.
// Any NaN operand is refused, so a NaN from a host handler cannot travel
// silently through the calculator.

#include <quidlet/rtl/Extended.h>
#include <quidlet/rtl/SysUtils.h>

namespace quidlet {

namespace checked {

[[noreturn]] void RaiseInvalid();
[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseZeroDivide();

template <typename T>
T CheckOverflow(T Result)
{
  if (ExtIsInf(Result))
    RaiseOverflow();
  return Result;
}

template <typename T>
T Add(T A, T B)
{
  if (ExtIsNan(A) || ExtIsNan(B))
    RaiseInvalid();
  if (ExtIsInf(A) || ExtIsInf(B)) {
    if (ExtIsInf(A) && ExtIsInf(B) && ExtSignBit(A) != ExtSignBit(B))
      RaiseInvalid();
    return A + B;
  }
  return CheckOverflow(A + B);
}

template <typename T>
T Sub(T A, T B)
{
  if (ExtIsNan(A) || ExtIsNan(B))
    RaiseInvalid();
  if (ExtIsInf(A) || ExtIsInf(B)) {
    if (ExtIsInf(A) && ExtIsInf(B) && ExtSignBit(A) == ExtSignBit(B))
      RaiseInvalid();
    return A - B;
  }
  return CheckOverflow(A - B);
}

template <typename T>
T Mul(T A, T B)
{
  if (ExtIsNan(A) || ExtIsNan(B))
    RaiseInvalid();
  if (ExtIsInf(A) || ExtIsInf(B)) {
    if (A == 0 || B == 0)
      RaiseInvalid();
    return A * B;
  }
  return CheckOverflow(A * B);
}

template <typename T>
T Div(T A, T B)
{
  if (ExtIsNan(A) || ExtIsNan(B))
    RaiseInvalid();
  if (ExtIsInf(A)) {
    if (ExtIsInf(B))
      RaiseInvalid();
    return A / B; // inf / finite (also / 0) is an exact infinity on the x87
  }
  if (B == 0) {
    if (A == 0)
      RaiseInvalid();
    RaiseZeroDivide();
  }
  if (ExtIsInf(B))
    return A / B;
  return CheckOverflow(A / B);
}

template <typename T>
T Sqrt(T A)
{
  if (ExtIsNan(A) || (A < 0))
    RaiseInvalid();
  return ExtRawSqrt(A);
}

} // namespace checked

} // namespace quidlet
