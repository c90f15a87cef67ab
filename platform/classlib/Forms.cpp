// SPDX-License-Identifier: MIT
// TForm: a top-level window. Showing makes it the active window; hiding
// hands the activation back to the window that had it before; WM_CLOSE's
// default handling closes it; Release destroys it after the current message.

#include <quidlet/classlib/Forms.h>

#include <algorithm>

#include <quidlet/classlib/Canvas.h>
#include <quidlet/classlib/Platform.h>
#include <quidlet/classlib/WidgetSet.h>

namespace quidlet {

namespace {
// Forms in the order they were last active, most recent first.
std::vector<TForm*>& ActivationOrder()
{
  // A local static is built on first use, so forms created during static initialisation find a
  // ready list.
  static std::vector<TForm*> order;
  return order;
}

// Does nothing for a form that is not in the list, so CMActivate and the destructor call it
// without checking.
void Forget(TForm* form)
{
  auto& order = ActivationOrder();
  order.erase(std::remove(order.begin(), order.end(), form), order.end());
}
} // namespace

std::vector<TForm*>& AllForms()
{
  static std::vector<TForm*> forms;
  return forms;
}

QUIDLET_PUBLISHED(TForm, B)
{
  // The form writer skips an ordinal property that equals its default. Each default here must
  // therefore match what the constructor sets up, or a skipped property would load with another
  // value.
  B.Enum("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle).Default(bsSizeable);
  B.Publish("Caption");
  B.Integer("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight);
  B.Integer("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth);
  B.Publish("Color").Default(clBtnFace);
  B.Publish("Ctl3D");
  B.Publish("Font");
  B.Publish("ParentFont").Default(false);
  B.Enum("Position", &TForm::Position, &TForm::SetPosition).Default(poDesigned);
  B.Integer("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch);
  B.Integer("TextHeight", &TForm::TextHeight, &TForm::SetTextHeight);
  B.Publish("ShowHint");
  // Matches the constructor, where a form starts out hidden.
  B.Publish("Visible").Default(false);
  for (const char* name : {"OnClick", "OnDblClick", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
                           "OnMouseMove", "OnMouseUp", "OnResize"})
    B.Publish(name);
  B.Event("OnActivate", &TForm::OnActivate);
  B.Event("OnClose", &TForm::OnClose);
  B.Event("OnCloseQuery", &TForm::OnCloseQuery);
  B.Event("OnCreate", &TForm::OnCreate);
  B.Event("OnDeactivate", &TForm::OnDeactivate);
  B.Event("OnDestroy", &TForm::OnDestroy);
  B.Event("OnHide", &TForm::OnHide);
  B.Event("OnPaint", &TForm::OnPaint);
  B.Event("OnShow", &TForm::OnShow);
}

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
  // Set directly rather than through SetVisible, which has nothing to hide yet.
  FVisible = false;
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  SetParentFont(false);
  SetParentColor(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
  AllForms().push_back(this);
}

// OnDestroy runs first, while the window, the canvas and the form's place in both lists still
// exist. After that the form leaves the lists, so that no later activation picks it.
TForm::~TForm()
{
  Destroying();
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (...) {
      // An exception that left a destructor would end the program, so it is reported here; without
      // an Application it is dropped.
      if (Application) Application->HandleException(this);
    }
  }
  Forget(this);
  auto& forms = AllForms();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  // The window paints with the canvas: it goes first.
  DestroyHandle();
  delete FCanvas;
  FCanvas = nullptr;
  FActiveControl = nullptr;
  FFocusedControl = nullptr;
}

void TForm::SetBorderStyle(TFormBorderStyle Value)
{
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  if (TWSForm* peer = WSForm()) peer->ApplyBorder();
}

// Turns the inherited child-window parameters into those of a top-level window. For example,
// bsSizeable gives caption, system menu and thick frame, bsDialog gives caption, system menu and
// the modal frame, and bsNone is a bare popup.
void TForm::CreateParams(TCreateParams& Params)
{
  TWinControl::CreateParams(Params);
  Params.Style = (Params.Style & ~WS_CHILD) | WS_CLIPCHILDREN;
  if (FBorderStyle == bsNone)
    Params.Style |= WS_POPUP;
  else
    Params.Style |= WS_CAPTION | WS_SYSMENU;
  if (FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin) Params.Style |= WS_THICKFRAME;
  if (FBorderStyle == bsDialog) Params.ExStyle |= WS_EX_DLGMODALFRAME;
  Params.WndParent = nullptr;
}

void TForm::SetPopupAnchor(TWinControl* Value)
{
  if (FPopupAnchor == Value) return;
  if (FPopupAnchor) FPopupAnchor->RemoveFreeNotification(this);
  FPopupAnchor = Value;
  // Asks to be told when the anchor is destroyed; Notification then clears the pointer.
  if (FPopupAnchor) FPopupAnchor->FreeNotification(this);
  if (TWSForm* Peer = WSForm()) Peer->ApplyBorder();
}

TPeerPtr TForm::CreatePeer(const TCreateParams& Params)
{
  return WidgetSet().CreateForm(this, Params);
}

void TForm::ReplayFields()
{
  TWinControl::ReplayFields();
  // A canvas may already exist with a brush of an older colour, so it is brought in line with
  // Color.
  SyncCanvasBrush();
}

// Showing and hiding

void TForm::PlaceOnScreen()
{
  // Placement happens once, at the first showing. A form that is moved, hidden and shown again
  // stays where it was left.
  if (FPlaced) return;
  FPlaced = true;
  switch (FPosition) {
  case poScreenCenter:
  case poDesktopCenter:
    SetBounds((PrimaryScreenWidth() - Width()) / 2, (PrimaryScreenHeight() - Height()) / 2, Width(), Height());
    break;
  case poMainFormCenter:
  case poOwnerFormCenter: {
    // An owner that is not a form gives null, and the main form takes its place. With neither, or
    // when the form would be centred over itself, the bounds stay unchanged.
    TForm* over = FPosition == poOwnerFormCenter ? dynamic_cast<TForm*>(Owner()) : nullptr;
    if (!over && Application) over = Application->MainForm();
    // A 320 wide form over one at Left 100 with Width 800 gets Left 100 + (800 - 320) / 2 = 340.
    if (over && over != this)
      SetBounds(over->Left() + (over->Width() - Width()) / 2, over->Top() + (over->Height() - Height()) / 2,
                Width(), Height());
    break;
  }
  default:
    break;
  }
}

// Showing creates the window if needed, places it and shows it. The events fire only on a change
// from hidden to visible, so a second Show repeats the window call but not OnShow. Hiding a hidden
// form does nothing, and hiding one without a peer only clears the flag.
void TForm::SetVisible(bool Value)
{
  if (Value) {
    const bool wasVisible = FVisible;
    // Set before the window is created, so that code run by the creation already sees a visible
    // form.
    FVisible = true;
    try {
      HandleNeeded();
    } catch (...) {
      FVisible = wasVisible; // not shown after all
      throw;
    }
    PlaceOnScreen();
    // The window system activates a window it shows (when events are next handled).
    WSForm()->ShowWindow();
    if (!wasVisible) {
      Perform(CM_VISIBLECHANGED, 1);
      DoShow();
    }
    return;
  }
  if (!FVisible) return;
  FVisible = false;
  TWSForm* peer = WSForm();
  if (!peer) return;
  // Whether the form was active is known only from this call, so the answer is kept for the
  // hand-over after the events.
  const bool wasActive = peer->HideWindow();
  Perform(CM_VISIBLECHANGED, 0);
  DoHide();
  if (wasActive) {
    // Hand the activation back, as window systems do (bare platforms do not).
    for (TForm* form : ActivationOrder())
      if (form != this && form->Visible() && form->WSForm()) {
        // The loop has to end here: activating can bring CMActivate, which reorders the list being
        // walked.
        form->WSForm()->Activate();
        break;
      }
  }
}

void TForm::Show() { SetVisible(true); }
void TForm::Hide() { SetVisible(false); }

void TForm::DoShow()
{
  if (OnShow) OnShow(this);
}

void TForm::DoHide()
{
  if (OnHide) OnHide(this);
}

bool TForm::Active() const
{
  TWSForm* peer = WSForm();
  return peer && peer->Active();
}

// Closing and releasing

bool TForm::CloseQuery()
{
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::DoClose(TCloseAction& Action)
{
  if (OnClose) OnClose(this, Action);
}

// Asks CloseQuery first, then lets OnClose change the action, which starts as caHide. caNone keeps
// the form open. For the main form any other action ends the application; for other forms caHide
// and caMinimize hide, and the rest release the form.
void TForm::Close()
{
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application && Application->MainForm() == this)
    Application->Terminate();
  else if (action == caHide || action == caMinimize)
    Hide();
  else
    Release();
}

void TForm::Release()
{
  // A second call must not post a second message, since the first one deletes the form.
  if (FReleasing || ComponentState().Contains(csDestroying)) return;
  FReleasing = true;
  // Posted rather than sent, so a handler of the form can call Release and still return into a
  // live object.
  PostWindowMessage(Handle(), CM_RELEASE, 0, 0);
}

void TForm::WMClose(TMessage&) { Close(); }

void TForm::CMRelease(TMessage&)
{
  // Reached only through the message queue, once nothing of the form is on the stack.
  delete this;
}

// Activation and focus

void TForm::Activate()
{
  if (OnActivate) OnActivate(this);
}

void TForm::Deactivate()
{
  if (OnDeactivate) OnDeactivate(this);
}

void TForm::CMActivate(TMessage& Message)
{
  // Removing before inserting moves the form to the front without a duplicate, which keeps the
  // order SetVisible relies on.
  Forget(this);
  ActivationOrder().insert(ActivationOrder().begin(), this);
  Activate();
  DefaultHandler(Message);
}

void TForm::CMDeactivate(TMessage& Message)
{
  Deactivate();
  DefaultHandler(Message);
}

bool TForm::CanFocus() const { return Visible() && Enabled(); }

// The control is remembered even when the form is inactive; focus moves at once only in an active
// form, and FocusFirstControl and SetFocus use the stored control later.
void TForm::SetActiveControl(TWinControl* Control)
{
  FActiveControl = Control;
  if (Control && Active() && Control->CanFocus()) Control->SetFocus();
}

void TForm::SetFocus()
{
  // Without the test against this, a form set as its own active control would call itself without
  // end.
  if (FActiveControl && FActiveControl != this && ContainsControl(FActiveControl) && FActiveControl->CanFocus())
    FActiveControl->SetFocus();
  else
    TWinControl::SetFocus();
}

// Prefers the remembered control, then the first one FindNextControl offers, and falls back to the
// window itself so that a form without focusable controls still takes the keyboard.
void TForm::FocusFirstControl()
{
  TWinControl* target = nullptr;
  if (FActiveControl && ContainsControl(FActiveControl) && FActiveControl->CanFocus()) target = FActiveControl;
  if (!target) target = FindNextControl(nullptr, true, true, false);
  if (target)
    target->SetFocus();
  else if (TWSForm* peer = WSForm())
    peer->FocusWindow();
}

void TForm::SetFocusedControl(TWinControl* Control)
{
  if (FFocusedControl == Control) return;
  TWinControl* old = FFocusedControl;
  FFocusedControl = Control;
  // Losing focus (null) or focusing the form itself leaves FActiveControl alone, so the form can
  // return to its last control.
  if (Control && Control != this) FActiveControl = Control;
  if (old && old != this) old->Perform(CM_EXIT);
  // The CM_EXIT handler may have moved the focus again. Then FFocusedControl no longer equals
  // Control, and the nested call has already dealt with CM_ENTER.
  if (Control && Control != this && FFocusedControl == Control) Control->Perform(CM_ENTER);
}

// The inherited call comes first; components without a parent follow, and only when the form is
// the root being streamed. Those with a parent are skipped, as the parent is the one to list them.
void TForm::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
  TWinControl::GetChildren(Proc, Root);
  if (Root != this) return;
  for (int I = 0; I < ComponentCount(); ++I)
    if (TComponent* C = Components(I); !C->HasParent()) Proc(C);
}

void TForm::Notification(TComponent* AComponent, TOperation Operation)
{
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove) {
    if (AComponent == FActiveControl) FActiveControl = nullptr;
    if (AComponent == FFocusedControl) FFocusedControl = nullptr;
    // Its window goes with it; the toolkit lets go of a transient parent by itself.
    if (AComponent == FPopupAnchor) FPopupAnchor = nullptr;
  }
}

// Painting

TCanvas* TForm::Canvas()
{
  // Created on first use; the brush starts with the form's colour.
  if (!FCanvas) {
    FCanvas = new TCanvas;
    SyncCanvasBrush();
  }
  return FCanvas;
}

void TForm::SyncCanvasBrush()
{
  if (FCanvas) FCanvas->Brush()->SetColor(Color());
}

void TForm::PaintOn(TWSCanvas& Surface)
{
  // Ties the canvas to the surface for this scope, so OnPaint draws there.
  TCanvasBinding binding(*Canvas(), Surface);
  Paint();
}

void TForm::Paint()
{
  if (OnPaint) OnPaint(this);
}

void TForm::CMColorChanged(TMessage& Message)
{
  // The brush changes before the inherited handler runs, so a repaint it causes already uses the
  // new colour.
  SyncCanvasBrush();
  TWinControl::CMColorChanged(Message);
}

void TForm::CMVisibleChanged(TMessage& Message) { TWinControl::CMVisibleChanged(Message); }

void TForm::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_CLOSE: WMClose(Message); break;
  // Deletes the form, so nothing after this call may touch a member.
  case CM_RELEASE: CMRelease(Message); break;
  case CM_ACTIVATE: CMActivate(Message); break;
  case CM_DEACTIVATE: CMDeactivate(Message); break;
  default: TWinControl::Dispatch(Message); break;
  }
}

} // namespace quidlet
