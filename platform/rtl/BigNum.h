#pragma once
// A small unsigned big integer for the exact cases of number text: enough to
// build an integer from decimal digits, scale by powers of 2 and 5, and compare.
// Internal to the run-time library.

#include <cstdint>
#include <vector>

class TBigNum {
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
