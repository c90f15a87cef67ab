// SPDX-License-Identifier: MIT
#include <quidlet/NumberFormat.h>

#include <cstdint>

namespace quidlet {

namespace {

// Beyond this the value is outside every Extended; such text is left alone
// rather than written out as thousands of zeros.
constexpr int64_t ExponentLimit = 5000;

// A decimal number: 0.Digits x 10^Point, Digits without leading or trailing zeros.
struct TDecimal {
  bool Negative = false;
  String Digits;
  // Counted from the front of Digits: "12.5" gives Digits "125" and Point 2, "0.05" gives "5" and
  // -1. Zero has empty Digits and Point 0.
  int64_t Point = 0;
  bool HasExponent = false;
};

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Takes blanks, an optional sign, digits with at most one Separator, an optional exponent and
// blanks; anything left over gives nullopt. "5." and ".5" pass, "- 5" and "." do not.
std::optional<TDecimal> ParseNumber(std::string_view Text, char Separator)
{
  size_t I = 0;
  auto SkipBlanks = [&] {
    while (I < Text.size() && Text[I] == ' ') ++I;
  };
  SkipBlanks();
  TDecimal D;
  if (I < Text.size() && (Text[I] == '-' || Text[I] == '+')) D.Negative = Text[I++] == '-';
  bool AnyDigit = false, AfterPoint = false;
  for (; I < Text.size(); ++I) {
    const char C = Text[I];
    if (IsDigit(C)) {
      AnyDigit = true;
      if (D.Digits.empty() && C == '0') {
        // A leading zero moves the point only after it.
        if (AfterPoint) --D.Point;
        continue;
      }
      D.Digits += C;
      if (!AfterPoint) ++D.Point;
    } else if (C == Separator && !AfterPoint) {
      AfterPoint = true;
    } else {
      break;
    }
  }
  if (!AnyDigit) return std::nullopt;
  if (I < Text.size() && (Text[I] == 'E' || Text[I] == 'e')) {
    ++I;
    bool NegativeExponent = false;
    if (I < Text.size() && (Text[I] == '-' || Text[I] == '+')) NegativeExponent = Text[I++] == '-';
    if (I >= Text.size() || !IsDigit(Text[I])) return std::nullopt;
    // The limit is tested after each digit, so a long exponent is refused before it can overflow.
    int64_t Exponent = 0;
    for (; I < Text.size() && IsDigit(Text[I]); ++I)
      if ((Exponent = Exponent * 10 + (Text[I] - '0')) > ExponentLimit) return std::nullopt;
    D.Point += NegativeExponent ? -Exponent : Exponent;
    D.HasExponent = true;
  }
  SkipBlanks();
  if (I != Text.size()) return std::nullopt;
  while (!D.Digits.empty() && D.Digits.back() == '0') D.Digits.pop_back();
  // Zeros after the separator have moved Point ("0.00" arrives with -2), so zero is brought back
  // to its one form, sign kept.
  if (D.Digits.empty()) D = TDecimal{D.Negative, {}, 0, D.HasExponent};
  if (D.Point > ExponentLimit || D.Point < -ExponentLimit) return std::nullopt;
  return D;
}

// Works on the magnitude, so halves go away from zero. With two decimals "12.345" has Keep 4; the
// fifth digit, 5, rounds "1234" up to "1235".
void Round(TDecimal& D, int Decimals)
{
  const int64_t Keep = D.Point + Decimals;
  if (int64_t(D.Digits.size()) <= Keep) return;
  // With Keep below 0 at least one zero stands before the first digit at the rounding place, so
  // nothing can round up. Keep 0 still can: 0.05 to one decimal becomes 0.1.
  const bool Up = Keep >= 0 && D.Digits[size_t(Keep)] >= '5';
  D.Digits.resize(size_t(std::max<int64_t>(Keep, 0)));
  if (Up) {
    size_t N = D.Digits.size();
    while (N > 0 && D.Digits[N - 1] == '9') D.Digits[--N] = '0';
    // Every kept digit was a 9, or none was kept: 9.99 to one decimal turns "99" into "100" and
    // Point 1 into 2.
    if (N == 0) {
      D.Digits.insert(D.Digits.begin(), '1');
      ++D.Point;
    } else {
      ++D.Digits[N - 1];
    }
  } else if (Keep < 0) {
    D.Point = 0;
  }
  while (!D.Digits.empty() && D.Digits.back() == '0') D.Digits.pop_back();
  // What rounds away to nothing loses its sign: -0.004 to two decimals is 0.
  if (D.Digits.empty()) {
    D.Negative = false;
    D.Point = 0;
  }
}

// The integer part's digits and the fraction's, in fixed notation.
String IntegerDigits(const TDecimal& D)
{
  if (D.Point <= 0) return "0";
  String Result = D.Digits.substr(0, size_t(std::min<int64_t>(D.Point, int64_t(D.Digits.size()))));
  // Puts back the zeros that Digits leaves out: "12" with Point 4 is 1200.
  Result.append(size_t(std::max<int64_t>(D.Point - int64_t(D.Digits.size()), 0)), '0');
  return Result;
}

String FractionDigitsOf(const TDecimal& D)
{
  if (int64_t(D.Digits.size()) <= D.Point) return {};
  String Result(size_t(std::max<int64_t>(-D.Point, 0)), '0');
  Result += D.Digits.substr(size_t(std::max<int64_t>(D.Point, 0)));
  return Result;
}

String Grouped(const String& Digits, char GroupSeparator)
{
  if (!GroupSeparator) return Digits;
  String Result;
  for (size_t I = 0; I < Digits.size(); ++I) {
    // Counts the digits still to come, so the short group falls in front: 1,234,567.
    if (I > 0 && (Digits.size() - I) % 3 == 0) Result += GroupSeparator;
    Result += Digits[I];
  }
  return Result;
}

} // namespace

// Counts on the text itself, so trailing zeros count ("1.250" has 3) and an exponent ends the
// count.
int FractionDigits(std::string_view Text, char Separator)
{
  const size_t Point = Text.find(Separator);
  if (Point == std::string_view::npos) return 0;
  int Count = 0;
  for (size_t I = Point + 1; I < Text.size() && IsDigit(Text[I]); ++I) ++Count;
  return Count;
}

std::optional<String> RoundNumberText(std::string_view Text, int Decimals, char Separator)
{
  std::optional<TDecimal> D = ParseNumber(Text, Separator);
  if (!D) return std::nullopt;
  // Decimals is an upper bound here: "2.50" to two decimals comes back as "2.5".
  Round(*D, std::max(Decimals, 0));
  String Result = D->Negative ? "-" : "";
  Result += IntegerDigits(*D);
  if (const String Fraction = FractionDigitsOf(*D); !Fraction.empty()) Result += Separator + Fraction;
  return Result;
}

String FormatNumberText(std::string_view Text, const TDisplayFormat& Format, char Separator)
{
  std::optional<TDecimal> D = ParseNumber(Text, Separator);
  if (!D) return String(Text);
  String Body;
  // 1E15 has Point 16 and stays as written, neither rounded nor grouped; 1E-4 has Point -3 and
  // becomes 0.0001.
  if (D->HasExponent && (D->Point > 15 || D->Point < -3)) {
    // Beyond the range the display writes in fixed notation: kept as written.
    const size_t Start = Text.find_first_not_of(" +-");
    Body = String(Text.substr(Start, Text.find_last_not_of(' ') + 1 - Start));
  } else {
    if (Format.Decimals >= 0) Round(*D, Format.Decimals);
    Body = Grouped(IntegerDigits(*D), Format.GroupSeparator);
    String Fraction = FractionDigitsOf(*D);
    // After Round the fraction is never longer than Decimals, so this only pads: "5" becomes "50".
    if (Format.Decimals >= 0) Fraction.resize(size_t(Format.Decimals), '0');
    if (!Fraction.empty()) Body += Separator + Fraction;
  }
  Body = Format.Prefix + Body + Format.Suffix;
  // The sign goes outside Prefix and Suffix, and a zero shows none even when typed as "-0".
  if (!D->Negative || D->Digits.empty()) return Body;
  return Format.NegativeInParentheses ? "(" + Body + ")" : "-" + Body;
}

} // namespace quidlet
