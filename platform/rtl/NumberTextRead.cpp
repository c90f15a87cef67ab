// SPDX-License-Identifier: MIT
// Reading number text: a strict parse, then the correctly rounded value.
// Short texts with small exponents are one exact x87 operation. Others take
// the first 38 significant digits times a 128-bit power of ten; the error
// bound of that product settles the rounding unless the value lies within
// about 2^-56 of a unit in the last place of a halfway point. Only then are
// the digits compared exactly with that halfway point (see CompareHalfway).

#include <quidlet/rtl/BigNum.h>
#include <quidlet/rtl/ExtendedBits.h>
#include <quidlet/rtl/NumberText.h>
#include <quidlet/rtl/PowersOfTen.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__GNUC__)
#define QUIDLET_ALWAYS_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define QUIDLET_ALWAYS_INLINE __forceinline
#else
#define QUIDLET_ALWAYS_INLINE inline
#endif

namespace quidlet {

namespace {

constexpr uint64_t E19 = 10000000000000000000ULL;
constexpr uint64_t Pow5_27 = 7450580596923828125ULL;

const uint64_t SmallPowers[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
  10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL,
  1000000000000ULL, 10000000000000ULL, 100000000000000ULL, 1000000000000000ULL,
  10000000000000000ULL, 100000000000000000ULL, 1000000000000000000ULL, E19};

int BitLength(UInt128 V)
{
  const uint64_t High = static_cast<uint64_t>(V >> 64);
  return High ? 128 - LeadingZeros(High) : V ? 64 - LeadingZeros(static_cast<uint64_t>(V)) : 0;
}

bool IsDigit(char C) { return static_cast<unsigned char>(C - '0') < 10; }

uint64_t Load8(const char* P)
{
  uint64_t V;
  std::memcpy(&V, P, 8);
  return V;
}

// Per byte, zero where the byte is an ASCII digit: high nibble 3, and adding
// 6 does not carry out of the low one. A carry out of a byte >= 0xFA can only
// spoil the bytes after it, never the first non-digit found.
uint64_t NonDigits(uint64_t V)
{
  return ((V & 0xF0F0F0F0F0F0F0F0ULL) ^ 0x3030303030303030ULL) |
         (((V + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) ^ 0x3030303030303030ULL);
}

// Eight digit values 0..9 (the first in the lowest byte) as one number.
uint64_t EightValues(uint64_t V)
{
  V = V * 10 + (V >> 8); // pairs
  return (((V & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
          (((V >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >> 32;
}

// Eight ASCII digits (the first in the lowest byte) as one number.
uint64_t EightDigitsValue(uint64_t V) { return EightValues(V - 0x3030303030303030ULL); }

// Whether a run of digits holds any but '0'.
bool AnyNonzero(std::string_view Run)
{
  const char* P = Run.data();
  const char* const End = P + Run.size();
  for (; End - P >= 8; P += 8) {
    if (Load8(P) != 0x3030303030303030ULL)
      return true;
  }
  for (; P < End; ++P)
    if (*P != '0')
      return true;
  return false;
}

// Length digits at P, all known to be digits, as one number.
uint64_t RunValue(const char* P, int Length)
{
  uint64_t V = 0;
  for (; Length >= 8; Length -= 8, P += 8)
    V = V * 100000000 + EightDigitsValue(Load8(P));
  for (; Length > 0; --Length)
    V = V * 10 + static_cast<unsigned>(*P++ - '0');
  return V;
}

// The significant digits of the mantissa (first to last nonzero digit over
// both runs) and the power of ten of the first one.
struct TDigits {
  std::string_view Int, Frac;
  int64_t First = 0, Count = 0;
  int64_t Top = 0;

  char Digit(int64_t Index) const
  {
    const int64_t I = First + Index;
    return I < static_cast<int64_t>(Int.size()) ? Int[I] : Frac[I - Int.size()];
  }

  // The Length (<= 19) digits from Index on as one number; digits outside the
  // significant ones are zeros.
  uint64_t Chunk(int64_t Index, int Length) const
  {
    if (Index >= 0 && Index + Length <= Count) {
      const int64_t I = First + Index, IntSize = static_cast<int64_t>(Int.size());
      if (I + Length <= IntSize)
        return RunValue(Int.data() + I, Length);
      if (I >= IntSize)
        return RunValue(Frac.data() + (I - IntSize), Length);
    }
    uint64_t V = 0;
    for (int J = 0; J < Length; ++J, ++Index)
      V = V * 10 + (Index >= 0 && Index < Count ? static_cast<unsigned>(Digit(Index) - '0') : 0);
    return V;
  }

  // The same for Length <= 27.
  UInt128 Chunk27(int64_t Index, int Length) const
  {
    if (Length <= 19)
      return Chunk(Index, Length);
    return static_cast<UInt128>(Chunk(Index, Length - 19)) * E19 + Chunk(Index + Length - 19, 19);
  }

  // The digits at the powers of ten [Low, Low + Length) as one number.
  UInt128 ChunkAt(int64_t Low, int Length) const { return Chunk27(Top - (Low + Length - 1), Length); }
};

// The grammar's parts, and the first 38 significant digits gathered on the
// way: 19 in Hi, up to 19 more in Lo.
struct TParsed {
  bool Negative;
  std::string_view Int, Frac;
  int Exponent;
  uint64_t Hi, Lo;
  int LoDigits;
  int64_t Significant; // digits from the first nonzero one, trailing zeros included
  bool NonzeroDropped;

  // The first 38 significant digits into Hi and Lo, given the number of
  // leading zeros; beyond them only whether any digit is nonzero.
  void TakeLong(size_t Zeros)
  {
    Hi = Lo = 0;
    LoDigits = 0;
    int Taken = 0;
    for (std::string_view Run : {Int, Frac}) {
      if (Zeros >= Run.size()) {
        Zeros -= Run.size();
        continue;
      }
      size_t I = Zeros;
      Zeros = 0;
      if (Taken < 19) {
        const int K = static_cast<int>(std::min<size_t>(19 - Taken, Run.size() - I));
        Hi = Hi * SmallPowers[K] + RunValue(Run.data() + I, K);
        Taken += K;
        I += static_cast<size_t>(K);
      }
      if (Taken >= 19 && Taken < 38) {
        const int K = static_cast<int>(std::min<size_t>(38 - Taken, Run.size() - I));
        Lo = Lo * SmallPowers[K] + RunValue(Run.data() + I, K);
        LoDigits += K;
        Taken += K;
        I += static_cast<size_t>(K);
      }
      NonzeroDropped = NonzeroDropped || AnyNonzero(Run.substr(I));
    }
  }
};

// Digits from P on, accumulated into W (wrapping when there are too many),
// eight bytes at a time; returns the end of the run. Near the end of a text
// of eight bytes or more the last eight are loaded and the ones already read
// shifted out, so short runs take one step too.
QUIDLET_ALWAYS_INLINE const char* ScanDigits(const char* P, const char* Begin, const char* End,
                                                             uint64_t& W)
{
  for (;;) {
    uint64_t V;
    if (End - P >= 8) {
      V = Load8(P);
    } else if (End - Begin >= 8 && P < End) {
      V = Load8(End - 8) >> (8 * (8 - (End - P))); // zero bytes past the end stop the run
    } else {
      while (P < End && IsDigit(*P))
        W = W * 10 + static_cast<unsigned>(*P++ - '0');
      return P;
    }
    const uint64_t Stop = NonDigits(V);
    if (!Stop) {
      W = W * 100000000 + EightDigitsValue(V);
      P += 8;
      continue;
    }
    const int Digits = TrailingZeros(Stop) / 8;
    if (Digits) {
      // The digits moved to the top bytes, zeros (leading zero digits) below;
      // no borrow reaches them from the bytes before.
      const uint64_t Values = (V - 0x3030303030303030ULL) << (64 - 8 * Digits);
      W = W * SmallPowers[Digits] + EightValues(Values);
    }
    return P + Digits;
  }
}

QUIDLET_ALWAYS_INLINE bool Parse(std::string_view S, char Separator, TParsed& Out)
{
  const char* P = S.data();
  const char* const End = P + S.size();
  while (P < End && *P == ' ')
    ++P;
  Out.Negative = false;
  if (P < End && (*P == '+' || *P == '-'))
    Out.Negative = *P++ == '-';
  // All digits go into W first; only a mantissa of more than 19 significant
  // digits is gathered again the careful way.
  uint64_t W = 0;
  const char* IntStart = P;
  P = ScanDigits(P, S.data(), End, W);
  Out.Int = std::string_view(IntStart, static_cast<size_t>(P - IntStart));
  Out.Frac = std::string_view();
  bool HasSeparator = false;
  if (P < End && *P == Separator) {
    HasSeparator = true;
    const char* FracStart = ++P;
    P = ScanDigits(P, S.data(), End, W);
    Out.Frac = std::string_view(FracStart, static_cast<size_t>(P - FracStart));
  }
  if (Out.Int.empty() && !HasSeparator)
    return false;
  int Exponent = 0;
  if (P < End && (*P == 'E' || *P == 'e')) {
    ++P;
    bool ExpNegative = false;
    if (P < End && (*P == '+' || *P == '-'))
      ExpNegative = *P++ == '-';
    // Digits are taken only while the exponent is below 500; a digit left
    // over fails the end-of-text test below.
    while (P < End && IsDigit(*P) && Exponent < 500)
      Exponent = Exponent * 10 + (*P++ - '0');
    if (ExpNegative)
      Exponent = -Exponent;
  }
  while (P < End && *P == ' ')
    ++P;
  if (P != End)
    return false;
  Out.Exponent = Exponent;

  size_t Zeros = 0;
  while (Zeros < Out.Int.size() && Out.Int[Zeros] == '0')
    ++Zeros;
  if (Zeros == Out.Int.size())
    while (Zeros - Out.Int.size() < Out.Frac.size() && Out.Frac[Zeros - Out.Int.size()] == '0')
      ++Zeros;
  Out.Significant = static_cast<int64_t>(Out.Int.size() + Out.Frac.size() - Zeros);
  Out.NonzeroDropped = false;
  if (Out.Significant <= 19) {
    Out.Hi = W;
    Out.Lo = 0;
    Out.LoDigits = 0;
  } else {
    Out.TakeLong(Zeros);
  }
  return true;
}

// All significant digits, for the exact comparison.
TDigits Digits(const TParsed& P)
{
  TDigits D;
  D.Int = P.Int;
  D.Frac = P.Frac;
  const int64_t IntLen = static_cast<int64_t>(P.Int.size());
  const int64_t Len = IntLen + static_cast<int64_t>(P.Frac.size());
  auto At = [&](int64_t I) { return I < IntLen ? P.Int[I] : P.Frac[I - IntLen]; };
  int64_t First = 0;
  while (First < Len && At(First) == '0')
    ++First;
  int64_t Last = Len - 1;
  while (Last >= First && At(Last) == '0')
    --Last;
  D.First = First;
  D.Count = Last - First + 1;
  D.Top = P.Exponent + (IntLen - 1 - First);
  return D;
}

// The sign of the value minus the halfway point b = (2 M + 1) * 2^(E - 1).
//
// Where b is an integer (E >= 1) the text's integer digits are made a binary
// number, 38 digits a pass (two chained word products by 10^19), digits below
// the units counting only as "more"; b has 65 significant bits, so comparing
// with it is a look at the top and a test for zeros below. Where b has a
// fraction it has finitely many decimal digits: they are made 27 at a time,
// from its binary fraction times 5^27 (the fraction shortens by 27 bits a
// step), and compared with the text's digits at the same places; a run of
// zeros before the first significant digit is skipped in one multiplication
// by a power of five. The cost is quadratic only in the digits that can still
// differ from b: a fraction near 1 compares about 65 digits, however long.
int CompareHalfway(const TDigits& D, uint64_t M, int E)
{
  const UInt128 Odd = (static_cast<UInt128>(M) << 1) | 1;
  if (E >= 1) {
    if (D.Top < 0)
      return -1;
    const int64_t Taken = D.Count < D.Top + 1 ? D.Count : D.Top + 1;
    const bool Sticky = Taken < D.Count; // the last significant digit is nonzero
    const int64_t K = D.Top + 1 - Taken; // power of ten of the last digit taken
    // The first 1 to 38 digits, then steps of 38.
    const int First = static_cast<int>(Taken % 38 ? Taken % 38 : 38);
    TFixedNum X(First > 19 ? static_cast<UInt128>(D.Chunk(0, First - 19)) * E19 + D.Chunk(First - 19, 19)
                           : D.Chunk(0, First));
    for (int64_t I = First; I < Taken; I += 38)
      X.MulAddE19Twice(D.Chunk(I, 19), D.Chunk(I + 19, 19));
    X.MulPow5(static_cast<unsigned>(K));
    // X * 2^K against Odd * 2^(E - 1).
    const int64_t TopX = X.BitLength() + K;
    const int64_t TopB = BitLength(Odd) + (E - 1);
    if (TopX != TopB)
      return TopX < TopB ? -1 : 1;
    const int64_t Shift = (E - 1) - K; // X against Odd * 2^Shift
    if (Shift >= 0) {
      const int S = static_cast<int>(Shift);
      const UInt128 XHigh = X.Bits64(S) | (static_cast<UInt128>(X.Bits64(S + 64)) << 64);
      if (XHigh != Odd)
        return XHigh < Odd ? -1 : 1;
      return X.AnyBitBelow(S) || Sticky ? 1 : 0;
    }
    // X has as many bits as Odd shifted right: at most 65.
    const UInt128 XValue = (static_cast<UInt128>(X.Bits64(64)) << 64) | X.Bits64(0);
    const UInt128 Scaled = XValue << static_cast<int>(-Shift);
    if (Scaled != Odd)
      return Scaled < Odd ? -1 : 1;
    return Sticky ? 1 : 0;
  }

  // b = Odd / 2^T: its integer part first.
  int T = 1 - E;
  if (D.Top >= 20)
    return 1; // b < 2^66
  const UInt128 BInt = T < 128 ? Odd >> T : 0;
  const UInt128 VInt = D.Top >= 0 ? D.Chunk27(0, static_cast<int>(D.Top + 1)) : 0;
  if (VInt != BInt)
    return VInt < BInt ? -1 : 1;
  TFixedNum F(T < 128 ? Odd & ((static_cast<UInt128>(1) << T) - 1) : Odd);
  // Skip whole chunks of 27 zeros the text has after the point; b must have
  // them too.
  int64_t Low = 0; // the digits made so far end at 10^Low
  if (D.Top < -27) {
    const int64_t Skip = (-D.Top - 1) / 27 * 27;
    if (Skip >= T)
      return -1; // b's fraction (not zero: Odd is odd) ends within the text's zeros
    F.MulPow5(static_cast<unsigned>(Skip));
    T -= static_cast<int>(Skip);
    if (F.BitLength() > T)
      return -1;
    Low = -Skip;
  }
  const int64_t TextLow = D.Top - D.Count + 1; // power of ten of the text's last digit
  for (;;) {
    if (F.IsZero())
      return TextLow < Low ? 1 : 0;
    if (TextLow >= Low)
      return -1; // the text has ended, b has not
    F.MulAdd(Pow5_27, 0);
    UInt128 Chunk;
    if (T > 27) {
      T -= 27;
      Chunk = F.SplitAt(T);
    } else {
      // The last chunk: F * 10^27 / 2^T is an integer below 10^27.
      Chunk = F.SplitAt(0) << (27 - T);
      T = 0;
    }
    Low -= 27;
    const UInt128 Text = D.ChunkAt(Low, 27);
    if (Text != Chunk)
      return Text < Chunk ? -1 : 1;
  }
}

enum class TOutcome { Done, Overflow, Unsure };

// The rounding of a positive value near W * 10^Q: Significand * 2^Exponent
// (denormal at the lowest exponent), or the lower neighbour when Unsure.
struct TRounding {
  TOutcome Outcome;
  uint64_t Significand;
  int Exponent;
};

// The settled rounding: M * 2^E, one unit up when Up (carrying into the
// exponent), or an overflow.
inline TRounding Rounded(uint64_t M, int E, bool Up)
{
  if (Up && ++M == 0) {
    M = 1ULL << 63;
    ++E;
  }
  if (E > ExtMaxExponent)
    return {TOutcome::Overflow, 0, 0};
  return {TOutcome::Done, M, E};
}

// Rounds W * 10^Q (W > 0) with the 128-bit power. Exact says the product is
// the whole value; otherwise the true value may lie above it: W may stand for
// digits up to W + 1, and the power may be up to Pow10ErrorUlps low.
TRounding RoundProduct(UInt128 W, int Q, bool Exact)
{
  const TPow10 P = Pow10(Q);
  Exact = Exact && P.Exact;
  const int Lz = 128 - BitLength(W);
  const UInt128 Wn = W << Lz;
  const uint64_t WHi = static_cast<uint64_t>(Wn >> 64), WLo = static_cast<uint64_t>(Wn);
  // The 256-bit product N = Wn * P in words N3..N0.
  const UInt128 HH = static_cast<UInt128>(WHi) * P.Hi, HL = static_cast<UInt128>(WHi) * P.Lo;
  UInt128 Mid = (HL >> 64) + static_cast<uint64_t>(HH);
  uint64_t N0 = 0, N1 = static_cast<uint64_t>(HL);
  uint64_t N2 = static_cast<uint64_t>(Mid), N3 = static_cast<uint64_t>((HH >> 64) + (Mid >> 64));
  if (WLo) {
    const UInt128 LH = static_cast<UInt128>(WLo) * P.Hi, LL = static_cast<UInt128>(WLo) * P.Lo;
    N0 = static_cast<uint64_t>(LL);
    const UInt128 S1 = static_cast<UInt128>(N1) + static_cast<uint64_t>(LH) + static_cast<uint64_t>(LL >> 64);
    N1 = static_cast<uint64_t>(S1);
    const UInt128 S2 = static_cast<UInt128>(N2) + static_cast<uint64_t>(LH >> 64) + static_cast<uint64_t>(S1 >> 64);
    N2 = static_cast<uint64_t>(S2);
    N3 += static_cast<uint64_t>(S2 >> 64);
  }
  int Norm = 0;
  if (!(N3 >> 63)) {
    Norm = 1;
    N3 = (N3 << 1) | (N2 >> 63);
    N2 = (N2 << 1) | (N1 >> 63);
    N1 = (N1 << 1) | (N0 >> 63);
    N0 <<= 1;
  }
  // The value is N * 2^(E - 192), N's top bit set.
  int E = 192 + P.Exponent - Lz - Norm;
  // Bits of N dropped by the rounding: 192, more for a denormal.
  const int Drop = E < ExtMinExponent ? 192 + (ExtMinExponent - E) : 192;
  E += Drop - 192;
  if (Drop > 257) // below a quarter of the smallest denormal, whatever the error
    return {TOutcome::Done, 0, E};
  // The remainder's top 128 bits against the half, the rest only as sticky.
  uint64_t M;
  UInt128 Rem;
  bool Sticky;
  if (Drop == 192) {
    M = N3;
    Rem = (static_cast<UInt128>(N2) << 64) | N1;
    Sticky = N0;
  } else {
    const uint64_t Words[5] = {N0, N1, N2, N3, 0};
    auto Bits = [&](int Bit) { // bits [Bit, Bit + 64) of N, Bit in [0, 256]
      const int W0 = Bit / 64, R = Bit % 64;
      return R ? (Words[W0] >> R) | (Words[W0 + 1] << (64 - R)) : Words[W0];
    };
    M = Drop >= 256 ? 0 : Bits(Drop);
    const int Low = Drop - 128;
    Rem = (static_cast<UInt128>(Bits(Low + 64)) << 64) | Bits(Low);
    Sticky = false;
    for (int I = 0; I < Low / 64; ++I)
      Sticky = Sticky || Words[I];
    Sticky = Sticky || (Low % 64 && (Words[Low / 64] << (64 - Low % 64)));
  }
  const UInt128 Half = static_cast<UInt128>(1) << 127;
  // The error is below 2^136 units of N (see the header comment of Pow10 and
  // the bound on W); in units of Rem that is 2^(264 - Drop), plus one for the
  // dropped bits.
  const UInt128 Margin = (static_cast<UInt128>(1) << (264 - Drop)) + 1;
  bool Up;
  if (Rem > Half || (Rem == Half && Sticky))
    Up = true;
  else if (Exact)
    Up = Rem == Half && (M & 1);
  else if (Rem < Half - Margin)
    Up = false;
  else
    return {TOutcome::Unsure, M, E};
  return Rounded(M, E, Up);
}

#if defined(QUIDLET_SOFT_EXTENDED)
// 10^K = 5^K * 2^K, exact: 5^27 fits in 64 bits.
const std::array<Extended, 28> ExactPowers = [] {
  std::array<Extended, 28> Powers;
  uint64_t Five = 1;
  for (int K = 0; K < 28; ++K, Five *= 5) {
    const int Lz = LeadingZeros(Five);
    Powers[static_cast<size_t>(K)] = ExtCompose(Five << Lz, K - Lz);
  }
  return Powers;
}();
#else
const Extended ExactPowers[] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L,
  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L,
  1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
#endif

// The same for a W of at most 19 digits (exact), on a 64x128-bit product:
// the common case of texts with large or small exponents.
TRounding RoundProduct64(uint64_t W, int Q)
{
  const TPow10 P = Pow10(Q);
  const int Lz = LeadingZeros(W);
  const uint64_t Wn = W << Lz;
  const UInt128 Lo = static_cast<UInt128>(Wn) * P.Lo, Hi = static_cast<UInt128>(Wn) * P.Hi;
  uint64_t N0 = static_cast<uint64_t>(Lo);
  const UInt128 Mid = (Lo >> 64) + static_cast<uint64_t>(Hi);
  uint64_t N1 = static_cast<uint64_t>(Mid);
  uint64_t N2 = static_cast<uint64_t>((Hi >> 64) + (Mid >> 64));
  int Norm = 0;
  if (!(N2 >> 63)) {
    Norm = 1;
    N2 = (N2 << 1) | (N1 >> 63);
    N1 = (N1 << 1) | (N0 >> 63);
    N0 <<= 1;
  }
  int E = 128 + P.Exponent - Lz - Norm;
  if (E < ExtMinExponent)
    return RoundProduct(W, Q, true); // a denormal rounds at a coarser place
  uint64_t M = N2;
  const UInt128 Rem = (static_cast<UInt128>(N1) << 64) | N0;
  const UInt128 Half = static_cast<UInt128>(1) << 127;
  // Pow10ErrorUlps * Wn < 2^67 units of the product, doubled by the shift.
  const UInt128 Margin = static_cast<UInt128>(1) << 68;
  bool Up;
  if (Rem > Half)
    Up = true;
  else if (P.Exact)
    Up = Rem == Half && (M & 1);
  else if (Rem <= Half - Margin)
    Up = false;
  else
    return {TOutcome::Unsure, M, E};
  return Rounded(M, E, Up);
}

// The magnitude of the decimal value, false when it lies beyond the range.
QUIDLET_ALWAYS_INLINE bool Magnitude(const TParsed& P, Extended& Result)
{
  if (P.Significant == 0) {
    Result = 0;
    return true;
  }
  // The value lies in [10^(Top-1), 10^Top).
  const int64_t Scale = P.Exponent - static_cast<int64_t>(P.Frac.size());
  const int64_t Top = P.Significant + Scale;
  if (Top > 4933)
    return false;
  if (Top <= -4951) { // below half the smallest denormal
    Result = 0;
    return true;
  }
  if (P.Significant <= 19) {
    // Both operands exact in Extended: one correctly rounded operation.
    if (Scale >= -27 && Scale <= 27) {
      const Extended W = static_cast<Extended>(P.Hi);
      Result = Scale >= 0 ? W * ExactPowers[Scale] : W / ExactPowers[-Scale];
      return true;
    }
  }
  const int Kept = P.Significant <= 19 ? static_cast<int>(P.Significant) : 19 + P.LoDigits;
  const UInt128 W = P.Significant <= 19 ? P.Hi
                                         : static_cast<UInt128>(P.Hi) * SmallPowers[P.LoDigits] + P.Lo;
  // Trailing zeros beyond the 38 digits kept are part of the scale.
  const int Q = static_cast<int>(Top - Kept);
  TRounding R = P.Significant <= 19 ? RoundProduct64(P.Hi, Q) : RoundProduct(W, Q, !P.NonzeroDropped);
  if (R.Outcome == TOutcome::Overflow)
    return false;
  if (R.Outcome == TOutcome::Unsure) {
    const int C = CompareHalfway(Digits(P), R.Significand, R.Exponent);
    if ((C > 0 || (C == 0 && (R.Significand & 1))) && ++R.Significand == 0) {
      R.Significand = 1ULL << 63;
      ++R.Exponent;
    }
    if (R.Exponent > ExtMaxExponent)
      return false;
  }
  Result = ExtCompose(R.Significand, R.Exponent);
  return true;
}

// Shared by the public functions so that each has its own inlined copy.
QUIDLET_ALWAYS_INLINE bool Read(std::string_view Text, Extended& Value, char Separator)
{
  TParsed P;
  Extended Result;
  if (!Parse(Text, Separator, P) || !Magnitude(P, Result))
    return false;
  Value = P.Negative ? -Result : Result;
  return true;
}

[[noreturn]] void RaiseConvertError(std::string_view Text)
{
  throw EConvertError(FormatMessage("'%s' is not a valid floating point value", {String(Text)}));
}

} // namespace

bool TryStrToFloat(std::string_view Text, Extended& Value, char Separator)
{
  return Read(Text, Value, Separator);
}

bool TryStrToFloat(std::string_view Text, Extended& Value)
{
  return Read(Text, Value, DecimalSeparator());
}

Extended StrToFloat(std::string_view Text, char Separator)
{
  Extended Value;
  if (!Read(Text, Value, Separator))
    RaiseConvertError(Text);
  return Value;
}

Extended StrToFloat(std::string_view Text)
{
  return StrToFloat(Text, DecimalSeparator());
}

} // namespace quidlet
