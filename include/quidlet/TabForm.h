// SPDX-License-Identifier: MIT
#pragma once
// TTabForm: the borderless popup that carries the calculator keypad. It
// paints a cell under every keypad position in use, keeps Tab and the arrow
// keys for its own key events, and destroys itself once it has been closed.

#include <quidlet/Export.h>
#include <quidlet/classlib/Forms.h>
#include <quidlet/classlib/Graphics.h>
#include <quidlet/classlib/Messages.h>

#include <quidlet/KeypadLayout.h>

namespace quidlet {

class QUIDLET_EXPORT TTabForm : public TForm {
  QUIDLET_OBJECT(TTabForm, TForm)

public:
  // An empty form with the given owner; the owner's destruction frees it.
  explicit TTabForm(TComponent* AOwner);
  ~TTabForm() override;

  // Plain settings read by Paint; setting them does not repaint.
  int ButtonWidth() const { return FLayout.ButtonWidth(); }
  void SetButtonWidth(int Value) { FLayout.SetButtonWidth(Value); }
  int ButtonHeight() const { return FLayout.ButtonHeight(); }
  void SetButtonHeight(int Value) { FLayout.SetButtonHeight(Value); }
  TColor ButtonColor() const { return FButtonColor; }
  void SetButtonColor(TColor Value) { FButtonColor = Value; }

  // Drawn in the toolkit's style and palette: the form's Color with a frame
  // in the button shadow and the focused key ringed in the highlight; the
  // keys draw their own faces, so no cells are painted.
  bool Styled() const { return FStyled; }
  void SetStyled(bool Value) { FStyled = Value; }

  // Whether column 6 of Row (1..4) holds an extra button; other rows are ignored.
  bool ExtraRowPresent(int Row) const { return FLayout.ExtraRowPresent(Row); }
  void SetExtraRow(int Row, bool Present) { FLayout.SetExtraRow(Row, Present); }

  // A row of memory keys above the others.
  void SetMemoryRow(bool Value) { FLayout.SetMemoryRow(Value); }
  // An "M" in the empty cell while the box's memory holds a value.
  bool MemoryMark() const { return FMemoryMark; }
  void SetMemoryMark(bool Value);

  // A strip above the keys showing the operation that waits, and its text.
  void SetPendingRow(bool Value) { FLayout.SetPendingRow(Value); }
  const String& PendingText() const { return FPendingText; }
  void SetPendingText(const String& Value);

  // The grid these settings make, which the keypad's keys are placed on.
  const TKeypadLayout& Layout() const { return FLayout; }

  // The Tag of the key that shows the keyboard focus; -1 (the default): none.
  int FocusedKey() const { return FFocusedKey; }
  void SetFocusedKey(int Tag);
  // Moves the keyboard focus to the nearest key in the arrow's direction
  // (VK_LEFT .. VK_DOWN); the first move shows it on the top-left key.
  void MoveFocus(Word Direction);
  // The key with the given Tag, or nil.
  TControl* KeyWithTag(int Tag) const;

  // The client rectangle of keypad cell (Column 1..6, Row 1..4) for cells of
  // AWidth x AHeight pixels, 2 pixels apart. Edges beyond the int range are
  // clamped to it (the sizes are never range-checked).
  static TRect CellRect(int AWidth, int AHeight, int Column, int Row);

  // Raised once, after the first close request has hidden the form.
  TNotifyEvent OnClosed;

protected:
  void Paint() override;
  void PaintStyled();
  void CMWantSpecialKey(TMessage& Message) override;
  void WMClose(TMessage& Message) override;

private:
  TKeypadLayout FLayout;
  TColor FButtonColor = 0;
  int FFocusedKey = -1;
  bool FStyled = false;
  bool FMemoryMark = false;
  String FPendingText;
  // Set by the first close request; later ones have no further effect.
  bool FClosed = false;
};

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
