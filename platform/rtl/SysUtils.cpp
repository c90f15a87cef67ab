#include "rtl/SysUtils.h"

namespace quidlet {

String FormatMessage(const char* Pattern, std::initializer_list<String> Args)
{
  String Result;
  auto Next = Args.begin();
  for (const char* P = Pattern; *P; ++P) {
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
