// SPDX-License-Identifier: MIT
#include <quidlet/rtl/SysUtils.h>

#include <cstring>

namespace quidlet {

// Compares text without regard to ASCII case and fills the %s places of message patterns.
bool SameTextOfLength(const char* A, const char* B, std::size_t Length)
{
  if (std::memcmp(A, B, Length) == 0) return true; // usually spelt alike
  for (std::size_t I = 0; I < Length; ++I)
    if (A[I] != B[I] && AsciiLower(A[I]) != AsciiLower(B[I])) return false;
  return true;
}

String FormatMessage(const char* Pattern, std::initializer_list<String> Args)
{
  String Result;
  auto Next = Args.begin();
  for (const char* P = Pattern; *P; ++P) {
    // Once the arguments run out, a further %s is copied as it stands; surplus arguments are
    // ignored.
    if (P[0] == '%' && P[1] == 's' && Next != Args.end()) {
      Result += *Next++;
      ++P;
    } else {
      Result += *P;
    }
  }
  return Result;
}

} // namespace quidlet
