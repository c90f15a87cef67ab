// Reading number text: a strict parse, then the correctly rounded value.
// Most texts take an exact one-operation path or a 64x128-bit product whose
// error bound settles the rounding; the rest are settled exactly with TBigNum.

#include "rtl/BigNum.h"
#include "rtl/ExtendedBits.h"
#include "rtl/NumberText.h"
#include "rtl/PowersOfTen.h"

#include <cmath>

__extension__ typedef unsigned __int128 UInt128;

namespace {

// Beyond this many significant digits the rest only matters as "more than
// zero": every halfway point between two Extended values has fewer digits.
constexpr int64_t MaxExactDigits = 12000;

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The significant digits of the mantissa (first to last nonzero digit over
// both runs) and the power of ten of the last one.
struct TDecimal {
  std::string_view Int, Frac;
  int64_t First = 0, Count = 0;
  int64_t Exp10 = 0;

  char Digit(int64_t Index) const
  {
    const int64_t I = First + Index;
    return I < static_cast<int64_t>(Int.size()) ? Int[I] : Frac[I - Int.size()];
  }
};

// The grammar's parts, and the first 19 significant digits gathered on the way.
struct TParsed {
  bool Negative = false;
  std::string_view Int, Frac;
  int Exponent = 0;
  uint64_t W = 0;
  int64_t Significant = 0; // digits from the first nonzero one, trailing zeros included
  bool NonzeroDropped = false;

  void Take(char C)
  {
    const unsigned D = static_cast<unsigned>(C - '0');
    if (Significant == 0 && D == 0)
      return;
    if (Significant < 19)
      W = W * 10 + D;
    else if (D)
      NonzeroDropped = true;
    ++Significant;
  }
};

bool Parse(std::string_view S, char Separator, TParsed& Out)
{
  const size_t N = S.size();
  size_t I = 0;
  while (I < N && S[I] == ' ')
    ++I;
  if (I < N && (S[I] == '+' || S[I] == '-'))
    Out.Negative = S[I++] == '-';
  const size_t IntStart = I;
  while (I < N && IsDigit(S[I]))
    Out.Take(S[I++]);
  Out.Int = S.substr(IntStart, I - IntStart);
  bool HasSeparator = false;
  if (I < N && S[I] == Separator) {
    HasSeparator = true;
    const size_t FracStart = ++I;
    while (I < N && IsDigit(S[I]))
      Out.Take(S[I++]);
    Out.Frac = S.substr(FracStart, I - FracStart);
  }
  if (Out.Int.empty() && !HasSeparator)
    return false;
  int Exponent = 0;
  if (I < N && (S[I] == 'E' || S[I] == 'e')) {
    ++I;
    bool ExpNegative = false;
    if (I < N && (S[I] == '+' || S[I] == '-'))
      ExpNegative = S[I++] == '-';
    // Digits are taken only while the exponent is below 500; a digit left
    // over fails the end-of-text test below.
    while (I < N && IsDigit(S[I]) && Exponent < 500)
      Exponent = Exponent * 10 + (S[I++] - '0');
    if (ExpNegative)
      Exponent = -Exponent;
  }
  while (I < N && S[I] == ' ')
    ++I;
  Out.Exponent = Exponent;
  return I == N;
}

// All significant digits, for the exact path.
TDecimal Decimal(const TParsed& P)
{
  TDecimal D;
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
  D.Count = Last >= First ? Last - First + 1 : 0;
  D.Exp10 = P.Exponent - static_cast<int64_t>(P.Frac.size()) + (Len - 1 - Last);
  return D;
}

enum class TOutcome { Done, Overflow, Unsure };

// Rounds W * 10^Q (W > 0) to a normal Extended using the 128-bit power. Exact
// says the product is the whole value; otherwise the true value may lie up to
// the power's error bound above it.
TOutcome RoundProduct(uint64_t W, int Q, bool Exact, Extended& Result, uint64_t& Guess, int& GuessExp)
{
  const TPow10 P = Pow10(Q);
  Exact = Exact && P.Exact;
  const int Lz = __builtin_clzll(W);
  const uint64_t Wn = W << Lz;
  const UInt128 Lo = static_cast<UInt128>(Wn) * P.Lo, Hi = static_cast<UInt128>(Wn) * P.Hi;
  uint64_t W0 = static_cast<uint64_t>(Lo);
  const UInt128 Mid = (Lo >> 64) + static_cast<uint64_t>(Hi);
  uint64_t W1 = static_cast<uint64_t>(Mid);
  uint64_t W2 = static_cast<uint64_t>((Hi >> 64) + (Mid >> 64));
  int Shift = 0;
  if (!(W2 >> 63)) {
    Shift = 1;
    W2 = (W2 << 1) | (W1 >> 63);
    W1 = (W1 << 1) | (W0 >> 63);
    W0 <<= 1;
  }
  uint64_t M = W2;
  int E = 128 - Shift + P.Exponent - Lz;
  Guess = M;
  GuessExp = E;
  if (E < ExtMinExponent)
    return TOutcome::Unsure; // denormal: rounds at a coarser place
  const UInt128 R = (static_cast<UInt128>(W1) << 64) | W0;
  const UInt128 Half = static_cast<UInt128>(1) << 127;
  // Pow10ErrorUlps * W < 2^67 units of the product, doubled by the shift.
  const UInt128 Margin = static_cast<UInt128>(1) << 68;
  bool Up;
  if (R > Half)
    Up = true;
  else if (Exact)
    Up = R == Half && (M & 1);
  else if (R <= Half - Margin)
    Up = false;
  else
    return TOutcome::Unsure;
  if (Up && ++M == 0) {
    M = 1ULL << 63;
    ++E;
  }
  if (E > ExtMaxExponent)
    return TOutcome::Overflow;
  Result = ExtFromBits(M, static_cast<unsigned>(E + 16446));
  return TOutcome::Done;
}

// Exact rounding by comparison with the halfway points next to a guess.
class TExactReader {
public:
  explicit TExactReader(const TDecimal& D)
  {
    const int64_t Kept = D.Count < MaxExactDigits ? D.Count : MaxExactDigits;
    FSticky = Kept < D.Count;
    FK = D.Exp10 + (D.Count - Kept);
    int64_t I = 0;
    while (I < Kept) {
      uint64_t Chunk = 0, Scale = 1;
      for (int J = 0; J < 19 && I < Kept; ++J, ++I) {
        Chunk = Chunk * 10 + static_cast<uint64_t>(D.Digit(I) - '0');
        Scale *= 10;
      }
      FDigits.MulSmall(Scale);
      FDigits.AddSmall(Chunk);
    }
    if (FK >= 0)
      FDigits.MulPow5(static_cast<unsigned>(FK));
    else {
      FPow5 = TBigNum(1);
      FPow5.MulPow5(static_cast<unsigned>(-FK));
    }
  }

  // The sign of value - (2 M + 1) * 2^(E - 1), the point halfway above M * 2^E.
  int CompareHalfAbove(uint64_t M, int E) const
  {
    TBigNum H(M);
    H.ShiftLeft(1);
    H.AddSmall(1);
    int C;
    if (FK >= 0) {
      C = TBigNum::CompareScaled(FDigits, static_cast<long>(FK), H, E - 1);
    } else {
      TBigNum Y = FPow5;
      Y.MulSmall(M);
      Y.ShiftLeft(1);
      Y.Add(FPow5);
      C = TBigNum::CompareScaled(FDigits, static_cast<long>(FK), Y, E - 1);
    }
    return C == 0 && FSticky ? 1 : C;
  }

  bool Round(Extended Guess, Extended& Result) const
  {
    Extended X = Guess;
    for (;;) {
      const TExtParts Px = ExtSplit(X);
      const int C = CompareHalfAbove(Px.Significand, Px.Exponent);
      if (C > 0 || (C == 0 && (Px.Significand & 1))) {
        if (X == LDBL_MAX)
          return false;
        X = std::nextafter(X, HUGE_VALL);
        continue;
      }
      if (X > 0) {
        const Extended Prev = std::nextafter(X, 0.0L);
        const TExtParts Pp = ExtSplit(Prev);
        const int C2 = CompareHalfAbove(Pp.Significand, Pp.Exponent);
        if (C2 < 0 || (C2 == 0 && !(Pp.Significand & 1))) {
          X = Prev;
          continue;
        }
      }
      Result = X;
      return true;
    }
  }

private:
  TBigNum FDigits, FPow5;
  int64_t FK = 0;
  bool FSticky = false;
};

const Extended ExactPowers[] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L,
  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L,
  1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// The magnitude of the decimal value, false when it lies beyond the range.
bool Magnitude(const TParsed& P, Extended& Result)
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
  const bool Truncated = P.NonzeroDropped;
  const uint64_t W = P.W;
  const int64_t Q = Scale + (P.Significant > 19 ? P.Significant - 19 : 0);

  // Both operands exact in Extended: one correctly rounded operation.
  if (!Truncated && Q >= -27 && Q <= 27) {
    Result = Q >= 0 ? static_cast<Extended>(W) * ExactPowers[Q] : static_cast<Extended>(W) / ExactPowers[-Q];
    return true;
  }

  uint64_t GuessM = 0;
  int GuessE = 0;
  TOutcome Outcome = RoundProduct(W, static_cast<int>(Q), !Truncated, Result, GuessM, GuessE);
  if (Truncated && Outcome != TOutcome::Unsure) {
    // The value lies between W and W + 1 at this scale: both must agree.
    Extended Upper = 0;
    uint64_t M2;
    int E2;
    const TOutcome Outcome2 = RoundProduct(W + 1, static_cast<int>(Q), false, Upper, M2, E2);
    if (Outcome2 != Outcome || (Outcome == TOutcome::Done && Upper != Result))
      Outcome = TOutcome::Unsure;
  }
  if (Outcome == TOutcome::Done)
    return true;
  if (Outcome == TOutcome::Overflow)
    return false;

  Extended Guess = std::ldexp(static_cast<Extended>(GuessM), GuessE);
  if (std::isinf(Guess))
    Guess = LDBL_MAX;
  return TExactReader(Decimal(P)).Round(Guess, Result);
}

} // namespace

bool TryStrToFloat(std::string_view Text, Extended& Value, char Separator)
{
  TParsed P;
  Extended Result;
  if (!Parse(Text, Separator, P) || !Magnitude(P, Result))
    return false;
  Value = P.Negative ? -Result : Result;
  return true;
}

bool TryStrToFloat(std::string_view Text, Extended& Value)
{
  return TryStrToFloat(Text, Value, DecimalSeparator());
}

Extended StrToFloat(std::string_view Text, char Separator)
{
  Extended Value;
  if (!TryStrToFloat(Text, Value, Separator))
    throw EConvertError(FormatMessage("'%s' is not a valid floating point value", {String(Text)}));
  return Value;
}

Extended StrToFloat(std::string_view Text)
{
  return StrToFloat(Text, DecimalSeparator());
}
