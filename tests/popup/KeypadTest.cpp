// SPDX-License-Identifier: MIT
// The keypad built on an opened popup: size, keys, their places, captions,
// looks and the cells behind them.

#include "PopupFixture.h"

#include <array>
#include <map>
#include <string>

namespace {

using KeypadTest = PopupFixture;

// The popup's pixels with its keys hidden: the cells it paints under them.
QImage CellPixels(TTabForm* Popup)
{
  // Hides the keys for good, so call it after any check that needs them visible. grab() leaves
  // hidden children out, which uncovers the popup's own painting.
  for (int I = 0; I < Popup->ComponentCount(); ++I)
    if (auto* Key = dynamic_cast<TSpeedButton*>(Popup->Components(I))) Key->SetVisible(false);
  return WidgetOf(Popup)->grab().toImage();
}

// Sets all four captions, empty ones too, so that a caption from an earlier case does not remain.
void SetExtras(TQuidlet* Box, const std::array<String, 4>& Extras)
{
  Box->ExtraButtons()->SetExtra1(Extras[0]);
  Box->ExtraButtons()->SetExtra2(Extras[1]);
  Box->ExtraButtons()->SetExtra3(Extras[2]);
  Box->ExtraButtons()->SetExtra4(Extras[3]);
}

// Each column takes the button width plus 2, each row the button height plus 2, and 4 is added in
// both directions. For 24x24 keys that is 5 * 26 + 4 = 134 by 4 * 26 + 4 = 108; a sixth column
// makes the width 160. The last case has a single blank as its caption, which still counts as a
// key.
TEST_F(KeypadTest, PopupSizeFollowsTheLook)
{
  struct Case {
    int BW, BH;
    std::array<String, 4> Extras;
    int Width, Height, Keys;
  };
  const Case Cases[] = {
      {24, 24, {}, 134, 108, 19},
      {48, 43, {}, 254, 184, 19},
      {32, 32, {}, 174, 140, 19},
      {48, 32, {"SQR", "SQRT", "USD", "EUR"}, 304, 140, 23},
      {24, 24, {"", "", "", " "}, 160, 108, 20},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.BW << "x" << C.BH << " extras " << C.Keys - 19);
    Box->CalculatorLook()->SetButtonWidth(C.BW);
    Box->CalculatorLook()->SetButtonHeight(C.BH);
    SetExtras(Box, C.Extras);
    TTabForm* Popup = Open();
    ASSERT_NE(Popup, nullptr);
    EXPECT_EQ(Popup->Width(), C.Width);
    EXPECT_EQ(Popup->Height(), C.Height);
    EXPECT_EQ(WidgetOf(Popup)->size(), QSize(C.Width, C.Height));
    EXPECT_EQ(KeyCount(Popup), C.Keys);
    // The keypad has to be closed before the next case, since changes to the look reach only a
    // later opening.
    PostMessageA(Popup->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitClosed());
  }
}

