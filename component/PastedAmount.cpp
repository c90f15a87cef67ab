// SPDX-License-Identifier: MIT
#include <quidlet/PastedAmount.h>

#include <cstdint>
#include <vector>

namespace quidlet {

namespace {

using TChars = std::vector<char32_t>;

// Whole code points, or nothing for text that is not UTF-8.
std::optional<TChars> Decode(std::string_view Text)
{
  TChars Result;
  Result.reserve(Text.size());
  for (size_t I = 0; I < Text.size();) {
    const auto Lead = static_cast<unsigned char>(Text[I]);
    const int Extra = Lead < 0x80 ? 0 : (Lead >> 5) == 0x6 ? 1 : (Lead >> 4) == 0xE ? 2 : (Lead >> 3) == 0x1E ? 3 : -1;
    if (Extra < 0 || I + Extra >= Text.size())
      return std::nullopt;
    char32_t Code = Extra == 0 ? Lead : Lead & (0x3F >> Extra);
    for (int K = 1; K <= Extra; ++K) {
      const auto Next = static_cast<unsigned char>(Text[I + K]);
      if ((Next & 0xC0) != 0x80)
        return std::nullopt;
      Code = (Code << 6) | (Next & 0x3F);
    }
    // An overlong form would smuggle in a digit or a sign.
    constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
    if (Code < Least[Extra])
      return std::nullopt;
    Result.push_back(Code);
    I += Extra + 1;
  }
  return Result;
}

bool IsDigit(char32_t C) { return C >= U'0' && C <= U'9'; }
bool IsUpper(char32_t C) { return C >= U'A' && C <= U'Z'; }

// Blanks inside a number that group its digits: space, no-break space,
// narrow no-break space, thin and figure space.
bool IsBlankGrouping(char32_t C)
{
  return C == U' ' || C == 0x00A0 || C == 0x202F || C == 0x2009 || C == 0x2007;
}

// Around the amount, line breaks and tabs as well (a copied spreadsheet cell).
bool IsBlank(char32_t C)
{
  return IsBlankGrouping(C) || C == U'\t' || C == U'\r' || C == U'\n';
}

bool IsApostrophe(char32_t C) { return C == U'\'' || C == 0x2019; }

bool IsMinus(char32_t C) { return C == U'-' || C == 0x2212; }

bool IsCurrencySign(char32_t C)
{
  switch (C) {
  case U'$':
  case 0x00A2: // cent
  case 0x00A3: // pound
  case 0x00A4: // generic currency sign
  case 0x00A5: // yen, yuan
  case 0x0E3F: // baht
  case 0x20A9: // won
  case 0x20AA: // new shekel
  case 0x20AC: // euro
  case 0x20B1: // peso
  case 0x20B9: // rupee
  case 0x20BA: // lira
  case 0x20BD: // rouble
    return true;
  default:
    return false;
  }
}

// Length of a currency marker starting at From: a three-letter code (EUR)
// or a sign with up to two letters before it ($, US$, R$); 0 when none.
size_t CurrencyAt(const TChars& C, size_t From, size_t End)
{
  size_t Letters = 0;
  while (From + Letters < End && IsUpper(C[From + Letters]))
    ++Letters;
  if (Letters == 3)
    return 3;
  if (Letters <= 2 && From + Letters < End && IsCurrencySign(C[From + Letters]))
    return Letters + 1;
  return 0;
}

// Length of a currency marker ending at End: a code or a lone sign.
size_t CurrencyBefore(const TChars& C, size_t Begin, size_t End)
{
  if (End > Begin && IsCurrencySign(C[End - 1]))
    return 1;
  size_t Letters = 0;
  while (End - Letters > Begin && IsUpper(C[End - Letters - 1]))
    ++Letters;
  return Letters == 3 ? 3 : 0;
}

bool IsGroupingFor(char32_t C, char32_t Decimal)
{
  const char32_t OtherMark = Decimal == U'.' ? U',' : U'.';
  return C == OtherMark || IsBlankGrouping(C) || IsApostrophe(C);
}

// The digits of Body with Decimal as the decimal separator: the whole part
// plain or grouped in threes by one grouping character, the fraction plain.
std::optional<String> ReadDigits(const TChars& Body, char32_t Decimal)
{
  String Whole, Fraction;
  bool InFraction = false;
  char32_t Grouping = 0;
  size_t GroupLength = 0; // digits since the last grouping character
  bool Grouped = false;
  for (char32_t C : Body) {
    if (IsDigit(C)) {
      (InFraction ? Fraction : Whole) += static_cast<char>(C);
      ++GroupLength;
      continue;
    }
    if (C == Decimal && !InFraction) {
      if (Grouped && GroupLength != 3)
        return std::nullopt;
      InFraction = true;
      continue;
    }
    if (InFraction || !IsGroupingFor(C, Decimal) || (Grouping && C != Grouping))
      return std::nullopt;
    // The first group holds one to three digits, every later one three.
    if (Grouped ? GroupLength != 3 : GroupLength < 1 || GroupLength > 3)
      return std::nullopt;
    Grouping = C;
    Grouped = true;
    GroupLength = 0;
  }
  if (Grouped && !InFraction && GroupLength != 3)
    return std::nullopt;
  if (Whole.empty() && Fraction.empty())
    return std::nullopt;
  String Result = Whole.empty() ? String("0") : Whole;
  if (!Fraction.empty())
    Result += "." + Fraction;
  return Result;
}

} // namespace

std::optional<String> ReadPastedAmount(std::string_view Text, char RegionalSeparator)
{
  const std::optional<TChars> Decoded = Decode(Text);
  if (!Decoded)
    return std::nullopt;
  const TChars& C = *Decoded;
  size_t Begin = 0, End = C.size();
  auto TrimFront = [&] {
    while (Begin < End && IsBlank(C[Begin]))
      ++Begin;
  };
  auto TrimBack = [&] {
    while (End > Begin && IsBlank(C[End - 1]))
      --End;
  };
  TrimFront();
  TrimBack();

  bool Negative = false, Signed = false, HasCurrency = false;
  if (Begin < End && C[Begin] == U'(') {
    if (End - Begin < 2 || C[End - 1] != U')')
      return std::nullopt;
    ++Begin;
    --End;
    Negative = true;
    Signed = true; // no sign inside the parentheses
    TrimFront();
    TrimBack();
  }
  // A sign and a currency marker in either order, in front or behind.
  for (bool Again = true; Again;) {
    Again = false;
    if (Begin < End && !Signed && (IsMinus(C[Begin]) || C[Begin] == U'+')) {
      Negative = C[Begin] != U'+';
      Signed = Again = true;
      ++Begin;
    } else if (size_t N = HasCurrency ? 0 : CurrencyAt(C, Begin, End)) {
      HasCurrency = Again = true;
      Begin += N;
    }
    TrimFront();
  }
  for (bool Again = true; Again;) {
    Again = false;
    if (End > Begin && !Signed && IsMinus(C[End - 1])) {
      Negative = Signed = Again = true;
      --End;
    } else if (size_t N = HasCurrency ? 0 : CurrencyBefore(C, Begin, End)) {
      HasCurrency = Again = true;
      End -= N;
    }
    TrimBack();
  }

  const TChars Body(C.begin() + static_cast<std::ptrdiff_t>(Begin), C.begin() + static_cast<std::ptrdiff_t>(End));
  const char32_t Regional = static_cast<unsigned char>(RegionalSeparator);
  const char32_t Other = Regional == U',' ? U'.' : U',';
  std::optional<String> Digits = ReadDigits(Body, Regional);
  if (!Digits)
    Digits = ReadDigits(Body, Other);
  if (!Digits)
    return std::nullopt;
  return Negative ? "-" + *Digits : *Digits;
}

} // namespace quidlet
