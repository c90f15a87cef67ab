#include "CalculatorEngine.h"

#include "rtl/NumberText.h"

#include <cstring>

namespace {

// 0A D7 A3 70 3D 0A D7 A3 F8 3F: significand A3D70A3D70A3D70A, exponent 3FF8.
constexpr unsigned char PercentBytes[10] = {0x0A, 0xD7, 0xA3, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0xF8, 0x3F};

static_assert(sizeof(Extended) >= sizeof(PercentBytes), "Extended must hold the 80-bit format");
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "Extended must be the x87 80-bit format");

Extended MakePercentFactor()
{
  Extended Value = 0.0L;
  std::memcpy(&Value, PercentBytes, sizeof(PercentBytes));
  return Value;
}

} // namespace

Extended TCalculatorEngine::PercentFactor()
{
  static const Extended Factor = MakePercentFactor();
  return Factor;
}

Extended TCalculatorEngine::ReadOperand()
{
  if (DisplayText().empty())
    SetDisplayText("0");
  return StrToFloat(DisplayText());
}

void TCalculatorEngine::Evaluate()
{
  // A conversion error leaves from here, before anything has changed.
  const Extended X = ReadOperand();
  try {
    switch (PendingOperation) {
    case opAdd:
      Accumulator = ExtAdd(Accumulator, X);
      break;
    case opMultiply:
      Accumulator = ExtMul(Accumulator, X);
      break;
    case opSubtract:
      Accumulator = ExtSub(Accumulator, X);
      break;
    case opDivide:
      // Dividing by zero is not an error for the calculator: it shows 0.
      Accumulator = X == 0.0L ? 0.0L : ExtDiv(Accumulator, X);
      break;
    default:
      Accumulator = StrToFloat(DisplayText());
      break;
    }
  } catch (const Exception&) {
    // A result beyond the range resets the calculation silently.
    Accumulator = 0.0L;
  }
  SetDisplayText(FloatToStr(Accumulator));
  NewEntry = true;
}

void TCalculatorEngine::DoAdd()
{
  Evaluate();
  PendingOperation = opAdd;
}

void TCalculatorEngine::DoSubtract()
{
  Evaluate();
  PendingOperation = opSubtract;
}

void TCalculatorEngine::DoMultiply()
{
  Evaluate();
  PendingOperation = opMultiply;
}

void TCalculatorEngine::DoDivide()
{
  Evaluate();
  PendingOperation = opDivide;
}

void TCalculatorEngine::DoEquals()
{
  Evaluate();
  if (DisplayText().empty())
    SetDisplayText("0");
  // The displayed (15-digit) value, not the full result, carries on.
  Accumulator = StrToFloat(DisplayText());
  PendingOperation = opNone;
}

void TCalculatorEngine::DoPercent()
{
  const Extended X = ReadOperand();
  // Not guarded: an overflow leaves with the display and the state untouched.
  const Extended Result = ExtMul(ExtMul(Accumulator, X), PercentFactor());
  SetDisplayText(FloatToStr(Result));
}
