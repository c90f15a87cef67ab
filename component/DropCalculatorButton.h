#pragma once
// The drop button inside the right edge of a TQuidlet: a speed button that
// focuses its control before it raises OnClick.

#include "classlib/Buttons.h"
#include "classlib/Controls.h"

namespace quidlet {

class TDropCalculatorButton : public TSpeedButton {
  QUIDLET_OBJECT(TDropCalculatorButton, TSpeedButton)

public:
  explicit TDropCalculatorButton(TComponent* AOwner);

  // The control that takes the focus when the button is clicked.
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);

  void Click() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  // Tells the box a press began, so that only the press that closed its
  // keypad can skip the opening.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  TWinControl* FFocusControl = nullptr;
};

} // namespace quidlet

#include "rtl/ShortNames.h"