TEST_F(KeypadTest, StandardKeysSitOnTheirCells)
{
  // Tag -> caption, column, row.
  struct Key {
    const char* Caption;
    int Column, Row;
  };
  // The index is the key's tag, so the order of the entries matters. Each caption is expected with
  // a trailing blank.
  const Key Keys[19] = {
      {"0 ", 1, 4}, {"1 ", 1, 3}, {"2 ", 2, 3}, {"3 ", 3, 3},   {"4 ", 1, 2}, {"5 ", 2, 2}, {"6 ", 3, 2},
      {"7 ", 1, 1}, {"8 ", 2, 1}, {"9 ", 3, 1}, {"+ ", 4, 1},   {"- ", 4, 2}, {"* ", 4, 3}, {"/ ", 4, 4},
      {"+/- ", 2, 4}, {". ", 3, 4}, {"C ", 5, 3}, {"= ", 5, 4}, {"% ", 5, 2},
  };
  Box->CalculatorLook()->SetButtonWidth(30);
  Box->CalculatorLook()->SetButtonHeight(20);
  Box->CalculatorLook()->SetFlat(true);
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  ASSERT_EQ(KeyCount(Popup), 19);
  for (int Tag = 0; Tag < 19; ++Tag) {
    SCOPED_TRACE(testing::Message() << "tag " << Tag);
    TSpeedButton* K = KeyOf(Popup, Tag);
    ASSERT_NE(K, nullptr);
    EXPECT_EQ(K->Caption(), Keys[Tag].Caption);
    // Width 30 plus a gap of 2 gives steps of 32, starting at 2, so column 3 begins at 66. Rows
    // step by 20 + 2 = 22, which puts row 4 at 68.
    EXPECT_EQ(K->Left(), (Keys[Tag].Column - 1) * 32 + 2);
    EXPECT_EQ(K->Top(), (Keys[Tag].Row - 1) * 22 + 2);
    EXPECT_EQ(K->Width(), 30);
    EXPECT_EQ(K->Height(), 20);
    EXPECT_EQ(K->Owner(), Popup);
    EXPECT_EQ(K->Parent(), Popup);
    EXPECT_TRUE(K->Visible());
    EXPECT_TRUE(K->Flat());
    EXPECT_TRUE(bool(K->OnClick));
    // No background picture: the speed button's own layout.
    EXPECT_TRUE(K->Glyph()->Empty());
    // -1 and 4 are the values without a picture; with one, the margin becomes 0 and the spacing
    // zero or negative.
    EXPECT_EQ(K->Margin(), -1);
    EXPECT_EQ(K->Spacing(), 4);
  }
  // Nothing sits in row 1 of column 5.
  for (int I = 0; I < Popup->ComponentCount(); ++I) {
    auto* K = static_cast<TControl*>(Popup->Components(I));
    EXPECT_FALSE(K->Left() == 4 * 32 + 2 && K->Top() == 2) << "tag " << K->Tag();
  }
}

TEST_F(KeypadTest, SeparatorKeyShowsTheRegionalSeparator)
{
  SetDecimalSeparator(',');
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  TSpeedButton* K = KeyOf(Popup, 15);
  ASSERT_NE(K, nullptr);
  EXPECT_EQ(K->Caption(), ", ");
  Box->SetText("12");
  // Makes the separator continue the "12" already shown instead of starting a new number.
  Box->NewEntry = false;
  ClickKey(Popup, 15);
  EXPECT_EQ("12,", Box->Text());
}

TEST_F(KeypadTest, ExtraKeysFillColumnSix)
{
  Box->CalculatorLook()->SetButtonWidth(48);
  Box->CalculatorLook()->SetButtonHeight(32);
  SetExtras(Box, {"SQR", "SQRT", "USD", "EUR"});
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  const char* Captions[4] = {"SQR ", "SQRT ", "USD ", "EUR "};
  // Steps of 32 + 2 = 34 from 2. The left edge of 252 is five columns of 48 + 2, plus 2.
  const int Tops[4] = {2, 36, 70, 104};
  for (int I = 0; I < 4; ++I) {
    TSpeedButton* K = KeyOf(Popup, 19 + I);
    ASSERT_NE(K, nullptr);
    EXPECT_EQ(K->Caption(), Captions[I]);
    EXPECT_EQ(K->Left(), 252);
    EXPECT_EQ(K->Top(), Tops[I]);
    EXPECT_EQ(K->Width(), 48);
    EXPECT_EQ(K->Height(), 32);
  }
  // The extra keys come first, in row order.
  for (int I = 0; I < 4; ++I) EXPECT_EQ(Popup->Components(I)->Tag(), 19 + I);
  for (int Row = 1; Row <= 4; ++Row) EXPECT_TRUE(Popup->ExtraRowPresent(Row));
}

