// SPDX-License-Identifier: MIT
// No #pragma once: the last include of every public header. A program that
// defines QUIDLET_SHORT_NAMES before including (or on its compiler's command
// line) uses the library's names unqualified: String, TQuidlet, Application.
// Without it they are quidlet::String and so on, out of the way of a host
// program's own (Xlib's Screen, for one).

namespace quidlet {}
#ifdef QUIDLET_SHORT_NAMES
using namespace quidlet;
#endif
