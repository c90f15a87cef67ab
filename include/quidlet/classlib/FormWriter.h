// SPDX-License-Identifier: MIT
#pragma once
// Writing components as form streams ("TPF0").

#include <quidlet/Export.h>
#include <cstdint>
#include <vector>

#include <quidlet/classlib/Classes.h>

namespace quidlet {

// Root and, through GetChildren, its children: each published property that
// its stored-condition allows and that differs from its default (or has
// none); nested objects as dotted names, events by the bound method's name.
QUIDLET_EXPORT std::vector<uint8_t> WriteComponentToStream(TComponent* Root);

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
