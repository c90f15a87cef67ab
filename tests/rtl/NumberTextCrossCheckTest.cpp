// SPDX-License-Identifier: MIT
// Randomized cross-checks against glibc's exact conversions (C locale), with a
// fixed seed so a failure repeats.

#include "HalfwayTexts.h"
#include "ReferenceFormat.h"
#include <quidlet/rtl/NumberText.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// glibc's strtold and printf are the references: exact for the x87 format
// only. Where long double is another format they would round twice.
#if defined(QUIDLET_X87_LONG_DOUBLE)

namespace {

__extension__ typedef unsigned __int128 UInt128;

std::string ToString(UInt128 V)
{
  std::string S;
  do {
    S.insert(S.begin(), static_cast<char>('0' + static_cast<int>(V % 10)));
    V /= 10;
  } while (V);
  return S;
}

std::string ExpText(int Exp)
{
  std::string S(1, 'E');
  S.append(std::to_string(Exp));
  return S;
}

Extended FromParts(uint64_t Significand, int Biased)
{
  Extended V = 0;
  unsigned char Bytes[sizeof(Extended)] = {};
  std::memcpy(Bytes, &Significand, 8);
  const uint16_t E = static_cast<uint16_t>(Biased);
  std::memcpy(Bytes + 8, &E, 2);
  std::memcpy(&V, Bytes, sizeof V);
  return V;
}

// Long texts are shown by their ends.
std::string Shown(const std::string& Text)
{
  return Text.size() <= 200 ? Text : Text.substr(0, 90) + "..." + Text.substr(Text.size() - 90) + " (" + std::to_string(Text.size()) + " chars)";
}

void ExpectReadsLikeStrtold(const std::string& Text)
{
  Extended Ours = 0;
  const bool Read = TryStrToFloat(Text, Ours, '.');
  errno = 0;
  const Extended Theirs = std::strtold(Text.c_str(), nullptr);
  if (ExtIsInf(Theirs)) {
    EXPECT_FALSE(Read) << Shown(Text);
  } else {
    ASSERT_TRUE(Read) << Shown(Text);
    EXPECT_EQ(Ours, Theirs) << Shown(Text);
  }
}

TEST(CrossCheck, WritingMatchesGlibcDigitsOverTheWholeRange)
{
  std::mt19937_64 Rng(20240601);
  for (int I = 0; I < 40000; ++I) {
    const uint64_t Sig = Rng() | (1ULL << 63);
    // Half the draws over all binades, half near the calculator's magnitudes.
    const int Biased = I % 2 ? static_cast<int>(1 + Rng() % 32766)
                             : static_cast<int>(16383 - 60 + Rng() % 120);
    Extended V = FromParts(Sig, Biased);
    if (Rng() & 1)
      V = -V;
    ASSERT_EQ(FloatToStr(V, '.'), ReferenceWrite(V)) << static_cast<double>(V);
  }
}

TEST(CrossCheck, GeneralFormMatchesGlibcAtEveryPrecision)
{
  // Over all binades, denormals and ties of short decimals included.
  std::mt19937_64 Rng(11);
  for (int I = 0; I < 6000; ++I) {
    const int Biased = I % 3 == 0 ? static_cast<int>(Rng() % 32767) : static_cast<int>(16383 - 80 + Rng() % 160);
    Extended V = FromParts(Biased ? Rng() | (1ULL << 63) : Rng() >> 1, Biased);
    if (I % 5 == 0)
      V = StrToFloat(std::to_string(Rng() % 100000) + ExpText(static_cast<int>(Rng() % 40) - 20), '.');
    if (Rng() & 1)
      V = -V;
    for (int Precision : {1, 2, 9, 15, 17, 21, 25}) {
      char Buf[128];
      std::snprintf(Buf, sizeof Buf, "%.*Lg", Precision, static_cast<long double>(V));
      ASSERT_EQ(FloatToStrG(V, Precision), Buf) << Precision;
    }
  }
  for (const Extended V : {Extended(0), -Extended(0), Extended(0.5), Extended(1e21), Extended(123456)}) {
    char Buf[64];
    std::snprintf(Buf, sizeof Buf, "%.*Lg", 21, static_cast<long double>(V));
    EXPECT_EQ(FloatToStrG(V, 21), Buf);
  }
}

TEST(CrossCheck, WritingMatchesGlibcForShortDecimals)
{
  // Values that came from short decimal texts sit close to the rounding places.
  std::mt19937_64 Rng(7);
  for (int I = 0; I < 20000; ++I) {
    const int Digits = 1 + static_cast<int>(Rng() % 19);
    std::string Text;
    for (int D = 0; D < Digits; ++D)
      Text += static_cast<char>('0' + Rng() % 10);
    Text += ExpText(static_cast<int>(Rng() % 200) - 100);
    const Extended V = StrToFloat(Text, '.');
    ASSERT_EQ(FloatToStr(V, '.'), ReferenceWrite(V)) << Text;
  }
}

TEST(CrossCheck, ReadingMatchesStrtoldForRandomTexts)
{
  std::mt19937_64 Rng(12345);
  for (int I = 0; I < 30000; ++I) {
    const int Digits = 1 + static_cast<int>(Rng() % 40);
    std::string Text = Rng() % 4 == 0 ? "-" : "";
    const int Point = static_cast<int>(Rng() % (Digits + 1));
    for (int D = 0; D < Digits; ++D) {
      if (D == Point)
        Text += '.';
      Text += static_cast<char>('0' + Rng() % 10);
    }
    const int Range = I % 3 == 0 ? 9900 : 60;
    Text += ExpText(static_cast<int>(Rng() % Range) - Range / 2 - (I % 3 == 0 ? 8 : 0));
    ExpectReadsLikeStrtold(Text);
  }
}

TEST(CrossCheck, ReadingSettlesHalfwayPointsExactly)
{
  // Exact decimal halfway points between neighbouring Extended values, and
  // texts a hair either side of them.
  std::mt19937_64 Rng(99);
  for (int I = 0; I < 6000; ++I) {
    const uint64_t M = Rng() | (1ULL << 63);
    const int Shift = static_cast<int>(Rng() % 20);
    // (2M + 1) / 2^(Shift + 1): the exact decimal has Shift + 1 places.
    UInt128 Num = (static_cast<UInt128>(M) << 1) | 1;
    for (int S = 0; S <= Shift; ++S)
      Num *= 5;
    std::string Digits = ToString(Num);
    const std::string Text = Digits + ExpText(-(Shift + 1));
    ExpectReadsLikeStrtold(Text);
    ExpectReadsLikeStrtold(Digits + "000000000000000000000001" + ExpText(-(Shift + 25)));
    std::string Below = Digits;
    size_t P = Below.size() - 1;
    while (Below[P] == '0')
      Below[P--] = '9';
    --Below[P];
    ExpectReadsLikeStrtold(Below + "99999999999999999999" + ExpText(-(Shift + 21)));
    // Large: (2M + 1) * 2^k, an integer.
    const int Up = static_cast<int>(Rng() % 60);
    const UInt128 Big = (static_cast<UInt128>(M) << 1) | 1;
    ExpectReadsLikeStrtold(ToString(Big << Up));
  }
}

TEST(CrossCheck, ReadingDenormalsAndTheRangeEnds)
{
  std::mt19937_64 Rng(4242);
  for (int I = 0; I < 5000; ++I) {
    const int Digits = 1 + static_cast<int>(Rng() % 25);
    std::string Text;
    for (int D = 0; D < Digits; ++D)
      Text += static_cast<char>('0' + Rng() % 10);
    const int Exp = I % 2 ? -4960 + static_cast<int>(Rng() % 40) - Digits
                          : 4925 + static_cast<int>(Rng() % 10) - Digits;
    ExpectReadsLikeStrtold(Text + ExpText(Exp));
  }
}

// Halfway points of 20 to 3000 significant digits, and the texts closest to
// them on either side, written in several ways: whatever settles them (the
// bounded product or the exact comparison), they must round like strtold.
TEST(CrossCheck, ReadingLongHalfwayTextsAtManyLengths)
{
  std::mt19937_64 Rng(31337);
  const size_t Lengths[] = {20, 21, 27, 37, 38, 39, 40, 45, 57, 76, 100, 171, 300, 777, 1500, 3000};
  for (size_t Digits : Lengths)
    for (int I = 0; I < 12; ++I) {
      const std::string Int = halfway::IntegerHalfway(Rng(), Digits);
      const std::string Frac = halfway::FractionHalfway(Rng(), Digits);
      for (const std::string& H : {Int, Frac}) {
        ExpectReadsLikeStrtold(H);
        ExpectReadsLikeStrtold(halfway::Nudged(H, true));
        ExpectReadsLikeStrtold(halfway::Nudged(H, false));
      }
      // Zeros after the last digit change nothing; a 1 far down does.
      ExpectReadsLikeStrtold(Int + ".000000000000000000000000000000");
      ExpectReadsLikeStrtold(Int + ".000000000000000000000000000001");
      ExpectReadsLikeStrtold(Int + "00000E-5");
      ExpectReadsLikeStrtold(Int + "00001E-5");
      const size_t E = Frac.find('E');
      const std::string Mantissa = Frac.substr(0, E);
      const int T = std::stoi(Frac.substr(E + 2));
      ExpectReadsLikeStrtold(Mantissa + std::string(40, '0') + "1" + ExpText(-T - 41));
      ExpectReadsLikeStrtold(Mantissa + std::string(40, '0') + ExpText(-T - 40));
      // Written out with the point, leading zeros and all.
      const int Places = T - static_cast<int>(Mantissa.size());
      const std::string Plain = T == 0       ? Mantissa
                                : Places >= 0 ? "0." + std::string(static_cast<size_t>(Places), '0') + Mantissa
                                              : Mantissa.substr(0, Mantissa.size() - T) + "." + Mantissa.substr(Mantissa.size() - T);
      ExpectReadsLikeStrtold(Plain);
      ExpectReadsLikeStrtold(halfway::Nudged(Plain, I % 2));
      // Trailing zeros of an integer taken into the exponent.
      ExpectReadsLikeStrtold(Int.substr(0, Int.size() / 2) + "E" + std::to_string(Int.size() - Int.size() / 2));
    }
}

// The halfway points of the denormals have thousands of digits; the lowest
// and the highest of them, and those at the edges of the range.
TEST(CrossCheck, ReadingDenormalAndRangeEndHalfwayPoints)
{
  auto Denormal = [](UInt128 Odd) { // Odd * 2^-16446, with the point (exponents stay below 500)
    halfway::TDecimalInt V(Odd);
    for (int I = 0; I < 16446; I += 13)
      V.Mul(I + 13 <= 16446 ? 1220703125u : 15625u); // 5^13, then 5^6
    const std::string Digits = V.Text();
    return "0." + std::string(16446 - Digits.size(), '0') + Digits;
  };
  std::mt19937_64 Rng(8);
  std::vector<UInt128> Odds = {1, 3, 5, 7, (static_cast<UInt128>(1) << 64) - 1, (static_cast<UInt128>(1) << 64) - 3,
    (static_cast<UInt128>(1) << 64) + 1};
  for (int I = 0; I < 6; ++I)
    Odds.push_back(static_cast<UInt128>(Rng() >> (I * 10)) | 1);
  for (UInt128 Odd : Odds) {
    const std::string H = Denormal(Odd);
    ExpectReadsLikeStrtold(H);
    ExpectReadsLikeStrtold(halfway::Nudged(H, true));
    ExpectReadsLikeStrtold(halfway::Nudged(H, false));
    ExpectReadsLikeStrtold(H + "000000001");
    ExpectReadsLikeStrtold(H + "000000000E9");
  }
  // Between LDBL_MAX and 2^16384: the tie goes to the even side, beyond the range.
  halfway::TDecimalInt Top((static_cast<UInt128>(1) << 65) - 1);
  for (int I = 0; I < 16320 - 1; I += 29)
    Top.Mul(I + 29 <= 16319 ? (1u << 29) : (1u << (16319 - I)));
  const std::string H = Top.Text();
  ExpectReadsLikeStrtold(H);
  ExpectReadsLikeStrtold(halfway::Nudged(H, false));
  ExpectReadsLikeStrtold(H.substr(0, 60) + "E" + std::to_string(H.size() - 60));
  ExpectReadsLikeStrtold(H.substr(0, H.size() - 1) + "." + H.substr(H.size() - 1) + "E1");
}

} // namespace

#else

TEST(CrossCheck, NeedsTheX87LongDouble)
{
  GTEST_SKIP() << "glibc's long double is not the x87 format here: no reference to compare with";
}

#endif
