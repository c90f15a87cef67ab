// SPDX-License-Identifier: MIT
#pragma once
// Powers of ten as 128-bit binary approximations, for reading and writing
// number text on integers. Internal to the run-time library.

#include <quidlet/Export.h>
#include <cstdint>

namespace quidlet {

// 10^Q lies in [Mantissa, Mantissa + Pow10ErrorUlps) * 2^Exponent, with the top
// bit of Mantissa set; the bound is 0 where the power is exact (Exact).
struct QUIDLET_EXPORT TPow10 {
  uint64_t Hi;
  uint64_t Lo;
  int Exponent;
  bool Exact;
};

constexpr int Pow10Min = -4990;
constexpr int Pow10Max = 4990;
// Units in the last place of the 128-bit mantissa by which an inexact entry may
// lie below the true power.
constexpr int Pow10ErrorUlps = 8;

// Q in [Pow10Min, Pow10Max]. Made on first use: 10^-400..10^400 ready, the
// rest from two short tables.
QUIDLET_EXPORT TPow10 Pow10(int Q);

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
