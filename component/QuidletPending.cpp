// The operation waiting for its second number, in view: quietly at the box's
// left edge and in a strip above the keypad's keys ("12 +").

#include "Quidlet.h"
#include "TabForm.h"

#include "rtl/NumberText.h"

namespace quidlet {

String TQuidlet::PendingText() const
{
  const char* Sign = nullptr;
  switch (PendingOperation) {
  // A fresh box's addition to 0 is nothing the next number completes.
  case opAdd: Sign = Accumulator == 0.0L ? nullptr : "+"; break;
  case opSubtract: Sign = "-"; break;
  case opMultiply: Sign = "*"; break;
  case opDivide: Sign = "/"; break;
  default: break;
  }
  return Sign ? FloatToStr(Accumulator) + " " + Sign : String();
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
