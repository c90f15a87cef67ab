// SPDX-License-Identifier: MIT
#include <quidlet/DropCalculatorButton.h>

#include <quidlet/winapi/WinApi.h>

namespace quidlet {

TDropCalculatorButton::TDropCalculatorButton(TComponent* AOwner) : TSpeedButton(AOwner)
{
  SetCursor(crArrow);
}

void TDropCalculatorButton::SetFocusControl(TWinControl* Value)
{
  if (Value == FFocusControl)
    return;
  if (FFocusControl)
    FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  // A control that goes away must not leave the button pointing at it.
  if (FFocusControl)
    FFocusControl->FreeNotification(this);
}

void TDropCalculatorButton::Notification(TComponent* AComponent, TOperation Operation)
{
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl)
    FFocusControl = nullptr;
}

void TDropCalculatorButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (Button == mbLeft && OnPress) OnPress(this);
  inherited::MouseDown(Button, Shift, X, Y);
}

void TDropCalculatorButton::Click()
{
  // Focus the box first, so the popup opens from a focused box; a box that
  // already has the focus is not focused again.
  if (FFocusControl && FFocusControl->CanFocus() && FFocusControl->Handle() != GetFocus())
    FFocusControl->SetFocus();
  inherited::Click();
}

QUIDLET_PUBLISHED(TDropCalculatorButton, B)
{
  B.Class("FocusControl", &TDropCalculatorButton::FocusControl, &TDropCalculatorButton::SetFocusControl);
}

} // namespace quidlet
