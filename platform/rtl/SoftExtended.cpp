// SPDX-License-Identifier: MIT
#include <quidlet/rtl/SoftExtended.h>
#include <quidlet/rtl/UInt128.h>

#include <cfloat>
#include <climits>
#include <cstring>

namespace quidlet {

namespace {

// Carries out the x87's 80-bit arithmetic with integer operations and converts to and from the
// built-in number types. Arithmetic, square root and comparison first take their operands apart
// with Unpack and settle NaNs, infinities and zeros before they touch a significand. A finite
// result is then built as a 128-bit number with its top bit set and any lost remainder folded into
// its lowest bit, and RoundPack rounds that once and packs it. The conversion to double does its
// own rounding, since it keeps 53 bits or fewer.
constexpr uint64_t TopBit = 0x8000000000000000ULL;
constexpr uint64_t QuietBit = 0x4000000000000000ULL;
constexpr int MaxBiased = 0x7FFF;
// Value = Significand * 2^(Biased - BiasShift) for normal numbers.
constexpr int BiasShift = 16383 + 63;

// Unsupported stands for encodings with a nonzero exponent field but a clear integer bit. They act
// as NaNs, except that their payload is not passed on.
enum class TKind { Zero, Finite, Inf, NaN, Unsupported };

// A value taken apart: Significand * 2^Exponent with the top bit of the
// significand set when finite (denormals normalised).
struct TParts {
  TKind Kind;
  bool Sign;
  uint64_t Significand;
  // Has a meaning for Finite alone; the other kinds carry 0.
  int Exponent;
};

TParts Unpack(TSoftExtended V)
{
  const uint64_t Sig = V.Significand();
  const int Biased = V.SignExponent() & MaxBiased;
  const bool Sign = V.SignBit();
  if (Biased == MaxBiased) {
    // Must come before the next test, which shifts the integer bit out and would take such a
    // pattern with a zero fraction for an infinity.
    if (!(Sig & TopBit))
      return {TKind::Unsupported, Sign, Sig, 0};
    return {Sig << 1 ? TKind::NaN : TKind::Inf, Sign, Sig, 0};
  }
  if (Biased == 0) {
    if (Sig == 0)
      return {TKind::Zero, Sign, 0, 0};
    // A denormal, or a pseudo-denormal (integer bit set), which the x87
    // reads at the same scale.
    const int Lz = LeadingZeros(Sig);
    // Taking Lz off the exponent balances the shift. For Sig = 1, Lz is 63 and the exponent 1 -
    // 16446 - 63 = -16508, so the value is 2^63 * 2^-16508 = 2^-16445.
    return {TKind::Finite, Sign, Sig << Lz, 1 - BiasShift - Lz};
  }
  if (!(Sig & TopBit)) // an unnormal
    return {TKind::Unsupported, Sign, Sig, 0};
  return {TKind::Finite, Sign, Sig, Biased - BiasShift};
}

TSoftExtended Make(bool Sign, uint64_t Significand, int Biased)
{
  return TSoftExtended::FromBits(Significand, static_cast<uint16_t>((Sign ? 0x8000 : 0) | Biased));
}

TSoftExtended DefaultNaN() { return Make(true, TopBit | QuietBit, MaxBiased); }
TSoftExtended Infinity(bool Sign) { return Make(Sign, TopBit, MaxBiased); }
TSoftExtended Zero(bool Sign) { return Make(Sign, 0, 0); }

// N >> S, the bits shifted out kept as a set lowest bit.
TUInt128 ShiftRightSticky(TUInt128 N, int S)
{
  if (S <= 0)
    return N;
  if (S >= 128)
    return TUInt128(N ? 1 : 0);
  const bool Lost = static_cast<bool>(N & ((TUInt128(1) << S) - 1));
  return (N >> S) | TUInt128(Lost ? 1 : 0);
}

// Rounds N * 2^Exponent (top bit of N set, lowest bit sticky) to the format:
// nearest even, gradual underflow, infinity on overflow.
TSoftExtended RoundPack(bool Sign, TUInt128 N, int Exponent)
{
  // The high word of N becomes the significand, hence the 64. For 1.0, N is 2^127 and Exponent
  // -127, which gives -63 + 16446 = 16383.
  int Biased = Exponent + 64 + BiasShift;
  if (Biased < 1) {
    // Denormals keep the scale of biased exponent 1, so the shift grows as the exponent falls
    // below it. The sticky bit stops a value just over halfway from passing for a tie.
    N = ShiftRightSticky(N, 1 - Biased);
    Biased = 0;
  }
  uint64_t M = N.High();
  const uint64_t Rest = N.Low();
  if (Rest > TopBit || (Rest == TopBit && (M & 1))) {
    // M was all ones, so the sum is 2^64, which is TopBit one exponent higher.
    if (++M == 0) {
      M = TopBit;
      ++Biased;
    } else if (Biased == 0 && (M & TopBit)) {
      Biased = 1; // a denormal rounded up into the normal range
    }
  }
  // Tested after rounding, because a carry out of the largest finite significand must also end as
  // infinity.
  if (Biased >= MaxBiased)
    return Infinity(Sign);
  return Make(Sign, M, Biased);
}

TSoftExtended Quiet(const TParts& P) { return Make(P.Sign, P.Significand | QuietBit, MaxBiased); }

// The x87's answer for an operation with a NaN or unsupported operand.
TSoftExtended PropagateNaN(const TParts& A, const TParts& B)
{
  if (A.Kind == TKind::Unsupported || B.Kind == TKind::Unsupported)
    return DefaultNaN();
  if (A.Kind == TKind::NaN && B.Kind == TKind::NaN) {
    const bool AQuiet = A.Significand & QuietBit, BQuiet = B.Significand & QuietBit;
    // A quiet NaN wins over a signalling one. Between two alike the larger payload wins, and with
    // equal payloads a positive NaN wins over a negative one.
    if (AQuiet != BQuiet)
      return Quiet(AQuiet ? A : B);
    const uint64_t AMag = A.Significand << 1, BMag = B.Significand << 1;
    if (AMag != BMag)
      return Quiet(AMag > BMag ? A : B);
    return Quiet(A.Sign ? B : A);
  }
  return Quiet(A.Kind == TKind::NaN ? A : B);
}

bool IsNaNKind(TKind K) { return K == TKind::NaN || K == TKind::Unsupported; }

} // namespace

TSoftExtended::TSoftExtended(long long Value)
{
  const bool Sign = Value < 0;
  // Negating as unsigned gives 2^63 for LLONG_MIN, where a signed negation would overflow.
  const uint64_t Magnitude = Sign ? 0 - static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value);
  *this = TSoftExtended(Magnitude);
  if (Sign)
    *this = -*this;
}

