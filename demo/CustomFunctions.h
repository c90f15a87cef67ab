// SPDX-License-Identifier: MIT
#pragma once
// The fifth box's custom functions, kept apart from the window so they can be
// checked without one.

#include <quidlet/rtl/Extended.h>

// Extra button idx (1 "SQR", 2 "SQRT", 3 "EU", 4 "US") applied to Value;
// any other idx gives Value back. Raises EInvalidOp or EOverflow from the
// checked arithmetic, so a caller that assigns the result keeps its old value
// on error.
Extended CustomFunction(int idx, Extended Value);
