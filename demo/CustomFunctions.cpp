// SPDX-License-Identifier: MIT
#include "CustomFunctions.h"

Extended CustomFunction(int idx, Extended Value) {
  // The conversions run at the fixed factor 47 / 40.3399 as two products by
  // constants, never a division; the constants are the nearest 80-bit values.
  static const Extended EuroFactor = ExtFromBits(0xCB130A45BB5FF45DULL, 0x3FF9);    // 1 / 40.3399
  static const Extended Rate = ExtFromBits(0xA15C0EBEDFA43FE6ULL, 0x4004);          // 40.3399
  static const Extended DollarFactor = ExtFromBits(0xAE4C415C9882B931ULL, 0x3FF9);  // 1 / 47
  switch (idx) {
    case 1:
      return ExtMul(Value, Value);
    case 2:
      return ExtSqrt(Value);
    case 3:
      return ExtMul(ExtMul(Value, 47), EuroFactor);
    case 4:
      return ExtMul(ExtMul(Value, Rate), DollarFactor);
    default:
      return Value;
  }
}
