// SPDX-License-Identifier: MIT
#include <quidlet/rtl/ExtendedBits.h>
#include <quidlet/rtl/ExtendedChecked.h>

#include <cstdint>
#include <cstring>

namespace quidlet {

namespace checked {

void RaiseInvalid() { throw EInvalidOp("Invalid floating point operation"); }
void RaiseOverflow() { throw EOverflow("Floating point overflow"); }
void RaiseZeroDivide() { throw EZeroDivide("Floating point division by zero"); }

} // namespace checked

Extended ExtAdd(Extended A, Extended B) { return checked::Add(A, B); }
Extended ExtSub(Extended A, Extended B) { return checked::Sub(A, B); }
Extended ExtMul(Extended A, Extended B) { return checked::Mul(A, B); }
Extended ExtDiv(Extended A, Extended B) { return checked::Div(A, B); }
Extended ExtSqrt(Extended A) { return checked::Sqrt(A); }

Extended ExtFromBits(unsigned long long Significand, unsigned BiasedExponent)
{
  // The mask removes bit 15, so ExtFromBytes can pass its sign and exponent word whole and still
  // get a positive value.
  return ExtFromFields(Significand, static_cast<uint16_t>(BiasedExponent & 0x7FFF));
}

// Reads ten bytes, least significant first: eight of significand, then two with the exponent and
// the sign in the top bit. For 1.0, bytes 7 to 9 are 80 FF 3F in hex and the others zero.
Extended ExtFromBytes(const unsigned char* Bytes)
{
  uint64_t Significand = 0;
  for (int I = 7; I >= 0; --I)
    Significand = Significand << 8 | Bytes[I];
  const uint16_t SignExponent = static_cast<uint16_t>(Bytes[8] | Bytes[9] << 8);
  // Negating afterwards sets the sign for zero as well, so a negative zero keeps it.
  return SignExponent >> 15 ? -ExtFromBits(Significand, SignExponent) : ExtFromBits(Significand, SignExponent);
}

// Writes the layout ExtFromBytes reads, exactly ten bytes; any padding of a long double is not
// touched.
void ExtToBytes(Extended Value, unsigned char* Bytes)
{
  uint64_t Significand;
  uint16_t SignExponent;
  ExtToFields(Value, Significand, SignExponent);
  for (int I = 0; I < 8; ++I, Significand >>= 8)
    Bytes[I] = static_cast<unsigned char>(Significand);
  Bytes[8] = static_cast<unsigned char>(SignExponent);
  Bytes[9] = static_cast<unsigned char>(SignExponent >> 8);
}

} // namespace quidlet
