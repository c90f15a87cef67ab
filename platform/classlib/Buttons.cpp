// SPDX-License-Identifier: MIT
#include <quidlet/classlib/Buttons.h>

#include <quidlet/classlib/WidgetSet.h>

namespace quidlet {

// Turns mouse messages into the pressed, hovering and clicked states of a button and asks its peer
// to repaint when they change. A left press starts a drag, movement switches between down and up
// as the pointer crosses the edge, and a release inside calls Click. Disabling the button drops a
// press in progress, so a later release does nothing.
QUIDLET_PUBLISHED(TSpeedButton, B)
{
  B.Publish("Caption");
  B.Publish("Enabled");
  B.Boolean("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
  B.Publish("Font");
  B.Class("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
  B.Integer("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
  B.Publish("ParentFont");
  B.Publish("ParentShowHint");
  B.Publish("ShowHint");
  B.Integer("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4);
  B.Publish("Visible");
  B.Event("OnClick", &TSpeedButton::OnClick);
  B.Event("OnDblClick", &TSpeedButton::OnDblClick);
  B.Event("OnMouseDown", &TSpeedButton::OnMouseDown);
  B.Event("OnMouseMove", &TSpeedButton::OnMouseMove);
  B.Event("OnMouseUp", &TSpeedButton::OnMouseUp);
}

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>())
{
  // The button raises its own clicks (on release over it) and its caption
  // never follows its name.
  SetControlStyle({csCaptureMouse, csDoubleClicks});
  SetBounds(Left(), Top(), 23, 22);
  // Edits made directly to the glyph, not just those through SetGlyph, reach the peer by this
  // callback.
  FGlyph->OnChange = [this](TObject*) { GlyphChanged(); };
}

TSpeedButton::~TSpeedButton()
{
  // The peer reads the glyph while it lives; it goes before the picture.
  DestroyPeer();
}

void TSpeedButton::SetFlat(bool Value)
{
  if (FFlat == Value) return;
  FFlat = Value;
  Invalidate();
}

void TSpeedButton::SetDrawing(TButtonDrawing Value)
{
  if (FDrawing == Value) return;
  FDrawing = Value;
  Invalidate();
}

// Copies into the bitmap the button owns, so the caller keeps its own; nullptr empties the glyph.
void TSpeedButton::SetGlyph(const TBitmap* Value) { FGlyph->Assign(Value); }

void TSpeedButton::GlyphChanged()
{
  if (TWSSpeedButton* P = ButtonPeer()) P->GlyphChanged();
  Invalidate();
}

void TSpeedButton::SetMargin(int Value)
{
  if (FMargin == Value) return;
  FMargin = Value;
  Invalidate();
}

void TSpeedButton::SetSpacing(int Value)
{
  if (FSpacing == Value) return;
  FSpacing = Value;
  Invalidate();
}

void TSpeedButton::SetState(TButtonState Value)
{
  if (FState == Value) return;
  FState = Value;
  Invalidate();
}

void TSpeedButton::Click() { inherited::Click(); }

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  inherited::MouseDown(Button, Shift, X, Y);
  // Enabled is asked after the inherited call, since an OnMouseDown handler may have disabled the
  // button.
  if (Button == mbLeft && Enabled()) {
    FDragging = true;
    SetState(bsDown);
  }
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y)
{
  inherited::MouseMove(Shift, X, Y);
  if (FDragging) {
    // Dragged off the button it pops up, and a release there is no click.
    const bool Inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
    SetState(Inside ? bsDown : bsUp);
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  inherited::MouseUp(Button, Shift, X, Y);
  // A release counts only if the press began here and the button was not disabled since;
  // CMEnabledChanged clears FDragging.
  if (Button != mbLeft || !FDragging) return;
  FDragging = false;
  // Right and bottom edges are outside: at the initial width of 23, X runs from 0 to 22.
  const bool Inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
  SetState(bsUp);
  // Last: the click may close the window the button is on.
  if (Inside) Click();
}

void TSpeedButton::CMMouseEnter(TMessage& Message)
{
  inherited::CMMouseEnter(Message);
  if (!FMouseInControl && Enabled()) {
    FMouseInControl = true;
    // Hovering is tracked for both looks, but a repaint is requested only for a flat button.
    if (FFlat) Invalidate();
  }
}

void TSpeedButton::CMMouseLeave(TMessage& Message)
{
  inherited::CMMouseLeave(Message);
  if (FMouseInControl) {
    FMouseInControl = false;
    if (FFlat) Invalidate();
  }
}

void TSpeedButton::CMEnabledChanged(TMessage& Message)
{
  inherited::CMEnabledChanged(Message);
  if (!Enabled()) {
    FMouseInControl = false;
    FDragging = false;
    // Written directly instead of through SetState, because the Invalidate below already asks for
    // the repaint.
    FState = bsUp;
  }
  Invalidate();
}

TPeerPtr TSpeedButton::CreatePeer(const TCreateParams& Params)
{
  // Created only once the parent has its window (see UpdatePeer).
  return WidgetSet().CreateSpeedButton(this, Params);
}

} // namespace quidlet