TSoftExtended::TSoftExtended(unsigned long long Value)
{
  if (Value == 0)
    return;
  const int Lz = LeadingZeros(Value);
  // A 64-bit significand holds any input exactly, so nothing is rounded. For 10, Lz is 60 and the
  // exponent field 16386, that is 1.25 * 2^3.
  SetBits(Value << Lz, static_cast<uint16_t>(16383 + 63 - Lz));
}

TSoftExtended::TSoftExtended(double Value)
{
  const uint64_t Bits = std::bit_cast<uint64_t>(Value);
  const bool Sign = Bits >> 63;
  const int Biased = static_cast<int>((Bits >> 52) & 0x7FF);
  const uint64_t Fraction = Bits & ((1ULL << 52) - 1);
  if (Biased == 0x7FF) {
    // A signalling NaN is loaded quiet, as the x87 loads it.
    *this = Fraction ? Make(Sign, TopBit | QuietBit | (Fraction << 11), MaxBiased) : Infinity(Sign);
    return;
  }
  if (Biased == 0 && Fraction == 0) {
    *this = Zero(Sign);
    return;
  }
  const uint64_t Sig = Biased ? (Fraction | (1ULL << 52)) : Fraction;
  // At most 53 bits move to the top of the high word, so RoundPack has nothing to round off. For
  // 1.0, Lz is 11 and the exponent 1023 - 1075 - 11 - 64 = -127.
  const int Lz = LeadingZeros(Sig);
  *this = RoundPack(Sign, TUInt128(Sig << Lz, 0), (Biased ? Biased : 1) - 1075 - Lz - 64);
}

