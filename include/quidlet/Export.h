// SPDX-License-Identifier: MIT
#pragma once
// QUIDLET_EXPORT marks what the shared libraries offer their users. They are
// built with hidden visibility, so everything else (peers, helpers, the
// inline code of other libraries) stays out of their symbol tables and can
// change without breaking a program linked against them.
//
// Also on an inline function that holds a static variable (EnumTypeOf): the
// program and the library must share that one variable.
#if defined(__GNUC__) || defined(__clang__)
#define QUIDLET_EXPORT __attribute__((visibility("default")))
#else
#define QUIDLET_EXPORT
#endif
