// SPDX-License-Identifier: MIT
#pragma once
// TSoftExtended: the 80-bit x87 extended format computed in software, for
// processors without an x87 (and, on request, x86-64 too). Its results are
// the bits the x87 gives with its defaults: round to nearest even at 64 bits,
// gradual underflow, infinities on overflow and the default NaN on an invalid
// operation; a NaN operand comes through as the x87 passes it on. The first
// ten bytes are the x87 memory layout (significand, then sign and exponent,
// little-endian), the rest zero, as a long double's are on x86-64.

#include <quidlet/Export.h>
#include <bit>
#include <compare>
#include <cstdint>

namespace quidlet {

class QUIDLET_EXPORT TSoftExtended {
public:
  TSoftExtended() = default;
  TSoftExtended(int Value) : TSoftExtended(static_cast<long long>(Value)) {}
  TSoftExtended(long Value) : TSoftExtended(static_cast<long long>(Value)) {}
  TSoftExtended(long long Value);
  TSoftExtended(unsigned Value) : TSoftExtended(static_cast<unsigned long long>(Value)) {}
  TSoftExtended(unsigned long Value) : TSoftExtended(static_cast<unsigned long long>(Value)) {}
  TSoftExtended(unsigned long long Value);
  TSoftExtended(float Value) : TSoftExtended(static_cast<double>(Value)) {}
  TSoftExtended(double Value);
  // Exact where long double is the x87 format or wider (rounded to nearest
  // from IEEE quadruple precision), through double where it is double.
  TSoftExtended(long double Value);

  // The significand (with its explicit integer bit) and the sign and biased exponent.
  static TSoftExtended FromBits(uint64_t Significand, uint16_t SignExponent)
  {
    TSoftExtended V;
    V.SetBits(Significand, SignExponent);
    return V;
  }
  uint64_t Significand() const { return Order(FSignificand); }
  uint16_t SignExponent() const { return Order(FSignExponent); }

  // Rounded to nearest even; NaN gives a NaN, out of range an infinity.
  explicit operator double() const;
  explicit operator long double() const;
  explicit operator float() const { return static_cast<float>(static_cast<double>(*this)); }
  // Towards zero; a NaN or a value out of range gives the x87's integer
  // indefinite, the lowest value of the type.
  explicit operator long long() const;
  explicit operator long() const { return static_cast<long>(static_cast<long long>(*this)); }
  explicit operator int() const;
  // Towards zero for values in [0, 2^64); others as the x87 code for it gives.
  explicit operator unsigned long long() const;
  explicit operator unsigned long() const { return static_cast<unsigned long>(static_cast<unsigned long long>(*this)); }

  friend TSoftExtended operator+(TSoftExtended A, TSoftExtended B) { return Add(A, B, false); }
  friend TSoftExtended operator-(TSoftExtended A, TSoftExtended B) { return Add(A, B, true); }
  friend TSoftExtended operator*(TSoftExtended A, TSoftExtended B);
  friend TSoftExtended operator/(TSoftExtended A, TSoftExtended B);
  friend TSoftExtended operator-(TSoftExtended A)
  {
    return FromBits(A.Significand(), static_cast<uint16_t>(A.SignExponent() ^ 0x8000));
  }
  friend TSoftExtended operator+(TSoftExtended A) { return A; }
  TSoftExtended& operator+=(TSoftExtended B) { return *this = *this + B; }
  TSoftExtended& operator-=(TSoftExtended B) { return *this = *this - B; }
  TSoftExtended& operator*=(TSoftExtended B) { return *this = *this * B; }
  TSoftExtended& operator/=(TSoftExtended B) { return *this = *this / B; }

  // Unordered when either is a NaN; -0 equals +0.
  friend bool operator==(TSoftExtended A, TSoftExtended B) { return Compare(A, B) == std::partial_ordering::equivalent; }
  friend std::partial_ordering operator<=>(TSoftExtended A, TSoftExtended B) { return Compare(A, B); }

  friend TSoftExtended Sqrt(TSoftExtended A);
  // NaN here includes the encodings the x87 refuses as operands (an integer
  // bit that disagrees with the exponent), which it treats as invalid.
  bool IsNan() const;
  bool IsInf() const { return (SignExponent() & 0x7FFF) == 0x7FFF && Significand() == 0x8000000000000000ULL; }
  bool IsFinite() const { return (SignExponent() & 0x7FFF) != 0x7FFF && !IsNan(); }
  bool SignBit() const { return SignExponent() >> 15; }
  bool IsZero() const { return (SignExponent() & 0x7FFF) == 0 && Significand() == 0; }

private:
  static TSoftExtended Add(TSoftExtended A, TSoftExtended B, bool Subtract);
  static std::partial_ordering Compare(TSoftExtended A, TSoftExtended B);

  template <typename T>
  static T Order(T V)
  {
    if constexpr (std::endian::native == std::endian::big) {
      T R = 0;
      for (unsigned I = 0; I < sizeof(T); ++I, V >>= 8)
        R = static_cast<T>((R << 8) | (V & 0xFF));
      return R;
    } else {
      return V;
    }
  }
  void SetBits(uint64_t Significand, uint16_t SignExponent)
  {
    FSignificand = Order(Significand);
    FSignExponent = Order(SignExponent);
  }

  alignas(16) uint64_t FSignificand = 0;
  uint16_t FSignExponent = 0;
  uint16_t FPadding[3] = {};
};

static_assert(sizeof(TSoftExtended) == 16);

} // namespace quidlet

#include <limits>

template <>
class std::numeric_limits<quidlet::TSoftExtended> {
  using T = quidlet::TSoftExtended;

public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr int digits = 64;
  static constexpr int max_exponent = 16384;
  static constexpr int min_exponent = -16381;
  static T min() { return T::FromBits(0x8000000000000000ULL, 1); }
  static T max() { return T::FromBits(0xFFFFFFFFFFFFFFFFULL, 0x7FFE); }
  static T lowest() { return T::FromBits(0xFFFFFFFFFFFFFFFFULL, 0xFFFE); }
  static T epsilon() { return T::FromBits(0x8000000000000000ULL, 16383 - 63); }
  static T denorm_min() { return T::FromBits(1, 0); }
  static T infinity() { return T::FromBits(0x8000000000000000ULL, 0x7FFF); }
  static T quiet_NaN() { return T::FromBits(0xC000000000000000ULL, 0x7FFF); }
};

#include <quidlet/rtl/ShortNames.h>
