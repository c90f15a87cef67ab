// SPDX-License-Identifier: MIT
// The operation waiting for its second number, in view when the box asks for
// it: at the box's left edge and in a strip above the keypad's keys.

#include "PopupFixture.h"

namespace {

using PendingOperationTest = PopupFixture;

// Whether any pixel of Rect in Image differs from Color.
bool AnyPixelBut(const QImage& Image, const TRect& Rect, QRgb Color)
{
  // Right and Bottom are exclusive, so an empty Rect gives false. The comparison covers alpha too,
  // so Color has to be opaque, as Rgb() makes it.
  for (int Y = Rect.Top; Y < Rect.Bottom; ++Y)
    for (int X = Rect.Left; X < Rect.Right; ++X)
      if (Image.pixel(X, Y) != Color) return true;
  return false;
}

TEST_F(PendingOperationTest, OffByDefault)
{
  quidlet_test::TypeKeys(Box, "12+");
  EXPECT_EQ(nullptr, Box->PendingView());
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  // Four key rows of 24 + 2 and 4 more pixels make 108, the height without a strip.
  EXPECT_EQ(108, Popup->ClientHeight());
  EXPECT_EQ("", Popup->PendingText());
}

TEST_F(PendingOperationTest, TheBoxShowsWhatTheNextNumberCompletes)
{
  Box->SetShowPendingOperation(true);
  EXPECT_EQ(nullptr, Box->PendingView()) << "a fresh box's addition to 0 waits for nothing";
  // The steps run on from one another in the same box: 12 + 3 gives 15, times 2 gives 30, over 4
  // gives 7.5, so reordering or dropping one changes the later expectations.
  struct Step {
    const char* Keys;
    const char* Pending;
  } Steps[] = {
      {"12+", "12 +"}, {"3", "12 +"}, {"*", "15 *"}, {"2/", "30 /"}, {"4-", "7.5 -"}, {"1=", ""},
      {"5/", "5 /"},   {"C", ""},
  };
  for (const Step& S : Steps) {
    quidlet_test::TypeKeys(Box, S.Keys);
    SCOPED_TRACE(S.Keys);
    EXPECT_EQ(S.Pending, Box->PendingText());
    // Once an operation has been shown the view stays, hidden while nothing is pending.
    ASSERT_NE(nullptr, Box->PendingView());
    EXPECT_EQ(*S.Pending != 0, Box->PendingView()->Visible());
    if (*S.Pending) {
      EXPECT_EQ(S.Pending, Box->PendingView()->Caption());
    }
  }
  quidlet_test::TypeKeys(Box, "8*");
  EXPECT_EQ("8", Box->Text()) << "the box's text stays the number";
  Settle();
  // Quietly: grey text at the left edge, where the box is otherwise blank.
  TLabel* View = Box->PendingView();
  const QImage Image = WidgetOf(Box)->grab().toImage();
  // The background is sampled 4 pixels right of the view, in row 2, which has to be free of text.
  EXPECT_TRUE(AnyPixelBut(Image, View->BoundsRect(), Image.pixel(View->Left() + View->Width() + 4, 2)));
  Box->SetShowPendingOperation(false);
  EXPECT_FALSE(View->Visible());
}

TEST_F(PendingOperationTest, TheKeypadShowsItAboveItsKeys)
{
  Box->SetShowPendingOperation(true);
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  EXPECT_EQ(134, Popup->ClientHeight()) << "one more row of 24 + 2";
  // The top key row starts at 2 without the strip, and 2 + 26 = 28.
  EXPECT_EQ(28, KeyOf(Popup, ktDigit0 + 7)->Top());
  TypeInPopup(Popup, "12+");
  EXPECT_EQ("12 +", Popup->PendingText());
  Settle();
  const TRect Strip = Popup->Layout().PendingStrip();
  const QRgb Back = Rgb(Box->CalculatorLook()->Color());
  EXPECT_TRUE(AnyPixelBut(WidgetOf(Popup)->grab().toImage(), Strip, Back));
  TypeInPopup(Popup, "3=");
  EXPECT_EQ("", Popup->PendingText());
  Settle();
  // The strip keeps its place after the result, so any text left over from "12 +" would show here.
  EXPECT_FALSE(AnyPixelBut(WidgetOf(Popup)->grab().toImage(), Strip, Back));
}

TEST_F(PendingOperationTest, AboveTheMemoryRowWhenThereIsOne)
{
  Box->SetShowPendingOperation(true);
  Box->CalculatorLook()->SetMemoryKeys(true);
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  // Strip and memory row add 26 each to 108; the keys start at 2 + 26 = 28 and 28 + 26 = 54.
  EXPECT_EQ(160, Popup->ClientHeight());
  EXPECT_EQ(28, KeyOf(Popup, ktMemoryClear)->Top());
  EXPECT_EQ(54, KeyOf(Popup, ktDigit0 + 7)->Top());
}

} // namespace
