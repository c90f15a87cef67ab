// SPDX-License-Identifier: MIT
// Opening the calculator popup under (or above) the box, and closing it when
// it loses activation.
//
// A keypad's life, one new self-destroying form per opening:
//   open     ShowCalculator made and showed it: FPopup and FDroppedPopup point
//            to it, the drop button reads expanded, OnDropDown was raised.
//   closing  something asked it to close (a closing key, the drop button, a
//            loss of activation, which also sets FSuppressReopen when the
//            pointer is over the button strip): WM_CLOSE is posted to it.
//   closed   its first WM_CLOSE hid it and asked for its release; OnClosed
//            cleared FDroppedPopup and raised OnCloseUp. FPopup still points
//            to it, so a drop-button click in this state only closes.
//   gone     the release destroyed it once no handler of it was running;
//            Notification cleared FPopup (and FDroppedPopup, with OnCloseUp,
//            for a keypad destroyed without being closed) and collapsed the
//            drop button. The next click reads FSuppressReopen once.

#include <quidlet/Quidlet.h>
#include <quidlet/TabForm.h>

#include <quidlet/classlib/Platform.h>
#include <quidlet/winapi/WinApi.h>

#include <algorithm>
#include <cstdint>

namespace quidlet {

namespace {
// Width of the drop-button strip at the right of the box's client area,
// whatever the button's actual bounds.
constexpr int DropStripWidth = 16;
} // namespace

void TQuidlet::DropButtonClick(TObject* Sender)
{
  // A press on the drop button while the popup was open has already closed
  // it. A press that took no activation from the keypad (an assistive tool's
  // press action) finds it still open: that one closes it.
  if (FPopup && FPopup->Visible())
    PostMessageA(FPopup->Handle(), WM_CLOSE, 0, 0);
  else if (!FSuppressReopen)
    ShowCalculator();
  FSuppressReopen = false;
  if (OnClickBtn) OnClickBtn(Sender);
}

void TQuidlet::DropButtonPressed()
{
  // With no keypad there, this press closed none: a suppression left by a
  // keypad closed with a key, or by a press released elsewhere, ends here
  // instead of swallowing this click.
  if (!FPopup) FSuppressReopen = false;
}

void TQuidlet::ShowCalculator()
{
  auto* Form = new TTabForm(this);
  FPopup = Form;
  try {
    Form->SetBorderStyle(bsNone);
    Form->SetPopupAnchor(this);
    Form->SetVisible(false);
    const TCalculatorLook& Look = *FCalculatorLook;
    Form->SetButtonWidth(Look.ButtonWidth());
    Form->SetButtonHeight(Look.ButtonHeight());
    // Behind pictures the cells take the popup's own colour.
    Form->SetButtonColor(Look.ButtonBkg()->Empty() ? Look.ButtonColor() : Look.Color());
    const TExtraButtons& Extras = *FExtraButtons;
    Form->SetExtraRow(1, !Extras.Extra1().empty());
    Form->SetExtraRow(2, !Extras.Extra2().empty());
    Form->SetExtraRow(3, !Extras.Extra3().empty());
    Form->SetExtraRow(4, !Extras.Extra4().empty());
    Form->SetColor(Look.Color());
    Form->SetStyled(FStyledLook);
    // Screen readers name the keypad after its box.
    const String BoxName = AccessibleText();
    Form->SetAccessibleName(BoxName.empty() ? String("Calculator") : BoxName + " calculator");
    // The popup is owned by this control, so these never outlive it; the
    // popup drops them before it goes.
    Form->OnDeactivate = [this](TObject* Sender) { CalculatorDeactivate(Sender); };
    Form->OnKeyPress = [this](TObject* Sender, Char& Key) { CalculatorKeyPress(Sender, Key); };
    Form->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) {
      CalculatorKeyDown(Sender, Key, Shift);
    };
    Form->OnClosed = [this](TObject* Sender) { PopupClosed(Sender); };

    const TPoint P = ClientToScreen(Point(0, 0));
    Form->SetLeft(P.X);
    BuildKeypad(Form);

    // Measured from the top of the client area: a popup below may reach past
    // the bottom by up to the box's height. The bounds are those of the
    // screen that holds the box, without its panels: on a second monitor or
    // above a panel the primary screen's height says nothing.
    const int64_t H = Form->Height();
    const TRect Work = ScreenWorkAreaAt(P);
    if (P.Y + H >= Work.Bottom && P.Y - H > Work.Top)
      Form->SetTop(static_cast<int>(P.Y - H));
    else
      Form->SetTop(static_cast<int>(std::min<int64_t>(int64_t(P.Y) + Height(), INT32_MAX)));
    Form->Show();
  } catch (...) {
    // A popup that could not be set up is not left behind, hidden, until the control goes.
    delete Form;
    throw;
  }
  // Showing runs handlers that may already have closed it again.
  if (FPopup != Form || !Form->Visible()) return;
  if (FDropButton) FDropButton->SetAccessibleExpansion(axExpanded);
  // One open keypad is announced at a time: one opened over an open one
  // (by code) takes its place.
  if (FDroppedPopup) PopupClosed(FDroppedPopup);
  FDroppedPopup = Form;
  if (OnDropDown) OnDropDown(this);
}

void TQuidlet::PopupClosed(TObject* Form)
{
  if (!Form || Form != static_cast<TObject*>(FDroppedPopup)) return;
  FDroppedPopup = nullptr;
  if (OnCloseUp) OnCloseUp(this);
}

void TQuidlet::CalculatorDeactivate(TObject* Sender)
{
  TPoint Cursor;
  GetCursorPos(&Cursor);
  const TPoint Pt = ScreenToClient(Cursor);
  TRect Strip = ClientRect();
  Strip.Left = Strip.Right - DropStripWidth;
  // A style's drop button can be wider than the strip: a press anywhere on it counts.
  if (FStyledLook && FDropButton) Strip.Left = std::min(Strip.Left, FDropButton->Left());
  // Read by the drop button's click that follows a press on it.
  FSuppressReopen = PtInRect(&Strip, Pt) != FALSE;
  if (auto* Form = dynamic_cast<TWinControl*>(Sender)) PostMessageA(Form->Handle(), WM_CLOSE, 0, 0);
}

} // namespace quidlet
