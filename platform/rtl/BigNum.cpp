// SPDX-License-Identifier: MIT
#include <quidlet/rtl/BigNum.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

#if defined(__GNUC__)
#define QUIDLET_TRAP() __builtin_trap()
#else
#define QUIDLET_TRAP() std::abort()
#endif

namespace quidlet {

// Relies on the top limb being nonzero, as Trim keeps it: limbs {0, 1} give 128 - 63 = 65 bits.
int TBigNum::BitLength() const
{
  if (FLimbs.empty())
    return 0;
  return static_cast<int>(FLimbs.size() * 64) - LeadingZeros(FLimbs.back());
}

// Restores the invariant that BitLength, Compare and IsZero depend on: the top limb is nonzero,
// and zero has no limbs.
void TBigNum::Trim()
{
  while (!FLimbs.empty() && FLimbs.back() == 0)
    FLimbs.pop_back();
}

void TBigNum::MulSmall(uint64_t Factor)
{
  uint64_t Carry = 0;
  for (uint64_t& Limb : FLimbs) {
    // Cannot overflow: (2^64 - 1)^2 plus a carry of at most 2^64 - 1 stays below 2^128.
    UInt128 P = static_cast<UInt128>(Limb) * Factor + Carry;
    Limb = static_cast<uint64_t>(P);
    Carry = static_cast<uint64_t>(P >> 64);
  }
  if (Carry)
    FLimbs.push_back(Carry);
  // Matters for a Factor of zero, which leaves zero limbs behind.
  Trim();
}

void TBigNum::AddSmall(uint64_t Addend)
{
  for (uint64_t& Limb : FLimbs) {
    if (!Addend)
      return;
    Limb += Addend;
    // The sum wrapped exactly when it is smaller than what was added; from here on Addend is only
    // the carry.
    Addend = Limb < Addend ? 1 : 0;
  }
  if (Addend)
    FLimbs.push_back(Addend);
}

void TBigNum::Add(const TBigNum& Other)
{
  if (FLimbs.size() < Other.FLimbs.size())
    FLimbs.resize(Other.FLimbs.size(), 0);
  uint64_t Carry = 0;
  for (size_t I = 0; I < FLimbs.size(); ++I) {
    const uint64_t B = I < Other.FLimbs.size() ? Other.FLimbs[I] : 0;
    // Past the end of Other with no carry left, the remaining limbs stay as they are.
    if (!B && !Carry && I >= Other.FLimbs.size())
      return;
    UInt128 Sum = static_cast<UInt128>(FLimbs[I]) + B + Carry;
    FLimbs[I] = static_cast<uint64_t>(Sum);
    Carry = static_cast<uint64_t>(Sum >> 64);
  }
  if (Carry)
    FLimbs.push_back(Carry);
}

// Takes 27 powers a step and the rest in one word: an Exponent of 60 multiplies twice by 5^27,
// then by 5^6 = 15625.
void TBigNum::MulPow5(unsigned Exponent)
{
  constexpr uint64_t Pow5_27 = 7450580596923828125ULL; // 5^27, the largest in 64 bits
  while (Exponent >= 27) {
    MulSmall(Pow5_27);
    Exponent -= 27;
  }
  uint64_t F = 1;
  while (Exponent--)
    F *= 5;
  if (F != 1)
    MulSmall(F);
}

void TBigNum::ShiftLeft(unsigned Bits)
{
  if (FLimbs.empty() || Bits == 0)
    return;
  const unsigned Words = Bits / 64, Rest = Bits % 64;
  // Shifts within the limbs first, then adds whole zero limbs below; 70 bits are 6 and one limb.
  // The test also avoids a shift by 64, which is undefined.
  if (Rest) {
    uint64_t Carry = 0;
    for (uint64_t& Limb : FLimbs) {
      uint64_t Next = Limb >> (64 - Rest);
      Limb = (Limb << Rest) | Carry;
      Carry = Next;
    }
    if (Carry)
      FLimbs.push_back(Carry);
  }
  FLimbs.insert(FLimbs.begin(), Words, 0);
}

void TBigNum::DropLowBits(unsigned Bits)
{
  // Clamped so that dropping more limbs than there are leaves zero. The top limb survives
  // otherwise, so no Trim is needed.
  const size_t Words = std::min<size_t>(Bits / 64, FLimbs.size());
  FLimbs.erase(FLimbs.begin(), FLimbs.begin() + static_cast<std::ptrdiff_t>(Words));
}

uint64_t TBigNum::DivSmall(uint64_t Divisor)
{
  uint64_t Rem = 0;
  // Long division from the top limb down. Rem stays below Divisor, so each partial quotient fits
  // in one limb.
  for (size_t I = FLimbs.size(); I-- > 0;)
    FLimbs[I] = Div128(Rem, FLimbs[I], Divisor, Rem);
  Trim();
  return Rem;
}

uint64_t TBigNum::Bits64(int Bit) const
{
  auto Word = [this](long I) -> uint64_t {
    return (I >= 0 && static_cast<size_t>(I) < FLimbs.size()) ? FLimbs[I] : 0;
  };
  // Rounds toward minus infinity so that R lies in 0..63 for a negative Bit too: -10 gives W = -1
  // and R = 54, and the places below bit 0 read as zeros.
  const long W = Bit >= 0 ? Bit / 64 : -((-Bit + 63) / 64);
  const int R = Bit - static_cast<int>(W * 64);
  if (R == 0)
    return Word(W);
  return (Word(W) >> R) | (Word(W + 1) << (64 - R));
}

int TBigNum::Compare(const TBigNum& A, const TBigNum& B)
{
  // Without leading zero limbs, the longer number is the larger one.
  if (A.FLimbs.size() != B.FLimbs.size())
    return A.FLimbs.size() < B.FLimbs.size() ? -1 : 1;
  for (size_t I = A.FLimbs.size(); I-- > 0;)
    if (A.FLimbs[I] != B.FLimbs[I])
      return A.FLimbs[I] < B.FLimbs[I] ? -1 : 1;
  return 0;
}

int TBigNum::CompareScaled(const TBigNum& A, long ExpA, const TBigNum& B, long ExpB)
{
  // Zero has no top bit, so the magnitude test below would misjudge it when its exponent is large.
  if (A.IsZero() || B.IsZero())
    return A.IsZero() ? (B.IsZero() ? 0 : -1) : 1;
  // Quick answer from the magnitudes before shifting anything.
  const long TopA = A.BitLength() + ExpA, TopB = B.BitLength() + ExpB;
  if (TopA != TopB)
    return TopA < TopB ? -1 : 1;
  // Only the operand with the larger exponent is shifted. As the tops are equal, the shift is just
  // the difference of the two bit lengths.
  const long Low = std::min(ExpA, ExpB);
  TBigNum SA = A, SB = B;
  SA.ShiftLeft(static_cast<unsigned>(ExpA - Low));
  SB.ShiftLeft(static_cast<unsigned>(ExpB - Low));
  return Compare(SA, SB);
}

TFixedNum::TFixedNum(UInt128 Value)
{
  FWords[0] = static_cast<uint64_t>(Value);
  FWords[1] = static_cast<uint64_t>(Value >> 64);
  FSize = 2;
  Trim();
}

int TFixedNum::BitLength() const
{
  return FSize ? FSize * 64 - LeadingZeros(FWords[FSize - 1]) : 0;
}

void TFixedNum::Trim()
{
  while (FSize && !FWords[FSize - 1])
    --FSize;
}

// Computes value * Factor + Addend in place; on zero, Addend becomes the only word. Factor must be
// nonzero, since nothing is trimmed here.
void TFixedNum::MulAdd(uint64_t Factor, uint64_t Addend)
{
  uint64_t Carry = Addend;
  for (int I = 0; I < FSize; ++I) {
    const UInt128 P = static_cast<UInt128>(FWords[I]) * Factor + Carry;
    FWords[I] = static_cast<uint64_t>(P);
    Carry = static_cast<uint64_t>(P >> 64);
  }
  if (Carry) {
    if (FSize == Capacity)
      QUIDLET_TRAP(); // callers stay far below the capacity
    FWords[FSize++] = Carry;
  }
}

// Computes (value * 10^19 + First) * 10^19 + Second in one pass: each low word of the first
// product goes straight into the second. Two free words are needed on entry, even if Trim then
// drops them.
void TFixedNum::MulAddE19Twice(uint64_t First, uint64_t Second)
{
  constexpr uint64_t E19 = 10000000000000000000ULL;
  uint64_t C1 = First, C2 = Second;
  for (int I = 0; I < FSize; ++I) {
    const UInt128 P = static_cast<UInt128>(FWords[I]) * E19 + C1;
    C1 = static_cast<uint64_t>(P >> 64);
    const UInt128 Q = static_cast<UInt128>(static_cast<uint64_t>(P)) * E19 + C2;
    C2 = static_cast<uint64_t>(Q >> 64);
    FWords[I] = static_cast<uint64_t>(Q);
  }
  // The first product's top word C1 still takes the second factor.
  const UInt128 Q = static_cast<UInt128>(C1) * E19 + C2;
  for (const uint64_t Word : {static_cast<uint64_t>(Q), static_cast<uint64_t>(Q >> 64)}) {
    if (FSize == Capacity)
      QUIDLET_TRAP(); // callers stay far below the capacity
    FWords[FSize++] = Word;
  }
  Trim();
}

void TFixedNum::MulPow5(unsigned Exponent)
{
  constexpr uint64_t Pow5_27 = 7450580596923828125ULL; // 5^27, the largest in 64 bits
  for (; Exponent >= 27; Exponent -= 27)
    MulAdd(Pow5_27, 0);
  uint64_t F = 1;
  while (Exponent--)
    F *= 5;
  if (F != 1)
    MulAdd(F, 0);
}

// Bit must not be negative here, unlike in TBigNum::Bits64.
uint64_t TFixedNum::Bits64(int Bit) const
{
  const int W = Bit / 64, R = Bit % 64;
  const uint64_t Low = W < FSize ? FWords[W] : 0;
  if (R == 0)
    return Low;
  const uint64_t High = W + 1 < FSize ? FWords[W + 1] : 0;
  return (Low >> R) | (High << (64 - R));
}

bool TFixedNum::AnyBitBelow(int Bit) const
{
  const int W = Bit / 64, R = Bit % 64;
  for (int I = 0; I < W && I < FSize; ++I)
    if (FWords[I])
      return true;
  // The left shift pushes out bit R and those above it, leaving only the bits below; R is tested
  // first because a shift by 64 is undefined.
  return R && W < FSize && (FWords[W] << (64 - R));
}

// Returns the value shifted right by Bit and keeps the bits below: 13 split at bit 2 returns 3 and
// leaves 1. The part above must fit in 128 bits, and is read before the words are cut.
UInt128 TFixedNum::SplitAt(int Bit)
{
  const UInt128 Top = Bits64(Bit) | (static_cast<UInt128>(Bits64(Bit + 64)) << 64);
  const int W = Bit / 64, R = Bit % 64;
  if (W < FSize) {
    FSize = W + 1;
    FWords[W] = R ? FWords[W] & ((1ULL << R) - 1) : 0;
    Trim();
  }
  return Top;
}

} // namespace quidlet
