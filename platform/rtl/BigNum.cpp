#include "rtl/BigNum.h"

#include <algorithm>

__extension__ typedef unsigned __int128 UInt128;

int TBigNum::BitLength() const
{
  if (FLimbs.empty())
    return 0;
  return static_cast<int>(FLimbs.size() * 64) - __builtin_clzll(FLimbs.back());
}

void TBigNum::Trim()
{
  while (!FLimbs.empty() && FLimbs.back() == 0)
    FLimbs.pop_back();
}

void TBigNum::MulSmall(uint64_t Factor)
{
  uint64_t Carry = 0;
  for (uint64_t& Limb : FLimbs) {
    UInt128 P = static_cast<UInt128>(Limb) * Factor + Carry;
    Limb = static_cast<uint64_t>(P);
    Carry = static_cast<uint64_t>(P >> 64);
  }
  if (Carry)
    FLimbs.push_back(Carry);
  Trim();
}

void TBigNum::AddSmall(uint64_t Addend)
{
  for (uint64_t& Limb : FLimbs) {
    if (!Addend)
      return;
    Limb += Addend;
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
    if (!B && !Carry && I >= Other.FLimbs.size())
      return;
    UInt128 Sum = static_cast<UInt128>(FLimbs[I]) + B + Carry;
    FLimbs[I] = static_cast<uint64_t>(Sum);
    Carry = static_cast<uint64_t>(Sum >> 64);
  }
  if (Carry)
    FLimbs.push_back(Carry);
}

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
  const size_t Words = std::min<size_t>(Bits / 64, FLimbs.size());
  FLimbs.erase(FLimbs.begin(), FLimbs.begin() + static_cast<std::ptrdiff_t>(Words));
}

uint64_t TBigNum::DivSmall(uint64_t Divisor)
{
  UInt128 Rem = 0;
  for (size_t I = FLimbs.size(); I-- > 0;) {
    UInt128 Cur = (Rem << 64) | FLimbs[I];
    FLimbs[I] = static_cast<uint64_t>(Cur / Divisor);
    Rem = Cur % Divisor;
  }
  Trim();
  return static_cast<uint64_t>(Rem);
}

uint64_t TBigNum::Bits64(int Bit) const
{
  auto Word = [this](long I) -> uint64_t {
    return (I >= 0 && static_cast<size_t>(I) < FLimbs.size()) ? FLimbs[I] : 0;
  };
  const long W = Bit >= 0 ? Bit / 64 : -((-Bit + 63) / 64);
  const int R = Bit - static_cast<int>(W * 64);
  if (R == 0)
    return Word(W);
  return (Word(W) >> R) | (Word(W + 1) << (64 - R));
}

int TBigNum::Compare(const TBigNum& A, const TBigNum& B)
{
  if (A.FLimbs.size() != B.FLimbs.size())
    return A.FLimbs.size() < B.FLimbs.size() ? -1 : 1;
  for (size_t I = A.FLimbs.size(); I-- > 0;)
    if (A.FLimbs[I] != B.FLimbs[I])
      return A.FLimbs[I] < B.FLimbs[I] ? -1 : 1;
  return 0;
}

int TBigNum::CompareScaled(const TBigNum& A, long ExpA, const TBigNum& B, long ExpB)
{
  if (A.IsZero() || B.IsZero())
    return A.IsZero() ? (B.IsZero() ? 0 : -1) : 1;
  // Quick answer from the magnitudes before shifting anything.
  const long TopA = A.BitLength() + ExpA, TopB = B.BitLength() + ExpB;
  if (TopA != TopB)
    return TopA < TopB ? -1 : 1;
  const long Low = std::min(ExpA, ExpB);
  TBigNum SA = A, SB = B;
  SA.ShiftLeft(static_cast<unsigned>(ExpA - Low));
  SB.ShiftLeft(static_cast<unsigned>(ExpB - Low));
  return Compare(SA, SB);
}
