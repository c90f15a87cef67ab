// SPDX-License-Identifier: MIT
// Calls nothing of the library before asking: the widget set must have
// registered itself when the program was linked (static) or the library
// loaded (shared).
#include <quidlet/classlib/WidgetSet.h>

#include <cstdio>

int main()
{
  if (!quidlet::HasWidgetSet()) {
    std::puts("no widget set registered");
    return 1;
  }
  return 0;
}