TEST_F(KeypadTest, OneExtraCaptionGivesOneExtraKeyAndCell)
{
  const TColor Cell = 0x0000FF, Back = 0x00FF00;
  Box->CalculatorLook()->SetFlat(true);
  Box->CalculatorLook()->SetButtonColor(Cell);
  Box->CalculatorLook()->SetColor(Back);
  SetExtras(Box, {"", "", "X2", ""});
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  // One extra key is enough to widen the popup by the whole sixth column, from 134 to 160.
  EXPECT_EQ(Popup->Width(), 160);
  EXPECT_EQ(KeyCount(Popup), 20);
  // The third caption gives tag 19 + 2 = 21 and row 3: left 5 * 26 + 2 = 132, top 2 * 26 + 2 = 54.
  // Empty captions leave their tags unused instead of moving later keys up.
  TSpeedButton* K = KeyOf(Popup, 21);
  ASSERT_NE(K, nullptr);
  EXPECT_EQ(K->Caption(), "X2 ");
  EXPECT_EQ(K->Left(), 132);
  EXPECT_EQ(K->Top(), 54);
  for (int Tag : {19, 20, 22}) EXPECT_EQ(KeyOf(Popup, Tag), nullptr) << "tag " << Tag;

  // The popup's own painting, without the keys over it.
  const QImage Image = CellPixels(Popup);
  // Column 6 starts at x = 132 and the rows at 2, 28, 54 and 80, so each point lies 3 pixels
  // inside its cell. Only the row with a key may show the cell colour.
  EXPECT_EQ(Image.pixel(135, 5), Rgb(Back)) << "row 1";
  EXPECT_EQ(Image.pixel(135, 31), Rgb(Back)) << "row 2";
  EXPECT_EQ(Image.pixel(135, 57), Rgb(Cell)) << "row 3";
  EXPECT_EQ(Image.pixel(135, 83), Rgb(Back)) << "row 4";
  // Column 5 starts at 4 * 26 + 2 = 106. Its first row holds no key, so the background must show.
  EXPECT_EQ(Image.pixel(109, 5), Rgb(Back)) << "column 5, row 1";
  EXPECT_EQ(Image.pixel(5, 5), Rgb(Cell)) << "column 1, row 1";
  EXPECT_EQ(Image.pixel(0, 0), Rgb(clBlack)) << "frame";
}

TEST_F(KeypadTest, CellsTakeThePopupColourBehindPictures)
{
  const TColor Cell = 0x0000FF, Back = 0x00FF00;
  TCalculatorLook* Look = Box->CalculatorLook();
  Look->SetFlat(true);
  Look->SetButtonColor(Cell);
  Look->SetColor(Back);
  struct Case {
    bool Picture;
    TColor Expected;
  };
  for (const Case& C : {Case{false, Cell}, Case{true, Back}}) {
    SCOPED_TRACE(C.Picture ? "with picture" : "without picture");
    // A blank picture draws nothing: its corner colour is transparent.
    Look->ButtonBkg()->SetSize(C.Picture ? 24 : 0, C.Picture ? 24 : 0);
    TTabForm* Popup = Open();
    ASSERT_NE(Popup, nullptr);
    EXPECT_EQ(Popup->ButtonColor(), C.Expected);
    EXPECT_EQ(Popup->Color(), Back);
    const QImage Image = CellPixels(Popup);
    EXPECT_EQ(Image.pixel(5, 5), Rgb(C.Expected));
    // The first cell covers x = 2 to 25, so 26 is the first pixel of the gap.
    EXPECT_EQ(Image.pixel(26, 5), Rgb(Back)) << "gap between cells";
    EXPECT_EQ(KeyOf(Popup, 7)->Glyph()->Empty(), !C.Picture);
    PostMessageA(Popup->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitClosed());
  }
}