TSoftExtended::TSoftExtended(long double Value)
{
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
  uint64_t Sig;
  uint16_t SignExp;
  std::memcpy(&Sig, &Value, 8);
  std::memcpy(&SignExp, reinterpret_cast<const unsigned char*>(&Value) + 8, 2);
  SetBits(Sig, SignExp);
#elif LDBL_MANT_DIG == 113
  uint64_t Words[2];
  std::memcpy(Words, &Value, 16);
  const uint64_t High = Words[std::endian::native == std::endian::little ? 1 : 0];
  const uint64_t Low = Words[std::endian::native == std::endian::little ? 0 : 1];
  const bool Sign = High >> 63;
  const int Biased = static_cast<int>((High >> 48) & 0x7FFF);
  const TUInt128 Fraction(High & 0xFFFFFFFFFFFFULL, Low);
  if (Biased == 0x7FFF) {
    *this = Fraction ? Make(Sign, TopBit | QuietBit | static_cast<uint64_t>(Fraction >> 49), MaxBiased)
                     : Infinity(Sign);
    return;
  }
  if (Biased == 0 && !Fraction) {
    *this = Zero(Sign);
    return;
  }
  // Quadruple precision leaves the leading 1 of normal numbers implicit, so it is put back at bit
  // 112. RoundPack then goes from 113 bits to 64 in one step.
  TUInt128 N = Biased ? Fraction | (TUInt128(1) << 112) : Fraction;
  const int Lz = N.High() ? LeadingZeros(N.High()) : 64 + LeadingZeros(N.Low());
  N <<= Lz;
  *this = RoundPack(Sign, N, (Biased ? Biased : 1) - 16383 - 112 - Lz);
#else
  *this = TSoftExtended(static_cast<double>(Value));
#endif
}

TSoftExtended::operator long double() const
{
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
  long double Value = 0;
  const uint64_t Sig = Significand();
  const uint16_t SignExp = SignExponent();
  std::memcpy(&Value, &Sig, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&Value) + 8, &SignExp, 2);
  return Value;
#elif LDBL_MANT_DIG == 113
  const TParts P = Unpack(*this);
  uint64_t High = static_cast<uint64_t>(P.Sign) << 63, Low = 0;
  switch (P.Kind) {
  // Assigned rather than ORed, so the sign is set whatever the operand's was, as in DefaultNaN.
  case TKind::Unsupported: High = 0xFFFF800000000000ULL; break;
  case TKind::NaN: {
    const TUInt128 F = TUInt128(P.Significand & ~TopBit) << 49;
    High |= 0x7FFF000000000000ULL | F.High() | (1ULL << 47);
    Low = F.Low();
    break;
  }
  case TKind::Inf: High |= 0x7FFF000000000000ULL; break;
  case TKind::Zero: break;
  case TKind::Finite: {
    // Every Extended is a normal quadruple-precision number.
    const TUInt128 F = TUInt128(P.Significand & ~TopBit) << 49;
    High |= (static_cast<uint64_t>(P.Exponent + 63 + 16383) << 48) | F.High();
    Low = F.Low();
    break;
  }
  }
  uint64_t Words[2];
  Words[std::endian::native == std::endian::little ? 1 : 0] = High;
  Words[std::endian::native == std::endian::little ? 0 : 1] = Low;
  long double Value;
  std::memcpy(&Value, Words, 16);
  return Value;
#else
  return static_cast<double>(*this);
#endif
}

