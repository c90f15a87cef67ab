// The keypad of the calculator popup: the popup's size and one speed button
// per keypad position in use, placed on the cells the popup paints.

#include "Quidlet.h"
#include "TabForm.h"

#include "classlib/Buttons.h"
#include "rtl/NumberText.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace quidlet {

namespace {

struct TKeyCell {
  int Column;
  int Row;
  const char* Caption;
  // What a screen reader says: what the key does, never its caption's blank.
  const char* Name;
};

// Indexed by keypad tag, ktDigit0 to ktPercent.
constexpr TKeyCell StandardKeys[] = {
    {1, 4, "0 ", "0"},         {1, 3, "1 ", "1"},          {2, 3, "2 ", "2"},
    {3, 3, "3 ", "3"},         {1, 2, "4 ", "4"},          {2, 2, "5 ", "5"},
    {3, 2, "6 ", "6"},         {1, 1, "7 ", "7"},          {2, 1, "8 ", "8"},
    {3, 1, "9 ", "9"},         {4, 1, "+ ", "plus"},       {4, 2, "- ", "minus"},
    {4, 3, "* ", "times"},     {4, 4, "/ ", "divided by"}, {2, 4, "+/- ", "change sign"},
    {3, 4, ". ", "decimal separator"}, {5, 3, "C ", "clear"}, {5, 4, "= ", "equals"},
    {5, 2, "% ", "percent"},
};
static_assert(std::size(StandardKeys) == size_t(ktPercent) + 1);
constexpr int ExtraColumn = 6;
constexpr int RowCount = 4;

int ClampToInt(int64_t Value)
{
  return static_cast<int>(std::clamp<int64_t>(Value, INT_MIN, INT_MAX));
}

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

void TQuidlet::MoveKeypadFocus(TTabForm* Popup, Word Direction)
{
  const TControl* Current = Popup->KeyWithTag(Popup->FocusedKey());
  if (!Current) {
    // The first arrow shows the focus where reading starts: the top-left key.
    Popup->SetFocusedKey(ktDigit0 + 7);
    return;
  }
  // The nearest key in the same row or column, skipping empty cells.
  const TControl* Best = nullptr;
  int BestDistance = INT_MAX;
  for (int I = 0; I < Popup->ControlCount(); ++I) {
    const TControl* Key = Popup->Controls(I);
    const int DX = Key->Left() - Current->Left(), DY = Key->Top() - Current->Top();
    const bool Across = Direction == VK_LEFT || Direction == VK_RIGHT;
    const int Along = Direction == VK_LEFT ? -DX : Direction == VK_RIGHT ? DX : Direction == VK_UP ? -DY : DY;
    if ((Across ? DY : DX) != 0 || Along <= 0 || Along >= BestDistance || Key->Tag() < 0)
      continue;
    Best = Key;
    BestDistance = Along;
  }
  if (Best)
    Popup->SetFocusedKey(Best->Tag());
}

void TQuidlet::BuildKeypad(TTabForm* Popup)
{
  const TCalculatorLook& Look = *FCalculatorLook;
  const TExtraButtons& Extras = *FExtraButtons;
  const String Extra[RowCount] = {Extras.Extra1(), Extras.Extra2(), Extras.Extra3(), Extras.Extra4()};
  const bool AnyExtra = std::any_of(std::begin(Extra), std::end(Extra), [](const String& S) { return !S.empty(); });
  const int Columns = AnyExtra ? 6 : 5;
  const int BW = Look.ButtonWidth();
  const int BH = Look.ButtonHeight();

  Popup->SetWidth(ClampToInt(Columns * (int64_t(BW) + 2) + 4));
  Popup->SetHeight(ClampToInt(RowCount * (int64_t(BH) + 2) + 4));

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
    const TRect Cell = TTabForm::CellRect(BW, BH, Column, Row);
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

  for (int I = 1; I <= RowCount; ++I)
    if (!Extra[I - 1].empty()) AddKey(ktExtra1 + I - 1, ExtraColumn, I, Extra[I - 1] + " ", Trimmed(Extra[I - 1]));
  for (int Tag = 0; Tag < int(std::size(StandardKeys)); ++Tag) {
    const TKeyCell& K = StandardKeys[Tag];
    // The separator key shows what it types.
    AddKey(Tag, K.Column, K.Row, Tag == ktPoint ? String(1, DecimalSeparator()) + " " : String(K.Caption), K.Name);
  }
  // The keys stay owned in the order made; as the popup's children they go
  // row by row, left to right, the order screen readers list them in.
  for (int Row = 1; Row <= RowCount; ++Row)
    for (int Column = 1; Column <= ExtraColumn; ++Column) {
      const TRect Cell = TTabForm::CellRect(BW, BH, Column, Row);
      for (int I = 0; I < Popup->ControlCount(); ++I)
        if (TControl* Key = Popup->Controls(I); Key->Left() == Cell.Left && Key->Top() == Cell.Top) {
          Key->BringToFront();
          break;
        }
    }
}

} // namespace quidlet
