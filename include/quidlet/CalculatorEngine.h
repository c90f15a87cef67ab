// SPDX-License-Identifier: MIT
#pragma once
// The pocket calculator behind a TQuidlet: one running result, the operation
// waiting for its right operand, and the display text as the only operand
// register. The host supplies the display; the engine touches nothing else.

#include <quidlet/Export.h>
#include <quidlet/rtl/Extended.h>
#include <quidlet/rtl/SysUtils.h>

#include <cstdint>

namespace quidlet {

// Codes of PendingOperation. Multiply and subtract do not follow keypad order.
constexpr int32_t opNone = -1;
constexpr int32_t opAdd = 0;
constexpr int32_t opMultiply = 1;
constexpr int32_t opSubtract = 2;
constexpr int32_t opDivide = 3;

class QUIDLET_EXPORT TCalculatorEngine {
public:
  virtual ~TCalculatorEngine() = default;

  // Zero-initialised like every new object of the class library: a fresh
  // calculator has an addition to 0 pending, not opNone.
  bool NewEntry = false;
  Extended Accumulator = 0;
  int32_t PendingOperation = opAdd;

  void Evaluate();
  void DoAdd();
  void DoSubtract();
  void DoMultiply();
  void DoDivide();
  void DoEquals();
  void DoPercent();

  // The Extended nearest to 0.01 (slightly below it), as the ten bytes give it.
  static Extended PercentFactor();

protected:
  TCalculatorEngine() = default;

  virtual String DisplayText() const = 0;
  virtual void SetDisplayText(const String& Value) = 0;
  // Called after an operation key changed PendingOperation.
  virtual void PendingChanged() {}
  // A result about to be shown: the host may round it, or refuse it by
  // raising, before anything has changed.
  virtual Extended AcceptResult(Extended Value) { return Value; }

  // The display as a number; an empty display reads as 0.
  Extended ReadOperand() const;
};

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