TEST_F(KeypadTest, FlatKeysLetTheCellsShow)
{
  const TColor Cell = 0x0000FF, Back = 0x00FF00;
  Box->CalculatorLook()->SetFlat(true);
  Box->CalculatorLook()->SetButtonColor(Cell);
  Box->CalculatorLook()->SetColor(Back);
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  // Grabbed with the keys visible, unlike CellPixels: a flat key at rest must not paint over the
  // cell beneath it.
  const QImage Image = WidgetOf(Popup)->grab().toImage();
  // Corners of keys 7 and "=", away from their captions, and the gap between them.
  EXPECT_EQ(Image.pixel(4, 4), Rgb(Cell));
  // The "=" key starts at 106, 80, so this point is 2 pixels from its left edge and near its
  // bottom.
  EXPECT_EQ(Image.pixel(108, 100), Rgb(Cell));
  EXPECT_EQ(Image.pixel(26, 4), Rgb(Back));
}

// The expected spacing is minus the sum of half the picture width and half the font size, each
// halved as an integer. A width of 31 with size 9 gives 15 + 4, so -19; a width of 1 with size 1
// gives 0.
TEST_F(KeypadTest, PicturePutsTheCaptionOverIt)
{
  struct Case {
    int PictureWidth;
    int FontHeight; // negative: points given; positive: a cell height
    int FontSize;
    int Spacing;
  };
  const Case Cases[] = {
      {48, -15, 11, -29}, // 48 / 2 + 11 / 2
      {31, -12, 9, -19},  // remainders dropped: 15 + 4
      {48, 15, -11, -29}, // a font given by cell height: its size counts by magnitude
      {1, -1, 1, 0},
  };
  TCalculatorLook* Look = Box->CalculatorLook();
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "picture " << C.PictureWidth << ", font height " << C.FontHeight);
    Look->ButtonBkg()->SetSize(C.PictureWidth, 43);
    Look->Font()->SetHeight(C.FontHeight);
    // The expected spacings are worked out from this size, so the case stops here if the height
    // converts to another one.
    ASSERT_EQ(Look->Font()->Size(), C.FontSize);
    TTabForm* Popup = Open();
    ASSERT_NE(Popup, nullptr);
    for (int Tag = 0; Tag < 19; ++Tag) {
      TSpeedButton* K = KeyOf(Popup, Tag);
      ASSERT_NE(K, nullptr);
      EXPECT_EQ(K->Spacing(), C.Spacing) << "tag " << Tag;
      EXPECT_EQ(K->Margin(), 0) << "tag " << Tag;
      EXPECT_EQ(K->Glyph()->Width(), C.PictureWidth) << "tag " << Tag;
    }
    PostMessageA(Popup->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitClosed());
  }
}

TEST_F(KeypadTest, KeysCopyTheLookFont)
{
  TCalculatorLook* Look = Box->CalculatorLook();
  Look->Font()->SetName("DejaVu Sans");
  Look->Font()->SetHeight(-16);
  Look->Font()->SetColor(clWhite);
  Look->Font()->SetStyle(TFontStyles{fsBold});
  SetExtras(Box, {"A", "", "", ""});
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  for (int Tag : {0, 9, 14, 18, 19}) {
    TSpeedButton* K = KeyOf(Popup, Tag);
    ASSERT_NE(K, nullptr);
    // Same values but a separate object: if a key shared the look's font, the change of height
    // below would alter keys that are already open.
    EXPECT_TRUE(K->Font()->Equals(*Look->Font())) << "tag " << Tag;
    EXPECT_NE(K->Font(), Look->Font());
  }
  // Later changes of the look reach the next opening only.
  Look->Font()->SetHeight(-20);
  Look->SetButtonWidth(40);
  // The open keypad keeps the height of -16 and the width of 24 it was built with, not the -20 and
  // 40 set just now.
  EXPECT_EQ(KeyOf(Popup, 0)->Font()->Height(), -16);
  EXPECT_EQ(KeyOf(Popup, 0)->Width(), 24);
}

} // namespace
