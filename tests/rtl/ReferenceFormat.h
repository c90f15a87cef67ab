// SPDX-License-Identifier: MIT
#pragma once
// Test-only oracles: glibc's exact conversions in the C locale, shaped to the
// number-text rules, to cross-check our own integer-based reader and writer.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>

// Reads with strtold; the caller passes text our grammar accepted, which
// strtold reads to the same decimal value.
#include <quidlet/rtl/Extended.h>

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
  std::string Digits18(1, Buf[0]);
  Digits18.append(Buf + 2, 17);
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
  std::string Out;
  if (V < 0)
    Out.push_back('-');
  if (E >= -3 && E <= 15) {
    if (E >= 1) {
      Out.append(Digits, 0, static_cast<size_t>(std::min(Count, E)));
      if (Count < E) {
        Out.append(static_cast<size_t>(E - Count), '0');
      } else if (Count > E) {
        Out.push_back(Sep);
        Out.append(Digits, static_cast<size_t>(E));
      }
    } else {
      Out.push_back('0');
      Out.push_back(Sep);
      Out.append(static_cast<size_t>(-E), '0');
      Out.append(Digits);
    }
  } else {
    Out.push_back(Digits[0]);
    if (Count > 1) {
      Out.push_back(Sep);
      Out.append(Digits, 1);
    }
    Out.push_back('E');
    Out.append(std::to_string(E - 1));
  }
  return Out;
}

#if defined(QUIDLET_SOFT_EXTENDED)
// The software Extended converts exactly to the x87's long double.
inline std::string ReferenceWrite(Extended V, char Sep = '.')
{
  return ReferenceWrite(static_cast<long double>(V), Sep);
}
#endif
