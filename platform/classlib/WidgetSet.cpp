// SPDX-License-Identifier: MIT
// The one widget set of the program, registered by the toolkit's side when
// the program starts (each widget set makes sure its registration is linked in).

#include <quidlet/classlib/WidgetSet.h>

namespace quidlet {

namespace {
TWidgetSet* TheWidgetSet = nullptr;
}

TWidgetSet& WidgetSet()
{
  if (!TheWidgetSet)
    throw EWidgetSetError("No widget set is linked into this program: controls, forms and the "
                          "application object need one (link quidlet::qt)");
  return *TheWidgetSet;
}

bool HasWidgetSet() { return TheWidgetSet != nullptr; }

void RegisterWidgetSet(TWidgetSet* Set) { TheWidgetSet = Set; }

} // namespace quidlet
