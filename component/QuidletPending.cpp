// SPDX-License-Identifier: MIT
// The operation waiting for its second number, in view: quietly at the box's
// left edge and in a strip above the keypad's keys ("12 +").

#include <quidlet/Quidlet.h>
#include <quidlet/TabForm.h>

#include <quidlet/rtl/NumberText.h>

namespace quidlet {

const TQuidlet::TPendingName* TQuidlet::PendingName() const
{
  static constexpr TPendingName Names[] = {
      {opAdd, "+", "plus"}, {opSubtract, "-", "minus"}, {opMultiply, "*", "times"}, {opDivide, "/", "divided by"}};
  // A fresh box carries an addition to 0, which is nothing the next number
  // completes (adding to 0 changes nothing).
  if (PendingOperation == opAdd && Accumulator == 0.0L) return nullptr;
  for (const TPendingName& Name : Names)
    if (Name.Operation == PendingOperation) return &Name;
  return nullptr;
}

String TQuidlet::PendingText() const
{
  const TPendingName* Name = PendingName();
  return Name ? FloatToStr(Accumulator) + " " + Name->Sign : String();
}

void TQuidlet::SetShowPendingOperation(bool Value)
{
  if (FShowPendingOperation == Value) return;
  FShowPendingOperation = Value;
  UpdatePendingView();
}

void TQuidlet::UpdatePendingView()
{
  const String Pending = FShowPendingOperation ? PendingText() : String();
  if (FPopup) FPopup->SetPendingText(Pending);
  if (!FPendingView) {
    if (Pending.empty()) return;
    // Made on first use: a box that never shows a pending operation has no
    // such child.
    FPendingView = new TLabel(this);
    FPendingView->SetParent(this);
    FPendingView->SetTransparent(true);
    FPendingView->SetAccessibleName("Pending operation");
  }
  TFont Quiet;
  Quiet.Assign(Font());
  Quiet.SetColor(clGrayText);
  FPendingView->SetFont(&Quiet);
  FPendingView->SetCaption(Pending);
  FPendingView->SetLeft(BorderStyle() == bsNone ? 2 : 1);
  FPendingView->SetTop(BorderStyle() == bsNone ? 2 : 1);
  FPendingView->SetVisible(!Pending.empty());
  UpdateEditRect();
}

} // namespace quidlet
