#include "rtl/Extended.h"
#include "rtl/SysUtils.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace quidlet {

// The checks look at operands and results instead of the FPU status word: the
// outcome is the same as with the x87 exceptions unmasked (a result is infinite
// from finite operands exactly when the rounded result overflowed), and plain
// value tests cannot be reordered or folded away by the optimiser.
// Any NaN operand is refused, so a NaN from a host handler cannot travel
// silently through the calculator.

namespace {

[[noreturn]] void RaiseInvalid() { throw EInvalidOp("Invalid floating point operation"); }
[[noreturn]] void RaiseOverflow() { throw EOverflow("Floating point overflow"); }
[[noreturn]] void RaiseZeroDivide() { throw EZeroDivide("Floating point division by zero"); }

Extended CheckOverflow(Extended Result)
{
  if (std::isinf(Result))
    RaiseOverflow();
  return Result;
}

} // namespace

Extended ExtAdd(Extended A, Extended B)
{
  if (std::isnan(A) || std::isnan(B))
    RaiseInvalid();
  if (std::isinf(A) || std::isinf(B)) {
    if (std::isinf(A) && std::isinf(B) && std::signbit(A) != std::signbit(B))
      RaiseInvalid();
    return A + B;
  }
  return CheckOverflow(A + B);
}

Extended ExtSub(Extended A, Extended B)
{
  if (std::isnan(A) || std::isnan(B))
    RaiseInvalid();
  if (std::isinf(A) || std::isinf(B)) {
    if (std::isinf(A) && std::isinf(B) && std::signbit(A) == std::signbit(B))
      RaiseInvalid();
    return A - B;
  }
  return CheckOverflow(A - B);
}

Extended ExtMul(Extended A, Extended B)
{
  if (std::isnan(A) || std::isnan(B))
    RaiseInvalid();
  if (std::isinf(A) || std::isinf(B)) {
    if (A == 0 || B == 0)
      RaiseInvalid();
    return A * B;
  }
  return CheckOverflow(A * B);
}

Extended ExtDiv(Extended A, Extended B)
{
  if (std::isnan(A) || std::isnan(B))
    RaiseInvalid();
  if (std::isinf(A)) {
    if (std::isinf(B))
      RaiseInvalid();
    return A / B; // inf / finite (also / 0) is an exact infinity on the x87
  }
  if (B == 0) {
    if (A == 0)
      RaiseInvalid();
    RaiseZeroDivide();
  }
  if (std::isinf(B))
    return A / B;
  return CheckOverflow(A / B);
}

Extended ExtSqrt(Extended A)
{
  if (std::isnan(A) || (A < 0))
    RaiseInvalid();
  return std::sqrt(A);
}

Extended ExtFromBits(unsigned long long Significand, unsigned BiasedExponent)
{
  // The ten bytes of the x87 format: significand (explicit integer bit), then
  // sign and 15-bit exponent; the padding bytes of long double stay zero.
  unsigned char Bytes[sizeof(Extended)] = {};
  const uint64_t Sig = Significand;
  const uint16_t Exp = static_cast<uint16_t>(BiasedExponent & 0x7FFF);
  std::memcpy(Bytes, &Sig, 8);
  std::memcpy(Bytes + 8, &Exp, 2);
  Extended Result;
  std::memcpy(&Result, Bytes, sizeof(Result));
  return Result;
}

} // namespace quidlet
