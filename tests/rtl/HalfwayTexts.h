// SPDX-License-Identifier: MIT
#pragma once
// Decimal texts of exact halfway points between neighbouring Extended values,
// made with plain base-10^9 arithmetic of their own (independent of the
// reader's big numbers), for tests and benchmarks.
//
// A halfway point is (2M + 1) * 2^K with a 64-bit significand M: for K >= 0 an
// integer, for K = -T the decimal (2M + 1) * 5^T * 10^-T.

#include <cstdint>
#include <string>
#include <vector>

namespace halfway {

__extension__ typedef unsigned __int128 UInt128;

// Unsigned integer in base 10^9, least significant limb first.
class TDecimalInt {
public:
  explicit TDecimalInt(UInt128 V)
  {
    do {
      FLimbs.push_back(static_cast<uint32_t>(V % Base));
      V /= Base;
    } while (V);
  }

  void Mul(uint32_t Factor)
  {
    uint64_t Carry = 0;
    for (uint32_t& L : FLimbs) {
      const uint64_t P = static_cast<uint64_t>(L) * Factor + Carry;
      L = static_cast<uint32_t>(P % Base);
      Carry = P / Base;
    }
    while (Carry) {
      FLimbs.push_back(static_cast<uint32_t>(Carry % Base));
      Carry /= Base;
    }
  }

  size_t Digits() const
  {
    size_t N = (FLimbs.size() - 1) * 9;
    for (uint32_t Top = FLimbs.back(); Top; Top /= 10)
      ++N;
    return N;
  }

  std::string Text() const
  {
    std::string S = std::to_string(FLimbs.back());
    for (size_t I = FLimbs.size() - 1; I-- > 0;) {
      const std::string Limb = std::to_string(FLimbs[I]);
      S.append(9 - Limb.size(), '0');
      S += Limb;
    }
    return S;
  }

private:
  static constexpr uint32_t Base = 1000000000;
  std::vector<uint32_t> FLimbs;
};

// Multiplies by Factor (2 or 5) until the integer has Digits digits, counting
// the factors in Count; each factor adds at most one digit, so it lands on it.
inline void GrowTo(TDecimalInt& V, size_t Digits, uint32_t Factor, int& Count)
{
  const uint32_t Big = Factor == 2 ? (1u << 29) : 1220703125u; // 2^29, 5^13
  const int BigCount = Factor == 2 ? 29 : 13;
  while (V.Digits() + 10 < Digits) {
    V.Mul(Big);
    Count += BigCount;
  }
  while (V.Digits() < Digits) {
    V.Mul(Factor);
    ++Count;
  }
}

inline UInt128 Odd(uint64_t M) { return (static_cast<UInt128>(M | (1ULL << 63)) << 1) | 1; }

// The halfway point above the normal significand M (top bit forced) times
// 2^K, as an integer of exactly Digits digits (Digits >= 20; K is chosen).
inline std::string IntegerHalfway(uint64_t M, size_t Digits)
{
  TDecimalInt V(Odd(M));
  int K = 0;
  GrowTo(V, Digits, 2, K);
  return V.Text();
}

// The halfway point above M times 2^-T, T chosen so that it has exactly Digits
// significant digits, written "<digits>E-<T>".
inline std::string FractionHalfway(uint64_t M, size_t Digits)
{
  TDecimalInt V(Odd(M));
  int T = 0;
  GrowTo(V, Digits, 5, T);
  return V.Text() + "E-" + std::to_string(T);
}

// The same text moved by one unit of its last significant digit, up or down:
// the nearest texts of that length that are not the halfway point. The last
// digit of a halfway point is never 0; a 9 only moves down, a 1 only up.
inline std::string Nudged(std::string Text, bool Up)
{
  const size_t E = Text.find('E');
  const size_t Last = (E == std::string::npos ? Text.size() : E) - 1;
  char& D = Text[Last];
  if (D == '9')
    Up = false;
  else if (D == '0' || D == '1')
    Up = true;
  D = static_cast<char>(D + (Up ? 1 : -1));
  return Text;
}

} // namespace halfway
