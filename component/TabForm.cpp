#include "TabForm.h"

#include "classlib/Canvas.h"
#include "classlib/TypInfo.h"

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

namespace {
constexpr int ColumnCount = 6;
constexpr int RowCount = 4;
constexpr int CellGap = 2;

int ClampToInt(int64_t Value)
{
  return static_cast<int>(std::clamp<int64_t>(Value, INT_MIN, INT_MAX));
}
} // namespace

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

bool TTabForm::ExtraRowPresent(int Row) const
{
  return Row >= 1 && Row <= RowCount && FExtraRowPresent[Row - 1];
}

void TTabForm::SetExtraRow(int Row, bool Present)
{
  if (Row >= 1 && Row <= RowCount) FExtraRowPresent[Row - 1] = Present;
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

TRect TTabForm::CellRect(int AWidth, int AHeight, int Column, int Row)
{
  const int64_t ColumnPitch = int64_t(AWidth) + CellGap;
  const int64_t RowPitch = int64_t(AHeight) + CellGap;
  return Rect(ClampToInt(ColumnPitch * (Column - 1) + CellGap), ClampToInt(RowPitch * (Row - 1) + CellGap),
              ClampToInt(ColumnPitch * Column), ClampToInt(RowPitch * Row));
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
  for (int Column = 1; Column <= ColumnCount; ++Column)
    for (int Row = 1; Row <= RowCount; ++Row) {
      // Row 1 of column 5 is an empty keypad position; column 6 only where an extra button sits.
      if (Column == 5 && Row == 1) continue;
      if (Column == 6 && !FExtraRowPresent[Row - 1]) continue;
      C->Rectangle(CellRect(FButtonWidth, FButtonHeight, Column, Row));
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
