// SPDX-License-Identifier: MIT
// TLabel: static text painted on its parent through the canvas.

#include <quidlet/classlib/Canvas.h>
#include <quidlet/classlib/Menus.h>
#include <quidlet/classlib/Platform.h>
#include <quidlet/classlib/StdCtrls.h>

namespace quidlet {

// Paints a caption on the parent and can name another control for accessibility. Changes of text,
// font or AutoSize run through AdjustBounds, which fits the label to its text, while Paint aligns
// the text inside the resulting bounds. FocusControl is a two-way link: the label is told when the
// control goes away, and the control holds the label as its accessible label, so both ends change
// together in SetFocusControl.
QUIDLET_PUBLISHED(TLabel, B)
{
  B.Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
  B.Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
  for (const char* name : {"Caption", "Color", "DragCursor", "DragMode", "Enabled"})
    B.Publish(name);
  B.Class("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
  for (const char* name : {"Font", "ParentColor",
                           "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "Visible", "OnClick", "OnDblClick",
                           "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                           "OnStartDrag"})
    B.Publish(name);
  B.Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false);
}

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
  SetControlStyle(ControlStyle() + csOpaque);
  SetBounds(Left(), Top(), 65, 17);
}

// Undoes the link from both sides, or the control would keep pointing at a deleted label.
TLabel::~TLabel()
{
  SetFocusControl(nullptr);
}

void TLabel::SetFocusControl(TWinControl* Value)
{
  if (Value == FFocusControl) return;
  if (FFocusControl) {
    FFocusControl->RemoveFreeNotification(this);
    // Another label may have claimed the control since; its link must stay.
    if (FFocusControl->AccessibleLabel() == this) FFocusControl->SetAccessibleLabel(nullptr);
  }
  FFocusControl = Value;
  // A control that goes away must not leave the label pointing at it.
  if (FFocusControl) {
    FFocusControl->FreeNotification(this);
    FFocusControl->SetAccessibleLabel(this);
  }
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation)
{
  TGraphicControl::Notification(AComponent, Operation);
  // Clears the pointer directly, as there is no use in updating a control that is going away.
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// An explicit accessible name wins; otherwise the caption is used without its hotkey marks, so
// "&Name" reads as "Name".
String TLabel::AccessibleText() const
{
  if (!AccessibleName().empty()) return AccessibleName();
  return StripHotkey(Caption());
}

void TLabel::SetAutoSize(bool Value)
{
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  AdjustBounds();
}

void TLabel::SetAlignment(TAlignment Value)
{
  FAlignment = Value;
  Invalidate();
}

void TLabel::SetTransparent(bool Value)
{
  FTransparent = Value;
  Invalidate();
}

void TLabel::Loaded()
{
  TGraphicControl::Loaded();
  AdjustBounds();
}

// While the form is loading, font and caption may still change, so fitting waits for Loaded. With
// right alignment, a label at Left 100 with Width 65 and text 40 wide moves to Left 125, and its
// right edge stays at 165.
void TLabel::AdjustBounds()
{
  if (!FAutoSize || ComponentState().Contains(csLoading)) return;
  const String text = Caption();
  const int w = FontTextWidth(*Font(), text);
  const int h = FontTextHeight(*Font());
  // Right-aligned text keeps its right edge.
  const int left = FAlignment == taRightJustify ? Left() + Width() - w : Left();
  SetBounds(left, Top(), w, h);
}

void TLabel::Paint()
{
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  if (!FTransparent) {
    // Needed on each paint: the previous one left the brush at bsClear.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
  }
  // Keeps the text output from filling its own background.
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  const String text = Caption();
  const int w = canvas->TextWidth(text);
  int x = 0;
  if (FAlignment == taRightJustify)
    x = client.Right - w;
  else if (FAlignment == taCenter)
    x = (client.Right - w) / 2;
  canvas->TextOut(x, 0, text);
}

void TLabel::CMTextChanged(TMessage& Message)
{
  // The bounds are fitted before the inherited handler runs, so that it works with the new size.
  AdjustBounds();
  TGraphicControl::CMTextChanged(Message);
  AccessibleTextChanged();
  // The control takes its accessible text from this label, so it has to announce the change too.
  if (FFocusControl && FFocusControl->AccessibleLabel() == this) FFocusControl->AccessibleTextChanged();
}

void TLabel::CMFontChanged(TMessage& Message)
{
  AdjustBounds();
  TGraphicControl::CMFontChanged(Message);
}

} // namespace quidlet
