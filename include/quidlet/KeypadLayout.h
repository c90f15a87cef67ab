// SPDX-License-Identifier: MIT
#pragma once
// The keypad's grid, described once: which key sits in which cell, the
// cells' rectangles and the popup's size. The keypad builder places its keys
// by it and the popup paints the cells under them by it.

#include <quidlet/Export.h>
#include <quidlet/classlib/Classes.h>

#include <cstdint>
#include <span>

namespace quidlet {

// Pixel sizes are never range-checked: edges beyond the int range are
// clamped to it.
QUIDLET_EXPORT int ClampToInt(int64_t Value);

// One key of the keypad and the cell it sits on (Row counts the key rows,
// 1..4; the memory row above them is row 0).
struct QUIDLET_EXPORT TKeypadKey {
  int Tag;
  int Column;
  int Row;
  const char* Caption;
  // What a screen reader says: what the key does, never its caption's blank.
  const char* Name;
};

class QUIDLET_EXPORT TKeypadLayout {
public:
  static constexpr int KeyRowCount = 4;
  static constexpr int ExtraColumn = 6;

  // Cells of ButtonWidth x ButtonHeight pixels, 2 pixels apart.
  TKeypadLayout() = default;
  TKeypadLayout(int ButtonWidth, int ButtonHeight) : FButtonWidth(ButtonWidth), FButtonHeight(ButtonHeight) {}

  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int Value) { FButtonWidth = Value; }
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int Value) { FButtonHeight = Value; }

  // Whether the extra column holds a key in key row Row (1..4); other rows are ignored.
  bool ExtraRowPresent(int Row) const;
  void SetExtraRow(int Row, bool Present);

  // A row of memory keys above the others.
  bool MemoryRow() const { return FMemoryRow; }
  void SetMemoryRow(bool Value) { FMemoryRow = Value; }

  // A strip the height of a row above all keys, for the pending operation.
  bool PendingRow() const { return FPendingRow; }
  void SetPendingRow(bool Value) { FPendingRow = Value; }
  // The strip: the top row's cells across every column.
  TRect PendingStrip() const;

  // The standard keys, indexed by Tag.
  static std::span<const TKeypadKey> StandardKeys();
  // The memory row's keys, left to right.
  static std::span<const TKeypadKey> MemoryKeys();

  // 6 columns with any extra key, else 5.
  int Columns() const;
  int Rows() const { return KeyRowCount + (FMemoryRow ? 1 : 0) + (FPendingRow ? 1 : 0); }
  // The popup's client size: the cells and a 2-pixel border.
  int Width() const;
  int Height() const;

  // The client rectangle of the cell in grid Column (1..6) and grid Row
  // (1..Rows()).
  TRect CellRect(int Column, int Row) const;
  // The rectangle of the key in key row KeyRow (0: the memory row).
  TRect KeyRect(int Column, int KeyRow) const { return CellRect(Column, KeyRow + RowsAbove()); }
  // Whether a key sits on the cell: every cell but the top one of column 5,
  // the extra column's where an extra key is, the memory row's five.
  bool CellInUse(int Column, int Row) const;
  // The cell no key takes, where the memory's mark goes.
  TRect EmptyCell() const { return KeyRect(5, 1); }

private:
  int FButtonWidth = 0;
  int FButtonHeight = 0;
  bool FExtraRowPresent[KeyRowCount] = {};
  bool FMemoryRow = false;
  bool FPendingRow = false;

  // Grid rows above key row 1.
  int RowsAbove() const { return (FMemoryRow ? 1 : 0) + (FPendingRow ? 1 : 0); }
};

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
