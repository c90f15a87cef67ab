#pragma once
// Test-only oracles: glibc's exact conversions in the C locale, shaped to the
// number-text rules, to cross-check our own integer-based reader and writer.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Reads with strtold; the caller passes text our grammar accepted, which
// strtold reads to the same decimal value.
inline long double ReferenceRead(const std::string& Text)
{
  return std::strtold(Text.c_str(), nullptr);
}

// 18 significant digits from glibc (exact, round to nearest), then the cut to
// 15 with half up, then fixed or "E" notation.
inline std::string ReferenceWrite(long double V, char Sep = '.')
{
  if (std::isnan(V))
    return "NAN";
  if (std::isinf(V))
    return "INF";
  if (V == 0 || std::fabs(V) < LDBL_MIN)
    return "0";
  char Buf[64];
  std::snprintf(Buf, sizeof Buf, "%.17Le", std::fabs(V));
  std::string Digits18 = std::string(1, Buf[0]) + std::string(Buf + 2, 17);
  int E = std::atoi(Buf + 20) + 1;
  uint64_t N = std::stoull(Digits18);
  uint64_t D = N / 1000 + (N % 1000 >= 500 ? 1 : 0);
  if (D == 1000000000000000ULL) {
    D /= 10;
    ++E;
  }
  std::string Digits = std::to_string(D);
  while (Digits.size() > 1 && Digits.back() == '0')
    Digits.pop_back();
  const int Count = static_cast<int>(Digits.size());
  std::string Out = V < 0 ? "-" : "";
  if (E >= -3 && E <= 15) {
    if (E >= 1) {
      Out += Digits.substr(0, std::min(Count, E));
      if (Count < E)
        Out += std::string(E - Count, '0');
      else if (Count > E)
        Out += Sep + Digits.substr(E);
    } else {
      Out += "0";
      Out += Sep;
      Out += std::string(-E, '0') + Digits;
    }
  } else {
    Out += Digits[0];
    if (Count > 1)
      Out += Sep + Digits.substr(1);
    Out += "E" + std::to_string(E - 1);
  }
  return Out;
}
