// SPDX-License-Identifier: MIT
// The keypad without a mouse: arrows move a visible focus over the keys,
// Space and Enter press the focused key, F9 and Delete reach the sign and
// clear keys; Alt+Down opens the keypad from the box.

#include "PopupFixture.h"

#include <array>

namespace {

using KeyboardTest = PopupFixture;

// Where the focus goes from the top-left key, one arrow at a time, on a
// keypad with one extra key in row 2 (column 5, row 1 is always empty).
TEST_F(KeyboardTest, ArrowsMoveTheFocusOverEveryKey)
{
  Box->ExtraButtons()->SetExtra2("X2");
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  EXPECT_EQ(Popup->FocusedKey(), -1) << "no focus shows before an arrow";
  struct TStep {
    Qt::Key Arrow;
    int Tag;
  };
  const TStep Steps[] = {
    {Qt::Key_Down, 7},   // the first arrow shows the focus on "7"
    {Qt::Key_Left, 7},   // nothing to the left
    {Qt::Key_Right, 8},  {Qt::Key_Right, 9}, {Qt::Key_Right, 10},
    {Qt::Key_Right, 10}, // no key in column 5 or 6 of row 1
    {Qt::Key_Down, 11},  {Qt::Key_Right, 18}, {Qt::Key_Right, 20}, // the extra key
    {Qt::Key_Down, 20},  {Qt::Key_Up, 20},   {Qt::Key_Left, 18},
    {Qt::Key_Down, 16},  {Qt::Key_Down, 17}, {Qt::Key_Left, 13},
    {Qt::Key_Left, 15},  {Qt::Key_Left, 14}, {Qt::Key_Left, 0}, {Qt::Key_Up, 1},
  };
  for (const TStep& S : Steps) {
    PressInPopup(Popup, S.Arrow);
    EXPECT_EQ(Popup->FocusedKey(), S.Tag) << "after the step to " << S.Tag;
  }
  EXPECT_EQ(Box->Popup(), Popup) << "arrows keep the keypad open";
  EXPECT_EQ("0", Box->Text()) << "and type nothing";
}

TEST_F(KeyboardTest, TheFocusedKeyIsRingedAndNoOtherIs)
{
  const TColor Back = 0x00FF00;
  Box->CalculatorLook()->SetColor(Back);
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  for (Qt::Key Arrow : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right}) PressInPopup(Popup, Arrow); // "5"
  Settle();
  const QImage Image = WidgetOf(Popup)->grab().toImage();
  for (int Tag : {5, 6}) {
    SCOPED_TRACE(Tag);
    const TRect K = KeyOf(Popup, Tag)->BoundsRect();
    const int X = K.Left + 3;
    const bool Ringed = Tag == 5;
    // Black outside, white inside, in the gap above and below the key.
    EXPECT_EQ(Image.pixel(X, K.Top - 2), Rgb(Ringed ? clBlack : Back));
    EXPECT_EQ(Image.pixel(X, K.Top - 1), Rgb(Ringed ? clWhite : Back));
    EXPECT_EQ(Image.pixel(X, K.Bottom), Rgb(Ringed ? clWhite : Back));
    EXPECT_EQ(Image.pixel(X, K.Bottom + 1), Rgb(Ringed ? clBlack : Back));
  }
}

TEST_F(KeyboardTest, SpaceAndEnterPressTheFocusedKey)
{
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  PressInPopup(Popup, Qt::Key_Right);
  PressInPopup(Popup, Qt::Key_Right); // "8"
  PressInPopup(Popup, Qt::Key_Space);
  PressInPopup(Popup, Qt::Key_Return);
  EXPECT_EQ("88", Box->Text());
  Settle();
  EXPECT_EQ(Box->Popup(), Popup) << "Enter on a key presses it and does not close";
  for (int I = 0; I < 3; ++I) PressInPopup(Popup, Qt::Key_Right); // "+"
  PressInPopup(Popup, Qt::Key_Space);
  TypeInPopup(Popup, "2");
  PressInPopup(Popup, Qt::Key_F9);
  EXPECT_EQ("-2", Box->Text()) << "F9 changes sign";
  PressInPopup(Popup, Qt::Key_Delete);
  EXPECT_EQ("0", Box->Text()) << "Delete is the keypad's clear: the display only";
  TypeInPopup(Popup, "5=");
  EXPECT_EQ("93", Box->Text()) << "88 + 5: the addition stayed pending";
  EXPECT_TRUE(quidlet_test::ShownErrors().empty());

  PressInPopup(Popup, Qt::Key_Escape);
  ASSERT_TRUE(WaitClosed());
  Popup = Open();
  ASSERT_NE(Popup, nullptr);
  TypeInPopup(Popup, "+1");
  PressInPopup(Popup, Qt::Key_Return);
  EXPECT_EQ("94", Box->Text());
  EXPECT_TRUE(WaitClosed()) << "with no focused key, Enter completes and closes";
}

TEST_F(KeyboardTest, AltDownOpensTheKeypadFromTheBox)
{
  Box->SetFocus();
  Settle();
  quidlet_test::KeyClick(Box, Qt::Key_Down, Qt::AltModifier);
  EXPECT_TRUE(WaitFor([this] { return Box->Popup() != nullptr; }));
  quidlet_test::KeyClick(Box->Popup(), Qt::Key_F4);
  ASSERT_TRUE(WaitClosed());
  quidlet_test::KeyClick(Box, Qt::Key_Down);
  Settle();
  EXPECT_EQ(Box->Popup(), nullptr) << "Down alone opens nothing";
}

} // namespace
