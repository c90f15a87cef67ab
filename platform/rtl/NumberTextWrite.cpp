// SPDX-License-Identifier: MIT
// Writing number text: the exact binary value rounded to 18 significant
// digits, then cut to 15 (half up on the 16th), in fixed or "E" notation.
// The 18 digits come from one 64x128-bit product whose error bound settles the
// rounding; values too close to a halfway point are settled with TBigNum.

#include <quidlet/rtl/BigNum.h>
#include <quidlet/rtl/ExtendedBits.h>
#include <quidlet/rtl/NumberText.h>
#include <quidlet/rtl/PowersOfTen.h>

#include <algorithm>
#include <cmath>

namespace quidlet {

namespace {

constexpr uint64_t E17 = 100000000000000000ULL;
constexpr uint64_t E18 = 1000000000000000000ULL;
constexpr uint64_t E15 = 1000000000000000ULL;
constexpr uint64_t E14 = 100000000000000ULL;

// Exact rounding of M * 2^E / 10^K to an integer, given its floor or the
// integer just below the floor.
uint64_t RoundExactly(uint64_t M, int E, int K, uint64_t Floor)
{
  // Sign of 2 * M * 2^E / 10^K - C, for an integer C.
  TBigNum X(M), FivesK;
  long ExpX = E + 1, ExpY = 0;
  if (K >= 0) {
    FivesK = TBigNum(1);
    FivesK.MulPow5(static_cast<unsigned>(K));
    ExpY = K;
  } else {
    X.MulPow5(static_cast<unsigned>(-K));
    ExpX -= K;
  }
  auto CompareWith = [&](uint64_t C) {
    TBigNum Y(C);
    if (K >= 0) {
      TBigNum Scaled = FivesK;
      Scaled.MulSmall(C);
      Y = Scaled;
    }
    return TBigNum::CompareScaled(X, ExpX, Y, ExpY);
  };
  if (CompareWith(2 * (Floor + 1)) >= 0)
    ++Floor;
  const int C = CompareWith(2 * Floor + 1);
  return (C > 0 || (C == 0 && (Floor & 1))) ? Floor + 1 : Floor;
}

// The magnitude of a normal value as Digits * 10^K, Digits having 18 digits.
void EighteenDigits(const TExtParts& P, uint64_t& Digits, int& K)
{
  // floor(log10(2^B)) for the value's binade [2^B, 2^(B+1)).
  const int64_t B = P.Exponent + 63;
  K = static_cast<int>((B * 646456993) >> 31) - 17;
  for (;;) {
    const TPow10 T = Pow10(-K);
    const UInt128 Lo = static_cast<UInt128>(P.Significand) * T.Lo;
    const UInt128 Hi = static_cast<UInt128>(P.Significand) * T.Hi;
    const uint64_t W0 = static_cast<uint64_t>(Lo);
    const UInt128 Mid = (Lo >> 64) + static_cast<uint64_t>(Hi);
    const uint64_t W1 = static_cast<uint64_t>(Mid);
    const uint64_t W2 = static_cast<uint64_t>((Hi >> 64) + (Mid >> 64));
    // The product times 2^-S approximates the value / 10^K from below.
    const int S = -(P.Exponent + T.Exponent);
    if (S < 129 || S > 191) { // never for normal values; keep the shifts defined
      K += S < 129 ? 1 : -1;
      continue;
    }
    const int Shift = S - 128;
    const uint64_t N = W2 >> Shift;
    if (N >= E18) {
      ++K;
      continue;
    }
    // The product lies below the value, so a value of exactly 10^17 at this
    // scale may show as 10^17 - 1: the rounding below settles it.
    if (N < E17 - 1) {
      --K;
      continue;
    }
    // The fraction and one half, both counted in units of 2^64.
    const UInt128 Frac = (static_cast<UInt128>(W2 & ((1ULL << Shift) - 1)) << 64) | W1;
    const UInt128 Half = static_cast<UInt128>(1) << (S - 65);
    uint64_t R;
    if (Frac > Half || (Frac == Half && W0 != 0))
      R = N + 1;
    else if (T.Exact)
      R = (Frac == Half && (N & 1)) ? N + 1 : N;
    else if (Frac + Pow10ErrorUlps + 1 <= Half)
      R = N;
    else
      R = RoundExactly(P.Significand, P.Exponent, K, N);
    if (R < E17) {
      --K;
      continue;
    }
    if (R == E18) {
      R = E17;
      ++K;
    }
    Digits = R;
    return;
  }
}

const char DigitPairs[] =
  "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
  "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
  "8081828384858687888990919293949596979899";

// Writes the 15 digits of D (no leading zero) and returns how many remain
// once trailing zeros are dropped.
int FifteenDigits(uint64_t D, char* Out)
{
  for (int I = 14; I > 0; I -= 2) {
    const unsigned Pair = static_cast<unsigned>(D % 100);
    D /= 100;
    Out[I] = DigitPairs[2 * Pair + 1];
    Out[I - 1] = DigitPairs[2 * Pair];
  }
  Out[0] = static_cast<char>('0' + D);
  int N = 15;
  while (N > 1 && Out[N - 1] == '0')
    --N;
  return N;
}

} // namespace

String FloatToStr(Extended Value, char Separator)
{
  if (ExtIsNan(Value))
    return "NAN";
  if (ExtIsInf(Value))
    return "INF";
  const TExtParts P = ExtSplit(Value);
  if (!P.Normal || !(P.Significand >> 63)) // zero, denormal (or an unnormal bit pattern)
    return "0";

  uint64_t Digits18;
  int K;
  EighteenDigits(P, Digits18, K);
  int E = K + 18; // value = 0.d1d2... * 10^E
  uint64_t D = Digits18 / 1000;
  if (Digits18 % 1000 >= 500 && ++D == E15) {
    D = E14;
    ++E;
  }
  char Digits[16];
  const int N = FifteenDigits(D, Digits);

  char Buf[40];
  int L = 0;
  if (ExtSignBit(Value))
    Buf[L++] = '-';
  if (E >= -3 && E <= 15) {
    if (E >= 1) {
      for (int I = 0; I < E; ++I)
        Buf[L++] = I < N ? Digits[I] : '0';
      if (N > E) {
        Buf[L++] = Separator;
        for (int I = E; I < N; ++I)
          Buf[L++] = Digits[I];
      }
    } else {
      Buf[L++] = '0';
      Buf[L++] = Separator;
      for (int I = 0; I < -E; ++I)
        Buf[L++] = '0';
      for (int I = 0; I < N; ++I)
        Buf[L++] = Digits[I];
    }
  } else {
    Buf[L++] = Digits[0];
    if (N > 1) {
      Buf[L++] = Separator;
      for (int I = 1; I < N; ++I)
        Buf[L++] = Digits[I];
    }
    Buf[L++] = 'E';
    int X = E - 1;
    if (X < 0) {
      Buf[L++] = '-';
      X = -X;
    }
    char Rev[8];
    int R = 0;
    do {
      Rev[R++] = static_cast<char>('0' + X % 10);
      X /= 10;
    } while (X);
    while (R)
      Buf[L++] = Rev[--R];
  }
  return String(Buf, static_cast<size_t>(L));
}

String FloatToStrG(Extended Value, int Precision)
{
  const bool Negative = ExtSignBit(Value);
  if (ExtIsNan(Value))
    return Negative ? "-nan" : "nan";
  if (ExtIsInf(Value))
    return Negative ? "-inf" : "inf";
  if (Precision < 1)
    Precision = 1;
  String Out = Negative ? "-" : "";
  if (Value == 0)
    return Out + "0";
  // All digits of Significand * 2^Exponent as the integer N times 10^Scale.
  const TExtParts P = ExtSplit(Value);
  TBigNum N(P.Significand);
  int Scale = 0;
  if (P.Exponent >= 0) {
    N.ShiftLeft(static_cast<unsigned>(P.Exponent));
  } else {
    N.MulPow5(static_cast<unsigned>(-P.Exponent));
    Scale = P.Exponent;
  }
  String Digits;
  while (!N.IsZero()) {
    uint64_t Chunk = N.DivSmall(E18 * 10);
    for (int I = 0; I < 19; ++I, Chunk /= 10)
      Digits.push_back(static_cast<char>('0' + Chunk % 10));
  }
  while (Digits.size() > 1 && Digits.back() == '0')
    Digits.pop_back();
  std::reverse(Digits.begin(), Digits.end());
  int X = static_cast<int>(Digits.size()) - 1 + Scale; // power of ten of the first digit
  if (static_cast<int>(Digits.size()) > Precision) {
    const size_t Cut = static_cast<size_t>(Precision);
    const bool Beyond = Digits.find_first_not_of('0', Cut + 1) != String::npos;
    const char Next = Digits[Cut];
    Digits.resize(Cut);
    if (Next > '5' || (Next == '5' && (Beyond || (Digits.back() - '0') % 2))) {
      size_t I = Cut;
      while (I > 0 && Digits[I - 1] == '9')
        Digits[--I] = '0';
      if (I == 0) {
        Digits.insert(Digits.begin(), '1');
        Digits.pop_back();
        ++X;
      } else {
        ++Digits[I - 1];
      }
    }
  }
  while (Digits.size() > 1 && Digits.back() == '0')
    Digits.pop_back();
  const int Count = static_cast<int>(Digits.size());
  if (X < -4 || X >= Precision) {
    Out += Digits[0];
    if (Count > 1)
      Out += "." + Digits.substr(1);
    const int AbsX = X < 0 ? -X : X;
    Out += X < 0 ? "e-" : "e+";
    if (AbsX < 10)
      Out += '0';
    Out += std::to_string(AbsX);
  } else if (X < 0) {
    Out += "0." + String(static_cast<size_t>(-X - 1), '0') + Digits;
  } else if (Count > X + 1) {
    Out += Digits.substr(0, static_cast<size_t>(X + 1)) + "." + Digits.substr(static_cast<size_t>(X + 1));
  } else {
    Out += Digits + String(static_cast<size_t>(X + 1 - Count), '0');
  }
  return Out;
}

String FloatToStr(Extended Value)
{
  return FloatToStr(Value, DecimalSeparator());
}

} // namespace quidlet