TSoftExtended::operator double() const
{
  const TParts P = Unpack(*this);
  const uint64_t Sign = static_cast<uint64_t>(P.Sign) << 63;
  switch (P.Kind) {
  case TKind::Unsupported: return std::bit_cast<double>(0xFFF8000000000000ULL);
  // The shift by 11 lines the quiet bit up with that of a double; the low 11 payload bits are
  // lost.
  case TKind::NaN: return std::bit_cast<double>(Sign | 0x7FF8000000000000ULL | ((P.Significand >> 11) & ((1ULL << 52) - 1)));
  case TKind::Inf: return std::bit_cast<double>(Sign | 0x7FF0000000000000ULL);
  case TKind::Zero: return std::bit_cast<double>(Sign);
  case TKind::Finite: break;
  }
  // Value = M * 2^(Biased - 1075) with M below 2^53 once S bits are dropped.
  int Biased = P.Exponent + 11 + 1075;
  int S = 11;
  if (Biased < 1) {
    // Each exponent step below the normal range drops one more bit, so that M counts units of
    // 2^-1074.
    S += 1 - Biased;
    Biased = 0;
  }
  uint64_t M, Rest, Half;
  if (S < 64) {
    M = P.Significand >> S;
    Rest = P.Significand & ((1ULL << S) - 1);
    Half = 1ULL << (S - 1);
  } else {
    M = 0;
    // At S = 64 exactly 2^-1075 is a tie and goes to the even 0, while anything above it rounds up
    // to one step. For larger S, 1 against 2 always rounds to zero. These cases stand apart
    // because shifting a 64-bit word by 64 or more is undefined.
    Rest = S == 64 ? P.Significand : 1; // below a half of the smallest step
    Half = S == 64 ? TopBit : 2;
  }
  if (Rest > Half || (Rest == Half && (M & 1))) {
    ++M;
    if (M == (1ULL << 53)) {
      M >>= 1;
      ++Biased;
    } else if (Biased == 0 && M == (1ULL << 52)) {
      Biased = 1;
    }
  }
  if (Biased >= 0x7FF)
    return std::bit_cast<double>(Sign | 0x7FF0000000000000ULL);
  return std::bit_cast<double>(Sign | (static_cast<uint64_t>(Biased) << 52) | (M & ((1ULL << 52) - 1)));
}

TSoftExtended::operator long long() const
{
  const TParts P = Unpack(*this);
  if (P.Kind == TKind::Zero)
    return 0;
  // An exponent of 0 or more means a magnitude of at least 2^63. Such values, infinities and NaNs
  // give the x87's integer indefinite, which is also the right answer for exactly -2^63.
  if (P.Kind != TKind::Finite || P.Exponent >= 0)
    return LLONG_MIN;
  if (P.Exponent <= -64)
    return 0;
  // The shift is 1 to 63 here and truncates toward zero: for -2.5, 1.25 * 2^63 shifted by 62 gives
  // 2, and the result is -2.
  const uint64_t Q = P.Significand >> -P.Exponent;
  if (Q & TopBit)
    return LLONG_MIN; // out of range, or exactly -2^63
  return P.Sign ? -static_cast<long long>(Q) : static_cast<long long>(Q);
}

TSoftExtended::operator int() const
{
  const long long V = static_cast<long long>(*this);
  // NaNs and values too large for 64 bits arrive as LLONG_MIN and so end as INT_MIN too.
  return V < INT_MIN || V > INT_MAX ? INT_MIN : static_cast<int>(V);
}

TSoftExtended::operator unsigned long long() const
{
  // As compiled for the x87: below 2^63 directly, above it shifted down first.
  const TSoftExtended Two63(TopBit);
  // Written as a negation so that a NaN, which compares false, takes this path and gives 2^63.
  // Negative values wrap: -1 becomes 2^64 - 1.
  if (!(*this >= Two63))
    return static_cast<unsigned long long>(static_cast<long long>(*this));
  // For values in range the difference is below 2^63 and the XOR adds 2^63 back. From 2^64 up the
  // signed conversion gives LLONG_MIN, and the result is 0.
  return static_cast<unsigned long long>(static_cast<long long>(*this - Two63)) ^ TopBit;
}

bool TSoftExtended::IsNan() const
{
  const TKind K = Unpack(*this).Kind;
  return IsNaNKind(K);
}

