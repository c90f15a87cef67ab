// SPDX-License-Identifier: MIT
#pragma once
// The speed button: a no-focus button that shows a glyph and a caption, flat
// (its parent's painting shows through, with an edge under the mouse) or
// raised. A click is a press and release of the left button over it.

#include <quidlet/Export.h>
#include <memory>

#include <quidlet/classlib/Controls.h>

namespace quidlet {

enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
QUIDLET_ENUM_NAMES(TButtonState, "bsUp", "bsDisabled", "bsDown", "bsExclusive")

// Who draws the button's face. bdClassic: the library's own edges.
// bdStyledButton: the toolkit's style, as its push buttons (tool buttons when
// Flat), in its palette; the control's Color, unless taken from its parent,
// is the face; glyph and caption go on it as on a classic button.
// bdStyledDropDown: the style's drop-down part of an editable combo box whose
// edit field is the button's parent; a button with a glyph stays classic.
enum TButtonDrawing { bdClassic, bdStyledButton, bdStyledDropDown };
QUIDLET_ENUM_NAMES(TButtonDrawing, "bdClassic", "bdStyledButton", "bdStyledDropDown")

class TWSSpeedButton;

class QUIDLET_EXPORT TSpeedButton : public TGraphicControl {
  QUIDLET_OBJECT(TSpeedButton, TGraphicControl)

public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  // The button's own picture; SetGlyph copies Value into it (nil empties it).
  // Changing the picture in place (loading data into it) is seen too.
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(const TBitmap* Value);
  // Pixels from the left edge to the glyph; -1 centres glyph and caption together.
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  // Pixels from the glyph's right edge to the caption; negative values move
  // the caption back over the glyph.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);

  TButtonDrawing Drawing() const { return FDrawing; }
  void SetDrawing(TButtonDrawing Value);
  // bsDown while the left button is held over the button.
  TButtonState State() const { return FState; }
  // The mouse is over the button (a flat button shows its edge).
  bool MouseInControl() const { return FMouseInControl; }

  // Raises OnClick with the button as Sender.
  void Click() override;

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;

  TPeerPtr CreatePeer(const TCreateParams& Params) override;

private:
  TWSSpeedButton* ButtonPeer() const { return Peer() ? Peer()->AsSpeedButton() : nullptr; }
  void GlyphChanged();
  void SetState(TButtonState Value);

  std::unique_ptr<TBitmap> FGlyph;
  bool FFlat = false;
  TButtonDrawing FDrawing = bdClassic;
  int FMargin = -1;
  int FSpacing = 4;
  TButtonState FState = bsUp;
  bool FDragging = false;
  bool FMouseInControl = false;
};

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
