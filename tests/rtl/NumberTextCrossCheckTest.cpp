// Randomized cross-checks against glibc's exact conversions (C locale), with a
// fixed seed so a failure repeats.

#include "ReferenceFormat.h"
#include "rtl/NumberText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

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

void ExpectReadsLikeStrtold(const std::string& Text)
{
  Extended Ours = 0;
  const bool Read = TryStrToFloat(Text, Ours, '.');
  errno = 0;
  const Extended Theirs = std::strtold(Text.c_str(), nullptr);
  if (std::isinf(Theirs)) {
    EXPECT_FALSE(Read) << Text;
  } else {
    ASSERT_TRUE(Read) << Text;
    EXPECT_EQ(Ours, Theirs) << Text;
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

} // namespace
