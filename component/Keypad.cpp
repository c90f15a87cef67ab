// SPDX-License-Identifier: MIT
// The keypad of the calculator popup: the popup's size and one speed button
// per keypad position in use, placed on the cells the popup paints.

#include <quidlet/Quidlet.h>
#include <quidlet/TabForm.h>

#include <quidlet/classlib/Buttons.h>
#include <quidlet/rtl/NumberText.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace quidlet {

namespace {

// Moves the caption from beside the picture back over its middle. A font
// given by its cell height has a negative point size; its magnitude is used,
// so such a caption lands over the picture as well.
int BackgroundSpacing(int BitmapWidth, int FontSize)
{
  const int64_t Size = std::llabs(int64_t(FontSize));
  return ClampToInt(-(int64_t(BitmapWidth) / 2) - Size / 2);
}

String Trimmed(const String& Text)
{
  const size_t First = Text.find_first_not_of(" \t");
  if (First == String::npos) return {};
  return Text.substr(First, Text.find_last_not_of(" \t") - First + 1);
}

} // namespace

void TQuidlet::BuildKeypad(TTabForm* Popup)
{
  const TCalculatorLook& Look = *FCalculatorLook;
  const TExtraButtons& Extras = *FExtraButtons;
  const String Extra[TKeypadLayout::KeyRowCount] = {Extras.Extra1(), Extras.Extra2(), Extras.Extra3(),
                                                    Extras.Extra4()};
  // The keys go on the grid the popup paints its cells by (its sizes and
  // extra rows are the look's, copied in before).
  Popup->SetMemoryRow(Look.MemoryKeys());
  Popup->SetPendingRow(FShowPendingOperation);
  const TKeypadLayout& Layout = Popup->Layout();
  const int BW = Look.ButtonWidth();
  const int BH = Look.ButtonHeight();

  Popup->SetWidth(Layout.Width());
  Popup->SetHeight(Layout.Height());

  const TBitmap* Background = Look.ButtonBkg();
  const bool HasBackground = !Background->Empty();
  const int Spacing = HasBackground ? BackgroundSpacing(Background->Width(), Look.Font()->Size()) : 0;

  auto AddKey = [&](int Tag, int Column, int Row, const String& Caption, const String& Name) {
    auto* Key = new TSpeedButton(Popup);
    Key->SetFont(Look.Font());
    if (HasBackground) {
      Key->SetGlyph(Background);
      Key->SetSpacing(Spacing);
      Key->SetMargin(0);
    }
    const TRect Cell = Layout.KeyRect(Column, Row);
    Key->SetBounds(Cell.Left, Cell.Top, BW, BH);
    Key->SetTag(Tag);
    Key->SetFlat(Look.Flat());
    // A picture on the keys keeps them classic; else the style draws their faces in the key colour.
    if (FStyledLook && !HasBackground) {
      Key->SetDrawing(bdStyledButton);
      Key->SetColor(Look.ButtonColor());
    }
    Key->SetCaption(Caption);
    Key->SetAccessibleName(Name);
    Key->OnClick = [this](TObject* Sender) { KeypadButtonClick(Sender); };
    Key->SetParent(Popup);
    Key->SetVisible(true);
  };

  for (int I = 1; I <= TKeypadLayout::KeyRowCount; ++I)
    if (!Extra[I - 1].empty())
      AddKey(ktExtra1 + I - 1, TKeypadLayout::ExtraColumn, I, Extra[I - 1] + " ", Trimmed(Extra[I - 1]));
  if (Layout.MemoryRow())
    for (const TKeypadKey& K : TKeypadLayout::MemoryKeys()) AddKey(K.Tag, K.Column, K.Row, K.Caption, K.Name);
  for (const TKeypadKey& K : TKeypadLayout::StandardKeys()) {
    // The separator key shows what it types.
    AddKey(K.Tag, K.Column, K.Row, K.Tag == ktPoint ? String(1, DecimalSeparator()) + " " : String(K.Caption), K.Name);
  }
  // The keys stay owned in the order made; as the popup's children they go
  // row by row, left to right, the order screen readers list them in.
  for (int Row = 1; Row <= Layout.Rows(); ++Row)
    for (int Column = 1; Column <= TKeypadLayout::ExtraColumn; ++Column) {
      const TRect Cell = Layout.CellRect(Column, Row);
      for (int I = 0; I < Popup->ControlCount(); ++I)
        if (TControl* Key = Popup->Controls(I); Key->Left() == Cell.Left && Key->Top() == Cell.Top) {
          Key->BringToFront();
          break;
        }
    }
  UpdateKeypadMemory();
  UpdatePendingView();
}

} // namespace quidlet
