// SPDX-License-Identifier: MIT
#include <quidlet/rtl/NumberText.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace quidlet {

namespace {

// The decimal symbol of the regional settings named by the environment, in
// the order the C library gives them precedence for numbers.
char RegionalSeparator()
{
  const char* Name = nullptr;
  for (const char* Var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* Value = std::getenv(Var);
    if (Value && *Value) {
      Name = Value;
      break;
    }
  }
  if (!Name)
    return '.';
  locale_t Locale = newlocale(LC_NUMERIC_MASK, Name, static_cast<locale_t>(0));
  if (!Locale)
    return '.';
  char Result = '.';
  const char* Radix = nl_langinfo_l(RADIXCHAR, Locale);
  if (Radix && Radix[0] && !Radix[1])
    Result = Radix[0];
  freelocale(Locale);
  return Result;
}

std::atomic<char> Override{0};

} // namespace

char DecimalSeparator()
{
  const char Set = Override.load(std::memory_order_relaxed);
  if (Set)
    return Set;
  static const char Regional = RegionalSeparator();
  return Regional;
}

void SetDecimalSeparator(char Separator)
{
  Override.store(Separator, std::memory_order_relaxed);
}

} // namespace quidlet
