// SPDX-License-Identifier: MIT
// The keypad form as the toolkit's style would have it: its colour (by
// default the palette's window colour), a frame in the button shadow, and
// the keyboard focus as a ring in the highlight colour. The keys draw their
// own faces.

#include <quidlet/TabForm.h>

#include <quidlet/classlib/Canvas.h>

namespace quidlet {

namespace {
// The four edges of R, Width pixels thick, inside it.
void FrameRect(TCanvas* C, const TRect& R, int Width)
{
  C->FillRect(Rect(R.Left, R.Top, R.Right, R.Top + Width));
  C->FillRect(Rect(R.Left, R.Bottom - Width, R.Right, R.Bottom));
  C->FillRect(Rect(R.Left, R.Top + Width, R.Left + Width, R.Bottom - Width));
  C->FillRect(Rect(R.Right - Width, R.Top + Width, R.Right, R.Bottom - Width));
}
} // namespace

void TTabForm::PaintStyled()
{
  TCanvas* C = Canvas();
  const TColor FormBrush = C->Brush()->Color();
  const TRect Client = ClientRect();
  C->FillRect(Client);
  C->Brush()->SetColor(clBtnShadow);
  FrameRect(C, Client, 1);
  if (const TControl* Key = KeyWithTag(FFocusedKey)) {
    const TRect K = Key->BoundsRect();
    C->Brush()->SetColor(clHighlight);
    FrameRect(C, Rect(K.Left - 2, K.Top - 2, K.Right + 2, K.Bottom + 2), 2);
  }
  C->Brush()->SetColor(FormBrush);
}

} // namespace quidlet
