// SPDX-License-Identifier: MIT
#pragma once
// Unsigned big integers for the exact cases of number text. Internal to the
// run-time library.
//
// TBigNum: growable, enough to build an integer from decimal digits, scale by
// powers of 2 and 5, and compare (the writer and the power tables).
// TFixedNum: held in place with a fixed capacity, for the reader's exact
// comparisons, which then allocate nothing.

#include <quidlet/Export.h>
#include <quidlet/rtl/UInt128.h>

#include <cstdint>
#include <vector>

namespace quidlet {

class QUIDLET_EXPORT TBigNum {
public:
  TBigNum() = default;
  explicit TBigNum(uint64_t Value) { if (Value) FLimbs.push_back(Value); }

  bool IsZero() const { return FLimbs.empty(); }
  // Number of significant bits.
  int BitLength() const;
  void MulSmall(uint64_t Factor);
  void AddSmall(uint64_t Addend);
  void Add(const TBigNum& Other);
  void MulPow5(unsigned Exponent);
  void ShiftLeft(unsigned Bits);
  // Drops the lowest whole limbs (Bits a multiple of 64): a floor division by 2^Bits.
  void DropLowBits(unsigned Bits);
  // Divides by Divisor (nonzero), keeping the floor; returns the remainder.
  uint64_t DivSmall(uint64_t Divisor);
  // The bits [Bit, Bit+64) as one word (bits beyond the top are zero).
  uint64_t Bits64(int Bit) const;

  // Compares A * 2^ExpA with B * 2^ExpB (exponents may be negative).
  static int CompareScaled(const TBigNum& A, long ExpA, const TBigNum& B, long ExpB);
  static int Compare(const TBigNum& A, const TBigNum& B);

private:
  void Trim();
  std::vector<uint64_t> FLimbs; // least significant first, no leading zero limbs
};

// At most Capacity words: enough for any integer below 2^16640, which covers
// every value the reader compares (Extended values and their halfway points
// lie below 2^16385, and their fractions have at most 16446 bits).
class QUIDLET_EXPORT TFixedNum {
public:
  static constexpr int Capacity = 264;

  TFixedNum() = default;
  explicit TFixedNum(UInt128 Value);

  bool IsZero() const { return FSize == 0; }
  int BitLength() const;
  // this = this * Factor + Addend.
  void MulAdd(uint64_t Factor, uint64_t Addend);
  // this = (this * 10^19 + First) * 10^19 + Second, the two steps chained
  // word by word in one pass (First, Second < 10^19).
  void MulAddE19Twice(uint64_t First, uint64_t Second);
  void MulPow5(unsigned Exponent);
  // The bits [Bit, Bit + 64) as one word (zero beyond the top; Bit >= 0).
  uint64_t Bits64(int Bit) const;
  // Whether any bit below Bit is set.
  bool AnyBitBelow(int Bit) const;
  // Keeps the bits below Bit, returning those from Bit up (at most 128 of them).
  UInt128 SplitAt(int Bit);

private:
  void Trim();
  uint64_t FWords[Capacity]; // least significant first; only FSize are in use
  int FSize = 0;
};

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
