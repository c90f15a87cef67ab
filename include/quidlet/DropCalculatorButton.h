// SPDX-License-Identifier: MIT
#pragma once
// The drop button inside the right edge of a TQuidlet: a speed button that
// focuses its control before it raises OnClick, and says when a press begins.

#include <quidlet/Export.h>
#include <quidlet/classlib/Buttons.h>
#include <quidlet/classlib/Controls.h>

namespace quidlet {

class QUIDLET_EXPORT TDropCalculatorButton : public TSpeedButton {
  QUIDLET_OBJECT(TDropCalculatorButton, TSpeedButton)

public:
  explicit TDropCalculatorButton(TComponent* AOwner);

  // The control that takes the focus when the button is clicked.
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);

  void Click() override;

  // A left-button press begins (before OnMouseDown): the box learns that only
  // the press that closed its keypad may skip the opening.
  TNotifyEvent OnPress;
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  TWinControl* FFocusControl = nullptr;
};

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
