// SPDX-License-Identifier: MIT
#pragma once
// Unsigned 128-bit integers for the number text and the software Extended.
// Where the compiler has a 128-bit integer type and the x87 path is built,
// UInt128 is that type (as fast as before); otherwise it is TUInt128, plain
// standard C++ whose only helpers, the 64x64-bit product and the 128/64-bit
// quotient, use a compiler builtin where one exists. Internal.

#include <quidlet/Export.h>
#include <bit>
#include <compare>
#include <cstdint>

#if defined(_MSC_VER) && defined(_M_X64)
#include <intrin.h>
#endif

namespace quidlet {

// Leading and trailing zero bits of a nonzero word: the compiler's builtin
// where it has one (no test for zero), the standard functions elsewhere.
inline int LeadingZeros(uint64_t V)
{
#if defined(__GNUC__)
  return __builtin_clzll(V);
#else
  return std::countl_zero(V);
#endif
}
inline int TrailingZeros(uint64_t V)
{
#if defined(__GNUC__)
  return __builtin_ctzll(V);
#else
  return std::countr_zero(V);
#endif
}

// The full product A * B: the high word returned, the low one in Low.
inline uint64_t Mul64Portable(uint64_t A, uint64_t B, uint64_t& Low)
{
  const uint64_t ALo = A & 0xFFFFFFFFu, AHi = A >> 32, BLo = B & 0xFFFFFFFFu, BHi = B >> 32;
  const uint64_t LL = ALo * BLo, LH = ALo * BHi, HL = AHi * BLo, HH = AHi * BHi;
  const uint64_t Mid = (LL >> 32) + (LH & 0xFFFFFFFFu) + (HL & 0xFFFFFFFFu);
  Low = (Mid << 32) | (LL & 0xFFFFFFFFu);
  return HH + (LH >> 32) + (HL >> 32) + (Mid >> 32);
}

// (High:Low) / Divisor with High < Divisor: the quotient, the remainder in
// Remainder. Two steps of 32-bit digits on a normalised divisor.
inline uint64_t Div128Portable(uint64_t High, uint64_t Low, uint64_t Divisor, uint64_t& Remainder)
{
  const int S = std::countl_zero(Divisor);
  Divisor <<= S;
  uint64_t Un32 = S ? (High << S) | (Low >> (64 - S)) : High;
  const uint64_t Un10 = Low << S;
  const uint64_t Vn1 = Divisor >> 32, Vn0 = Divisor & 0xFFFFFFFFu;
  const uint64_t Un1 = Un10 >> 32, Un0 = Un10 & 0xFFFFFFFFu;
  auto Digit = [&](uint64_t Top, uint64_t Next) {
    uint64_t Q = Top / Vn1, R = Top - Q * Vn1;
    while (Q >> 32 || Q * Vn0 > ((R << 32) | Next)) {
      --Q;
      R += Vn1;
      if (R >> 32)
        break;
    }
    return Q;
  };
  const uint64_t Q1 = Digit(Un32, Un1);
  const uint64_t Un21 = (Un32 << 32) + Un1 - Q1 * Divisor;
  const uint64_t Q0 = Digit(Un21, Un0);
  Remainder = ((Un21 << 32) + Un0 - Q0 * Divisor) >> S;
  return (Q1 << 32) | Q0;
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 TBuiltinUInt128;
#endif

inline uint64_t Mul64(uint64_t A, uint64_t B, uint64_t& Low)
{
#if defined(__SIZEOF_INT128__)
  const TBuiltinUInt128 P = static_cast<TBuiltinUInt128>(A) * B;
  Low = static_cast<uint64_t>(P);
  return static_cast<uint64_t>(P >> 64);
#elif defined(_MSC_VER) && defined(_M_X64)
  uint64_t High;
  Low = _umul128(A, B, &High);
  return High;
#else
  return Mul64Portable(A, B, Low);
#endif
}

inline uint64_t Div128(uint64_t High, uint64_t Low, uint64_t Divisor, uint64_t& Remainder)
{
#if defined(__SIZEOF_INT128__)
  const TBuiltinUInt128 N = (static_cast<TBuiltinUInt128>(High) << 64) | Low;
  Remainder = static_cast<uint64_t>(N % Divisor);
  return static_cast<uint64_t>(N / Divisor);
#else
  return Div128Portable(High, Low, Divisor, Remainder);
#endif
}

class QUIDLET_EXPORT TUInt128 {
public:
  constexpr TUInt128() = default;
  constexpr TUInt128(uint64_t Value) : FLo(Value) {}
  constexpr TUInt128(uint64_t High, uint64_t Low) : FLo(Low), FHi(High) {}

  constexpr uint64_t High() const { return FHi; }
  constexpr uint64_t Low() const { return FLo; }
  constexpr explicit operator uint64_t() const { return FLo; }
  constexpr explicit operator bool() const { return (FLo | FHi) != 0; }

  friend constexpr TUInt128 operator<<(TUInt128 A, int S)
  {
    if (S == 0)
      return A;
    if (S >= 64)
      return TUInt128(S >= 128 ? 0 : A.FLo << (S - 64), 0);
    return TUInt128((A.FHi << S) | (A.FLo >> (64 - S)), A.FLo << S);
  }
  friend constexpr TUInt128 operator>>(TUInt128 A, int S)
  {
    if (S == 0)
      return A;
    if (S >= 64)
      return TUInt128(0, S >= 128 ? 0 : A.FHi >> (S - 64));
    return TUInt128(A.FHi >> S, (A.FLo >> S) | (A.FHi << (64 - S)));
  }
  friend constexpr TUInt128 operator|(TUInt128 A, TUInt128 B) { return TUInt128(A.FHi | B.FHi, A.FLo | B.FLo); }
  friend constexpr TUInt128 operator&(TUInt128 A, TUInt128 B) { return TUInt128(A.FHi & B.FHi, A.FLo & B.FLo); }
  friend constexpr TUInt128 operator+(TUInt128 A, TUInt128 B)
  {
    const uint64_t Lo = A.FLo + B.FLo;
    return TUInt128(A.FHi + B.FHi + (Lo < A.FLo), Lo);
  }
  friend constexpr TUInt128 operator-(TUInt128 A, TUInt128 B)
  {
    return TUInt128(A.FHi - B.FHi - (A.FLo < B.FLo), A.FLo - B.FLo);
  }
  friend TUInt128 operator*(TUInt128 A, TUInt128 B)
  {
    uint64_t Lo;
    const uint64_t Hi = Mul64(A.FLo, B.FLo, Lo);
    return TUInt128(Hi + A.FHi * B.FLo + A.FLo * B.FHi, Lo);
  }
  TUInt128& operator<<=(int S) { return *this = *this << S; }
  TUInt128& operator>>=(int S) { return *this = *this >> S; }
  TUInt128& operator|=(TUInt128 B) { return *this = *this | B; }
  TUInt128& operator&=(TUInt128 B) { return *this = *this & B; }
  TUInt128& operator+=(TUInt128 B) { return *this = *this + B; }
  TUInt128& operator-=(TUInt128 B) { return *this = *this - B; }
  friend constexpr bool operator==(TUInt128 A, TUInt128 B) = default;
  friend constexpr std::strong_ordering operator<=>(TUInt128 A, TUInt128 B)
  {
    return A.FHi != B.FHi ? A.FHi <=> B.FHi : A.FLo <=> B.FLo;
  }

private:
  uint64_t FLo = 0;
  uint64_t FHi = 0;
};

#if defined(__SIZEOF_INT128__) && !defined(QUIDLET_SOFT_EXTENDED)
using UInt128 = TBuiltinUInt128;
#else
using UInt128 = TUInt128;
#endif

inline uint64_t High64(UInt128 V) { return static_cast<uint64_t>(V >> 64); }

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
