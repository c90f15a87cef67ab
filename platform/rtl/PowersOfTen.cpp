// SPDX-License-Identifier: MIT
#include <quidlet/rtl/PowersOfTen.h>
#include <quidlet/rtl/BigNum.h>

#include <cstddef>
#include <vector>

namespace quidlet {

namespace {

constexpr int StepBits = 64;          // 10^Q = 10^(64 j) * 10^r, r in [0, 64)
constexpr int Steps = (Pow10Max + StepBits - 1) / StepBits + 1;

TPow10 TopBits(const TBigNum& Value, int ExtraExponent, bool Exact)
{
  const int Len = Value.BitLength();
  TPow10 P;
  P.Hi = Value.Bits64(Len - 64);
  P.Lo = Value.Bits64(Len - 128);
  P.Exponent = Len - 128 + ExtraExponent;
  P.Exact = Exact;
  return P;
}

// The truncated top 128 bits of A * B, each of which is truncated itself.
TPow10 Multiply(const TPow10& A, const TPow10& B)
{
  const UInt128 LL = static_cast<UInt128>(A.Lo) * B.Lo;
  const UInt128 LH = static_cast<UInt128>(A.Lo) * B.Hi;
  const UInt128 HL = static_cast<UInt128>(A.Hi) * B.Lo;
  const UInt128 HH = static_cast<UInt128>(A.Hi) * B.Hi;
  // 256-bit sum, words W0..W3
  UInt128 Mid = (LL >> 64) + static_cast<uint64_t>(LH) + static_cast<uint64_t>(HL);
  uint64_t W1 = static_cast<uint64_t>(Mid);
  UInt128 Upper = (Mid >> 64) + (LH >> 64) + (HL >> 64) + static_cast<uint64_t>(HH);
  uint64_t W2 = static_cast<uint64_t>(Upper);
  uint64_t W3 = static_cast<uint64_t>((Upper >> 64) + (HH >> 64));
  TPow10 P;
  int Shift = 0;
  if (!(W3 >> 63)) {
    Shift = 1;
    W3 = (W3 << 1) | (W2 >> 63);
    W2 = (W2 << 1) | (W1 >> 63);
  }
  P.Hi = W3;
  P.Lo = W2;
  P.Exponent = A.Exponent + B.Exponent + 128 - Shift;
  P.Exact = false; // only used for |Q| >= 64, never exact in 128 bits
  return P;
}

TPow10 Compose(const std::vector<TPow10>& Small, const std::vector<TPow10>& Up, const std::vector<TPow10>& Down, int Q)
{
  if (Q >= 0) {
    const int J = Q / StepBits, R = Q % StepBits;
    return J == 0 ? Small[R] : Multiply(Up[J], Small[R]);
  }
  const int J = (-Q + StepBits - 1) / StepBits, R = Q + J * StepBits;
  return R == 0 ? Down[J] : Multiply(Down[J], Small[R]);
}

// The powers met in everyday numbers are kept ready: the same entries as the
// product of two table entries gives, so with the same error bound.
constexpr int NearMax = 400;

struct TTable {
  std::vector<TPow10> Small, Up, Down, Near;
  TTable()
  {
    // 10^r for r in [0, 64): exact integers.
    TBigNum Big(1);
    for (int R = 0; R < StepBits; ++R) {
      Small.push_back(TopBits(Big, 0, R <= 55)); // 5^55 < 2^128 <= 5^56
      Big.MulSmall(10);
    }
    // 10^(64 j) and 10^(-64 j), kept to about 300 bits and truncated at every
    // step: the lost part stays far below the 128 bits kept.
    TBigNum Pos(1), Neg(1);
    Neg.ShiftLeft(319);
    int PosExponent = 0, NegExponent = -319;
    for (int J = 0; J < Steps; ++J) {
      Up.push_back(TopBits(Pos, PosExponent, J == 0));
      Down.push_back(TopBits(Neg, NegExponent, J == 0));
      for (int K = 0; K < 4; ++K) {
        Pos.MulSmall(10000000000000000ULL);
        while (Pos.BitLength() > 384) {
          Pos.DropLowBits(64);
          PosExponent += 64;
        }
        Neg.DivSmall(10000000000000000ULL);
        while (Neg.BitLength() < 300) {
          Neg.ShiftLeft(64);
          NegExponent -= 64;
        }
      }
    }
    for (int Q = -NearMax; Q <= NearMax; ++Q)
      Near.push_back(Compose(Small, Up, Down, Q));
  }
};

} // namespace

// Beyond the everyday range one 128x128-bit product per call keeps the
// start-up cost to short tables (a full table took about a millisecond to
// build).
TPow10 Pow10(int Q)
{
  static const TTable Table;
  if (Q >= -NearMax && Q <= NearMax)
    return Table.Near[static_cast<size_t>(Q + NearMax)];
  return Compose(Table.Small, Table.Up, Table.Down, Q);
}

} // namespace quidlet