TSoftExtended TSoftExtended::Add(TSoftExtended X, TSoftExtended Y, bool Subtract)
{
  TParts A = Unpack(X), B = Unpack(Y);
  if (IsNaNKind(A.Kind) || IsNaNKind(B.Kind))
    return PropagateNaN(A, B);
  // Flipped only after the NaN test, so that a NaN in Y keeps its own sign under subtraction.
  B.Sign = B.Sign != Subtract;
  if (A.Kind == TKind::Inf || B.Kind == TKind::Inf) {
    if (A.Kind == TKind::Inf && B.Kind == TKind::Inf && A.Sign != B.Sign)
      return DefaultNaN();
    return Infinity(A.Kind == TKind::Inf ? A.Sign : B.Sign);
  }
  if (A.Kind == TKind::Zero && B.Kind == TKind::Zero)
    return Zero(A.Sign && B.Sign);
  if (B.Kind == TKind::Zero)
    return RoundPack(A.Sign, TUInt128(A.Significand, 0), A.Exponent - 64);
  if (A.Kind == TKind::Zero)
    return RoundPack(B.Sign, TUInt128(B.Significand, 0), B.Exponent - 64);
  // A the larger in magnitude.
  if (A.Exponent < B.Exponent || (A.Exponent == B.Exponent && A.Significand < B.Significand)) {
    // The swap keeps the alignment shift below from being negative and NA - NB from wrapping.
    const TParts T = A;
    A = B;
    B = T;
  }
  const TUInt128 NA(A.Significand, 0);
  // Bits are lost only when the exponents differ by more than 64. A subtraction then cancels at
  // most one leading bit, so the sticky bit stays well below the rounding position.
  const TUInt128 NB = ShiftRightSticky(TUInt128(B.Significand, 0), A.Exponent - B.Exponent);
  int Exponent = A.Exponent - 64;
  TUInt128 N;
  if (A.Sign == B.Sign) {
    N = NA + NB;
    if (N < NA) { // carried out of 128 bits
      N = ShiftRightSticky(N, 1) | TUInt128(TopBit, 0);
      ++Exponent;
    }
  } else {
    N = NA - NB;
    // Exact cancellation gives +0 whatever the signs, and N must be nonzero to be normalised
    // below.
    if (!N)
      return Zero(false);
    const int Lz = N.High() ? LeadingZeros(N.High()) : 64 + LeadingZeros(N.Low());
    N <<= Lz;
    Exponent -= Lz;
  }
  return RoundPack(A.Sign, N, Exponent);
}

TSoftExtended operator*(TSoftExtended X, TSoftExtended Y)
{
  const TParts A = Unpack(X), B = Unpack(Y);
  if (IsNaNKind(A.Kind) || IsNaNKind(B.Kind))
    return PropagateNaN(A, B);
  const bool Sign = A.Sign != B.Sign;
  if (A.Kind == TKind::Inf || B.Kind == TKind::Inf) {
    if (A.Kind == TKind::Zero || B.Kind == TKind::Zero)
      return DefaultNaN();
    return Infinity(Sign);
  }
  if (A.Kind == TKind::Zero || B.Kind == TKind::Zero)
    return Zero(Sign);
  uint64_t Low;
  const uint64_t High = Mul64(A.Significand, B.Significand, Low);
  TUInt128 N(High, Low);
  int Exponent = A.Exponent + B.Exponent;
  // Two significands of at least 2^63 give a product of at least 2^126, so one shift is enough.
  // For 1.0 * 1.0, 2^126 with exponent -126 becomes 2^127 with -127.
  if (!(High & TopBit)) {
    N <<= 1;
    --Exponent;
  }
  return RoundPack(Sign, N, Exponent);
}

TSoftExtended operator/(TSoftExtended X, TSoftExtended Y)
{
  const TParts A = Unpack(X), B = Unpack(Y);
  if (IsNaNKind(A.Kind) || IsNaNKind(B.Kind))
    return PropagateNaN(A, B);
  const bool Sign = A.Sign != B.Sign;
  if (A.Kind == TKind::Inf)
    return B.Kind == TKind::Inf ? DefaultNaN() : Infinity(Sign);
  if (B.Kind == TKind::Inf)
    return Zero(Sign);
  if (B.Kind == TKind::Zero)
    return A.Kind == TKind::Zero ? DefaultNaN() : Infinity(Sign);
  if (A.Kind == TKind::Zero)
    return Zero(Sign);
  // The quotient's first 64 bits (top bit set), then 64 more and a sticky bit.
  const bool Shift = A.Significand >= B.Significand;
  uint64_t Rem;
  // Halving the dividend when it is not below the divisor keeps the quotient under 2^64, and
  // either way it is at least 2^63. RoundPack therefore gets its top bit without a further shift.
  const uint64_t Q1 = Shift ? Div128(A.Significand >> 1, A.Significand << 63, B.Significand, Rem)
                            : Div128(A.Significand, 0, B.Significand, Rem);
  uint64_t Rem2;
  const uint64_t Q2 = Div128(Rem, 0, B.Significand, Rem2);
  const int Exponent = A.Exponent - B.Exponent - (Shift ? 63 : 64) - 64;
  return RoundPack(Sign, TUInt128(Q1, Q2 | (Rem2 ? 1 : 0)), Exponent);
}

