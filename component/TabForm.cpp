// SPDX-License-Identifier: MIT
#include <quidlet/TabForm.h>

#include <quidlet/InputRules.h>

#include <quidlet/classlib/Canvas.h>
#include <quidlet/classlib/TypInfo.h>

#include <algorithm>
#include <utility>
#include <climits>
#include <cstdint>

namespace quidlet {

QUIDLET_PUBLISHED(TTabForm, B)
{
  B.Integer("ButtonWidth", &TTabForm::ButtonWidth, &TTabForm::SetButtonWidth);
  B.Integer("ButtonHeight", &TTabForm::ButtonHeight, &TTabForm::SetButtonHeight);
  B.Color("ButtonColor", &TTabForm::ButtonColor, &TTabForm::SetButtonColor);
}

TTabForm::TTabForm(TComponent* AOwner) : TForm(AOwner)
{
  // Paint covers the whole client area in the form's Color.
  SetControlStyle(ControlStyle() + csOpaque);
}

TTabForm::~TTabForm()
{
  // The handlers reach into the owner, which may itself be half destroyed
  // by now; hiding the window below must not call back into it.
  OnDeactivate = nullptr;
  OnActivate = nullptr;
  OnKeyDown = nullptr;
  OnKeyPress = nullptr;
  OnKeyUp = nullptr;
  OnClosed = nullptr;
}

void TTabForm::SetFocusedKey(int Tag)
{
  if (FFocusedKey == Tag) return;
  FFocusedKey = Tag;
  Invalidate();
}

TControl* TTabForm::KeyWithTag(int Tag) const
{
  if (Tag < 0) return nullptr;
  for (int I = 0; I < ControlCount(); ++I)
    if (TControl* Key = Controls(I); Key->Tag() == Tag) return Key;
  return nullptr;
}

void TTabForm::SetMemoryMark(bool Value)
{
  if (FMemoryMark == Value) return;
  FMemoryMark = Value;
  Invalidate();
}

void TTabForm::SetPendingText(const String& Value)
{
  if (FPendingText == Value) return;
  FPendingText = Value;
  Invalidate();
}

void TTabForm::MoveFocus(Word Direction)
{
  const TControl* Current = KeyWithTag(FFocusedKey);
  if (!Current) {
    // The first arrow shows the focus where reading starts: the top-left key.
    SetFocusedKey(ktDigit0 + 7);
    return;
  }
  // The nearest key in the same row or column, skipping empty cells.
  const TControl* Best = nullptr;
  int BestDistance = INT_MAX;
  for (int I = 0; I < ControlCount(); ++I) {
    const TControl* Key = Controls(I);
    const int DX = Key->Left() - Current->Left(), DY = Key->Top() - Current->Top();
    const bool Across = Direction == VK_LEFT || Direction == VK_RIGHT;
    const int Along = Direction == VK_LEFT ? -DX : Direction == VK_RIGHT ? DX : Direction == VK_UP ? -DY : DY;
    if ((Across ? DY : DX) != 0 || Along <= 0 || Along >= BestDistance || Key->Tag() < 0)
      continue;
    Best = Key;
    BestDistance = Along;
  }
  if (Best)
    SetFocusedKey(Best->Tag());
}

TRect TTabForm::CellRect(int AWidth, int AHeight, int Column, int Row)
{
  return TKeypadLayout(AWidth, AHeight).CellRect(Column, Row);
}

void TTabForm::Paint()
{
  inherited::Paint();
  if (FStyled) {
    PaintStyled();
    return;
  }
  TCanvas* C = Canvas();
  C->Pen()->SetColor(clBlack);
  // The brush holds the form's Color here: this fills the client area and frames it in black.
  C->Rectangle(ClientRect());
  const TColor FormBrush = C->Brush()->Color();
  C->Brush()->SetColor(FButtonColor);
  C->Pen()->SetColor(FButtonColor);
  for (int Column = 1; Column <= TKeypadLayout::ExtraColumn; ++Column)
    for (int Row = 1; Row <= FLayout.Rows(); ++Row)
      if (FLayout.CellInUse(Column, Row)) C->Rectangle(FLayout.CellRect(Column, Row));
  if (FLayout.PendingRow() && !FPendingText.empty()) {
    const TRect Strip = FLayout.PendingStrip();
    C->Brush()->SetColor(FormBrush);
    C->TextOut(Strip.Right - C->TextWidth(FPendingText) - 2,
               Strip.Top + (Strip.Bottom - Strip.Top - C->TextHeight(FPendingText)) / 2, FPendingText);
  }
  if (FMemoryMark) {
    const TRect Cell = FLayout.EmptyCell();
    C->Brush()->SetColor(FormBrush);
    const String Mark = "M";
    C->TextOut(Cell.Left + (Cell.Right - Cell.Left - C->TextWidth(Mark)) / 2,
               Cell.Top + (Cell.Bottom - Cell.Top - C->TextHeight(Mark)) / 2, Mark);
  }
  // The focused key is ringed in the gap around it, black outside and white
  // inside, so that it shows on every colour.
  if (const TControl* Key = KeyWithTag(FFocusedKey)) {
    const TRect K = Key->BoundsRect();
    for (const auto& [Inset, Color] : {std::pair{2, clBlack}, std::pair{1, clWhite}}) {
      C->Brush()->SetColor(Color);
      const int L = K.Left - Inset, T = K.Top - Inset, R = K.Right + Inset, B = K.Bottom + Inset;
      C->FillRect(Rect(L, T, R, T + 1));
      C->FillRect(Rect(L, B - 1, R, B));
      C->FillRect(Rect(L, T, L + 1, B));
      C->FillRect(Rect(R - 1, T, R, B));
    }
  }
  // The next paint fills with the form's Color again.
  C->Brush()->SetColor(FormBrush);
}

void TTabForm::CMWantSpecialKey(TMessage& Message)
{
  inherited::CMWantSpecialKey(Message);
  const uintptr_t Key = Message.WParam;
  if (Key == VK_TAB || (Key >= VK_LEFT && Key <= VK_DOWN)) Message.Result = 1;
}

void TTabForm::WMClose(TMessage& Message)
{
  // A second request (a closing key and the loss of activation it causes)
  // finds the form closed and its release already pending.
  if (FClosed) return;
  FClosed = true;
  inherited::WMClose(Message);
  Release();
  if (OnClosed) OnClosed(this);
}

} // namespace quidlet
