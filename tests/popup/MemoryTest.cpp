// SPDX-License-Identifier: MIT
// One memory per box: Ctrl+M/R/P/Q/L in the box and in the keypad, the
// keypad's optional memory row, its "M" mark and what a reader hears.

#include "PopupFixture.h"

#include <QAccessible>

namespace {

using MemoryTest = PopupFixture;

// Returns a marker text when there is no interface, so a comparison fails with a readable message
// instead of a null pointer being followed.
std::string DescriptionOf(TControl* Control)
{
  QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(WidgetOf(Control));
  return Face ? Face->text(QAccessible::Description).toStdString() : "<no interface>";
}

// The steps build on each other, so the order matters. The memory goes from 12 to 12 + 5 = 17 and
// then to 17 - 20 = -3; that value is recalled as the second operand of 20 * -3 = -60.
TEST_F(MemoryTest, CtrlKeysInTheBoxStoreRecallAddSubtractAndClear)
{
  auto Ctrl = [&](Qt::Key Key) { quidlet_test::KeyClick(Box, Key, Qt::ControlModifier); };
  quidlet_test::TypeKeys(Box, "12");
  EXPECT_FALSE(Box->HasMemory());
  Ctrl(Qt::Key_R);
  EXPECT_EQ("12", Box->Text()) << "recall does nothing while the memory is empty";
  Ctrl(Qt::Key_M);
  EXPECT_TRUE(Box->HasMemory());
  EXPECT_EQ(12.0L, Box->Memory());
  EXPECT_EQ("12", Box->Text()) << "Ctrl+M stores and does not complete as Enter would";
  // Ctrl+M also stands for the carriage return character, the same one Enter sends. The pending
  // operation is checked to show that this character did not complete anything.
  EXPECT_EQ(opAdd, Box->PendingOperation);
  quidlet_test::TypeKeys(Box, "5");
  EXPECT_EQ("5", Box->Text()) << "the next digit starts a new number";
  Ctrl(Qt::Key_P);
  EXPECT_EQ(17.0L, Box->Memory());
  quidlet_test::TypeKeys(Box, "20");
  Ctrl(Qt::Key_Q);
  EXPECT_EQ(-3.0L, Box->Memory());
  quidlet_test::TypeKeys(Box, "*");
  Ctrl(Qt::Key_R);
  EXPECT_EQ("-3", Box->Text());
  quidlet_test::TypeKeys(Box, "=");
  EXPECT_EQ("-60", Box->Text()) << "a recalled value is an operand like a typed one";
  Ctrl(Qt::Key_L);
  EXPECT_FALSE(Box->HasMemory());
  // Puts the display back to 0, so that a recall from the now empty memory would show if it still
  // delivered a value.
  quidlet_test::TypeKeys(Box, "C");
  Ctrl(Qt::Key_R);
  EXPECT_EQ("0", Box->Text());
  EXPECT_TRUE(quidlet_test::ShownErrors().empty());
}

TEST_F(MemoryTest, AFailedMemoryKeyChangesNothingAndTypesNothing)
{
  // SetText accepts this text although it is no number. The key then fails when the value is read,
  // before anything is stored.
  Box->SetText("1.2.3");
  quidlet_test::KeyClick(Box, Qt::Key_M, Qt::ControlModifier);
  // Asserted rather than expected, since the next line reads the first entry.
  ASSERT_EQ(1u, quidlet_test::ShownErrors().size());
  EXPECT_EQ("'1.2.3' is not a valid floating point value.", quidlet_test::ShownErrors()[0]);
  EXPECT_FALSE(Box->HasMemory());
  EXPECT_EQ("1.2.3", Box->Text()) << "nor did its Enter character complete anything";
  EXPECT_EQ(1u, quidlet_test::ShownErrors().size());
}

TEST_F(MemoryTest, TheKeypadTakesTheSameKeysAndMarksAHeldValue)
{
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  EXPECT_EQ(nullptr, KeyOf(Popup, ktMemoryStore)) << "no memory row unless the look asks for one";
  TypeInPopup(Popup, "42");
  EXPECT_FALSE(Popup->MemoryMark());
  quidlet_test::KeyClick(Popup, Qt::Key_M, Qt::ControlModifier);
  EXPECT_TRUE(Box->HasMemory());
  EXPECT_EQ("42", Box->Text());
  EXPECT_EQ(Box->Popup(), Popup) << "Ctrl+M does not close the keypad as Enter does";
  EXPECT_TRUE(Popup->MemoryMark());
  Settle();
  // The mark is drawn in the empty cell: some pixel there differs from the popup's colour.
  const QImage Image = WidgetOf(Popup)->grab().toImage();
  // The mark goes into the cell at column 5, row 1, which has no key. Its Right and Bottom lie
  // just outside, so the loops stop before them.
  const TRect Cell = Popup->Layout().EmptyCell();
  bool Marked = false;
  for (int Y = Cell.Top; Y < Cell.Bottom; ++Y)
    for (int X = Cell.Left; X < Cell.Right; ++X) Marked |= Image.pixel(X, Y) != Rgb(Box->CalculatorLook()->Color());
  EXPECT_TRUE(Marked);
  quidlet_test::KeyClick(Popup, Qt::Key_L, Qt::ControlModifier);
  EXPECT_FALSE(Popup->MemoryMark());
}

TEST_F(MemoryTest, TheMemoryRowSitsAboveTheKeysAndFollowsTheMemory)
{
  Box->CalculatorLook()->SetMemoryKeys(true);
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  // Five columns of 24 + 2, plus 4. The memory row has five keys as well, so the width stays the
  // same and only the height grows, from 108 to 134.
  EXPECT_EQ(134, Popup->ClientWidth());
  EXPECT_EQ(134, Popup->ClientHeight()) << "one more row of 24 + 2";
  const int Tags[] = {ktMemoryClear, ktMemoryRecall, ktMemoryStore, ktMemoryAdd, ktMemorySubtract};
  const char* Captions[] = {"MC ", "MR ", "MS ", "M+ ", "M- "};
  for (int I = 0; I < 5; ++I) {
    TSpeedButton* Key = KeyOf(Popup, Tags[I]);
    ASSERT_NE(nullptr, Key) << Captions[I];
    EXPECT_EQ(Captions[I], Key->Caption());
    EXPECT_EQ(2 + 26 * I, Key->Left());
    EXPECT_EQ(2, Key->Top());
  }
  EXPECT_EQ(28, KeyOf(Popup, ktDigit0 + 7)->Top()) << "the other keys one row down";
  // The 0 key moves from the fourth row to the fifth: 4 * 26 + 2 = 106.
  EXPECT_EQ(106, KeyOf(Popup, ktDigit0)->Top());
  EXPECT_FALSE(KeyOf(Popup, ktMemoryRecall)->Enabled());
  EXPECT_FALSE(KeyOf(Popup, ktMemoryClear)->Enabled());

  // Stores 8, adds the 8 still displayed and clears the display, then recalls 16. This also shows
  // that the clear key leaves the memory alone.
  ClickKey(Popup, ktDigit0 + 8);
  ClickKey(Popup, ktMemoryStore);
  EXPECT_TRUE(KeyOf(Popup, ktMemoryRecall)->Enabled());
  EXPECT_TRUE(KeyOf(Popup, ktMemoryClear)->Enabled());
  ClickKey(Popup, ktMemoryAdd);
  ClickKey(Popup, ktClear);
  ClickKey(Popup, ktMemoryRecall);
  EXPECT_EQ("16", Box->Text());
  ClickKey(Popup, ktMemoryClear);
  EXPECT_FALSE(KeyOf(Popup, ktMemoryRecall)->Enabled());

  // The arrows reach the memory row.
  PressInPopup(Popup, Qt::Key_Down);
  PressInPopup(Popup, Qt::Key_Up);
  // MC is the leftmost key of the top row, so Up from the first column ends there.
  EXPECT_EQ(ktMemoryClear, Popup->FocusedKey());
}

TEST_F(MemoryTest, ReadersHearTheMemory)
{
  quidlet_test::TypeKeys(Box, "7");
  EXPECT_EQ("7", DescriptionOf(Box)) << "nothing while the memory is empty";
  quidlet_test::KeyClick(Box, Qt::Key_M, Qt::ControlModifier);
  quidlet_test::TypeKeys(Box, "+");
  // The description lists the display first, then the pending operation, then the memory; parts
  // with nothing to report are left out.
  EXPECT_EQ("7, plus pending, memory 7", DescriptionOf(Box));
  // Set before opening, because the look is applied when the keypad is built.
  Box->CalculatorLook()->SetMemoryKeys(true);
  TTabForm* Popup = Open();
  ASSERT_NE(Popup, nullptr);
  // A reader gets words here instead of the short caption "MR ".
  EXPECT_EQ("memory recall", KeyOf(Popup, ktMemoryRecall)->AccessibleName());
}

} // namespace
