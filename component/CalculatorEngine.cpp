// SPDX-License-Identifier: MIT
#include <quidlet/CalculatorEngine.h>

#include <quidlet/rtl/NumberText.h>

#include <cstring>

namespace quidlet {

namespace {

// 0A D7 A3 70 3D 0A D7 A3 F8 3F: significand A3D70A3D70A3D70A, exponent 3FF8.
constexpr unsigned char PercentBytes[10] = {0x0A, 0xD7, 0xA3, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0xF8, 0x3F};

Extended MakePercentFactor() { return ExtFromBytes(PercentBytes); }

} // namespace

Extended TCalculatorEngine::PercentFactor()
{
  static const Extended Factor = MakePercentFactor();
  return Factor;
}

Extended TCalculatorEngine::ReadOperand() const
{
  // An empty display reads as 0; it is not written here, so that an
  // operation that fails leaves the display as it was.
  const String Display = DisplayText();
  return Display.empty() ? Extended(0) : StrToFloat(Display);
}

void TCalculatorEngine::Evaluate()
{
  // Every error (conversion, overflow, division by zero, invalid operation)
  // leaves from here, before anything has changed: a failed calculation is
  // reported, never shown as a result.
  const Extended X = ReadOperand();
  Extended Result;
  switch (PendingOperation) {
  case opAdd: Result = ExtAdd(Accumulator, X); break;
  case opMultiply: Result = ExtMul(Accumulator, X); break;
  case opSubtract: Result = ExtSub(Accumulator, X); break;
  case opDivide: Result = ExtDiv(Accumulator, X); break;
  default: Result = X; break;
  }
  Result = AcceptResult(Result);
  Accumulator = Result;
  SetDisplayText(FloatToStr(Accumulator));
  NewEntry = true;
}

void TCalculatorEngine::DoAdd()
{
  Evaluate();
  PendingOperation = opAdd;
  PendingChanged();
}

void TCalculatorEngine::DoSubtract()
{
  Evaluate();
  PendingOperation = opSubtract;
  PendingChanged();
}

void TCalculatorEngine::DoMultiply()
{
  Evaluate();
  PendingOperation = opMultiply;
  PendingChanged();
}

void TCalculatorEngine::DoDivide()
{
  Evaluate();
  PendingOperation = opDivide;
  PendingChanged();
}

void TCalculatorEngine::DoEquals()
{
  Evaluate();
  // The displayed (15-digit) value, not the full result, carries on.
  Accumulator = ReadOperand();
  PendingOperation = opNone;
  PendingChanged();
}

void TCalculatorEngine::DoPercent()
{
  const Extended X = ReadOperand();
  // An overflow leaves with the display and the state untouched.
  const Extended Result = AcceptResult(ExtMul(ExtMul(Accumulator, X), PercentFactor()));
  SetDisplayText(FloatToStr(Result));
}

} // namespace quidlet