TSoftExtended Sqrt(TSoftExtended X)
{
  const TParts A = Unpack(X);
  if (IsNaNKind(A.Kind))
    return PropagateNaN(A, A);
  if (A.Kind == TKind::Zero)
    return X.SignBit() ? Zero(true) : Zero(false);
  if (A.Sign)
    return DefaultNaN();
  if (A.Kind == TKind::Inf)
    return X;
  // Radicand N = Significand * 2^K in [2^126, 2^128) with an even exponent
  // left over, so that its root has 64 bits.
  const int K = (A.Exponent & 1) ? 63 : 64;
  // K has the parity of the exponent, so that A.Exponent - K halves exactly below. For 4.0 the
  // exponent is -61 and K 63: N is 2^126, the root 2^63 and the final exponent -126, which makes
  // 2.
  TUInt128 N = TUInt128(A.Significand, 0) >> (64 - K);
  TUInt128 Root, Bit = TUInt128(1) << 126;
  // Finds one root bit per pass, from the top down; N ends as the remainder, radicand minus Root
  // squared.
  while (Bit) {
    const TUInt128 Trial = Root + Bit;
    if (N >= Trial) {
      N -= Trial;
      Root = (Root >> 1) + Bit;
    } else {
      Root >>= 1;
    }
    Bit >>= 2;
  }
  // Never exactly halfway: above it when the remainder exceeds the root.
  const uint64_t R = Root.Low();
  // (R + 1/2)^2 is R^2 + R + 1/4, so a whole remainder above R means more than half. On small
  // numbers, 7 leaves 3 over the root 2 and rounds to 3, while 6 leaves 2 and stays at 2.
  const uint64_t Guard = N > Root ? TopBit | 1 : (N ? 1 : 0);
  return RoundPack(false, TUInt128(R, Guard), (A.Exponent - K) / 2 - 64);
}

std::partial_ordering TSoftExtended::Compare(TSoftExtended X, TSoftExtended Y)
{
  const TParts A = Unpack(X), B = Unpack(Y);
  if (IsNaNKind(A.Kind) || IsNaNKind(B.Kind))
    return std::partial_ordering::unordered;
  if (A.Kind == TKind::Zero && B.Kind == TKind::Zero)
    return std::partial_ordering::equivalent;
  // Magnitudes on one scale: zero lowest, infinity highest.
  auto Rank = [](const TParts& P) {
    return P.Kind == TKind::Zero ? 0 : P.Kind == TKind::Inf ? 2 : 1;
  };
  const int SignA = A.Kind == TKind::Zero ? 0 : A.Sign ? -1 : 1;
  const int SignB = B.Kind == TKind::Zero ? 0 : B.Sign ? -1 : 1;
  if (SignA != SignB)
    return SignA <=> SignB;
  std::strong_ordering Magnitude = Rank(A) <=> Rank(B);
  // Exponents can be compared before significands because Unpack has set the top bit of both,
  // denormals included.
  if (Magnitude == 0 && Rank(A) == 1) {
    Magnitude = A.Exponent <=> B.Exponent;
    if (Magnitude == 0)
      Magnitude = A.Significand <=> B.Significand;
  }
  // Between negative values the larger magnitude is the lesser value, so the order is reversed: -2
  // against -1 gives less.
  return SignA < 0 ? 0 <=> Magnitude : Magnitude <=> 0;
}

} // namespace quidlet
