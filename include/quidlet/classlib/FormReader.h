// SPDX-License-Identifier: MIT
#pragma once
// Reading form streams ("TPF0") into components, and the table of form
// descriptions embedded in the program, by resource name ("TFORM1").

#include <quidlet/Export.h>
#include <cstdint>
#include <vector>

#include <quidlet/classlib/Classes.h>

namespace quidlet {

// Reads the stream's root object into Root, which exists already: its own
// properties, then its child objects, created with Root as owner (parent: the
// object they are listed in), stored in Root's published fields of their
// names, events bound to Root's published methods. On failure raises
// EReadError naming what was wrong and where (byte offset, property path);
// the components the read created are freed again and Root stays usable.
QUIDLET_EXPORT void ReadComponentFromStream(TComponent* Root, const std::vector<uint8_t>& Data);
QUIDLET_EXPORT void ReadComponentFromStream(TComponent* Root, const uint8_t* Data, size_t Size);

// Creates the stream's root object from the class registry with Owner, and
// reads it; nothing is left behind on failure.
QUIDLET_EXPORT TComponent* CreateComponentFromStream(const std::vector<uint8_t>& Data, TComponent* Owner);

QUIDLET_EXPORT void RegisterFormResource(const String& Name, std::vector<uint8_t> Bytes);
// The registered description (names compare case-insensitively), or nullptr.
QUIDLET_EXPORT const std::vector<uint8_t>* FindFormResource(const String& Name);
// Reads the description registered under Root's class name in capitals
// ("TFORM1"); false when there is none.
QUIDLET_EXPORT bool ReadFormResource(TComponent* Root);

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
