// SPDX-License-Identifier: MIT
#include <quidlet/KeypadLayout.h>

#include <quidlet/InputRules.h>

#include <algorithm>
#include <climits>

namespace quidlet {

namespace {

// Pixels between neighbouring cells, and also the margin left of the first column and above the
// first row.
constexpr int CellGap = 2;

// Indexed by keypad tag, ktDigit0 to ktPercent.
constexpr TKeypadKey Keys[] = {
    {ktDigit0, 1, 4, "0 ", "0"},         {ktDigit0 + 1, 1, 3, "1 ", "1"},     {ktDigit0 + 2, 2, 3, "2 ", "2"},
    {ktDigit0 + 3, 3, 3, "3 ", "3"},     {ktDigit0 + 4, 1, 2, "4 ", "4"},     {ktDigit0 + 5, 2, 2, "5 ", "5"},
    {ktDigit0 + 6, 3, 2, "6 ", "6"},     {ktDigit0 + 7, 1, 1, "7 ", "7"},     {ktDigit0 + 8, 2, 1, "8 ", "8"},
    {ktDigit9, 3, 1, "9 ", "9"},         {ktAdd, 4, 1, "+ ", "plus"},         {ktSubtract, 4, 2, "- ", "minus"},
    {ktMultiply, 4, 3, "* ", "times"},   {ktDivide, 4, 4, "/ ", "divided by"}, {ktChangeSign, 2, 4, "+/- ", "change sign"},
    {ktPoint, 3, 4, ". ", "decimal separator"}, {ktClear, 5, 3, "C ", "clear"}, {ktEquals, 5, 4, "= ", "equals"},
    {ktPercent, 5, 2, "% ", "percent"},
};
// One entry for each tag from 0 to ktPercent: a new tag in that range without a key here stops the
// build.
static_assert(std::size(Keys) == size_t(ktPercent) + 1);

// Row 0 puts these keys directly above key row 1; the standard keys use rows 1 to 4.
constexpr TKeypadKey Memory[] = {
    {ktMemoryClear, 1, 0, "MC ", "memory clear"}, {ktMemoryRecall, 2, 0, "MR ", "memory recall"},
    {ktMemoryStore, 3, 0, "MS ", "memory store"}, {ktMemoryAdd, 4, 0, "M+ ", "memory add"},
    {ktMemorySubtract, 5, 0, "M- ", "memory subtract"},
};
// Each entry must sit at the index equal to its tag, so reordering the table stops the build.
static_assert(std::ranges::all_of(Keys, [](const TKeypadKey& K) { return K.Tag == &K - Keys; }));

} // namespace

// Sizes are worked out in 64 bits and narrowed here, so an extreme button size ends at the int
// limit instead of wrapping round.
int ClampToInt(int64_t Value)
{
  return static_cast<int>(std::clamp<int64_t>(Value, INT_MIN, INT_MAX));
}

std::span<const TKeypadKey> TKeypadLayout::StandardKeys()
{
  return Keys;
}

std::span<const TKeypadKey> TKeypadLayout::MemoryKeys()
{
  return Memory;
}

bool TKeypadLayout::ExtraRowPresent(int Row) const
{
  return Row >= 1 && Row <= KeyRowCount && FExtraRowPresent[Row - 1];
}

// Rows count from 1 while the array counts from 0; a row outside the range is ignored.
void TKeypadLayout::SetExtraRow(int Row, bool Present)
{
  if (Row >= 1 && Row <= KeyRowCount) FExtraRowPresent[Row - 1] = Present;
}

// A single extra key in any row widens the whole grid by one column.
int TKeypadLayout::Columns() const
{
  return std::ranges::any_of(FExtraRowPresent, [](bool Present) { return Present; }) ? ExtraColumn : ExtraColumn - 1;
}

int TKeypadLayout::Width() const
{
  // With five columns of 24-pixel buttons this is 5 * 26 + 4 = 134.
  return ClampToInt(Columns() * (int64_t(FButtonWidth) + CellGap) + 2 * CellGap);
}

int TKeypadLayout::Height() const
{
  return ClampToInt(Rows() * (int64_t(FButtonHeight) + CellGap) + 2 * CellGap);
}

// Column and Row count from 1 over the whole grid. With a button width of 24 the pitch is 26, so
// column 2 runs from 28 to 52, exactly one button wide.
TRect TKeypadLayout::CellRect(int Column, int Row) const
{
  const int64_t ColumnPitch = int64_t(FButtonWidth) + CellGap;
  const int64_t RowPitch = int64_t(FButtonHeight) + CellGap;
  return Rect(ClampToInt(ColumnPitch * (Column - 1) + CellGap), ClampToInt(RowPitch * (Row - 1) + CellGap),
              ClampToInt(ColumnPitch * Column), ClampToInt(RowPitch * Row));
}

// Spans the grid's top row from the first column to the last, so it widens with the extra column.
TRect TKeypadLayout::PendingStrip() const
{
  const TRect First = CellRect(1, 1);
  return Rect(First.Left, First.Top, CellRect(Columns(), 1).Right, First.Bottom);
}

bool TKeypadLayout::CellInUse(int Column, int Row) const
{
  if (Column < 1 || Column > ExtraColumn || Row < 1 || Row > Rows()) return false;
  // Turns a grid row into a key row: with two rows above, grid rows 1, 2 and 3 become -1 (strip),
  // 0 (memory) and 1 (first keys).
  const int KeyRow = Row - RowsAbove();
  if (KeyRow < 0) return false;  // the pending strip holds no keys
  if (KeyRow == 0) return FMemoryRow && Column < ExtraColumn;
  if (Column == ExtraColumn) return ExtraRowPresent(KeyRow);
  // Column 5 has standard keys only in key rows 2 to 4 (percent, clear, equals), so its top cell
  // stays empty.
  return !(Column == 5 && KeyRow == 1);
}

} // namespace quidlet
