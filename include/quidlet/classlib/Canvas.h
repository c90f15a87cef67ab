// SPDX-License-Identifier: MIT
#pragma once
// A drawing surface for a control's own painting. A canvas draws only while
// the library has bound it to the paint in progress; outside a paint every
// drawing call does nothing, as drawing on a hidden window would.

#include <quidlet/Export.h>
#include <memory>

#include <quidlet/classlib/Graphics.h>

namespace quidlet {

class TWSCanvas;

class QUIDLET_EXPORT TCanvas : public TPersistent {
  QUIDLET_OBJECT(TCanvas, TPersistent)

public:
  TCanvas();
  ~TCanvas() override;

  // Owned objects: the setters copy.
  TPen* Pen() const { return FPen.get(); }
  void SetPen(const TPen* Value);
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(const TBrush* Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* Value);

  // Outline in the pen's colour, interior in the brush's; covers X1..X2-1 by
  // Y1..Y2-1 (the right and bottom edges are exclusive).
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  // Fills Rect (right and bottom exclusive) with the brush, no outline.
  void FillRect(const TRect& Rect);
  // Text in Font with its top-left corner at X, Y, on the brush unless the
  // brush is clear.
  void TextOut(int X, int Y, const String& Text);
  int TextWidth(const String& Text) const;
  int TextHeight(const String& Text) const;

  // True while bound to a paint in progress.
  bool HandleAllocated() const { return FSurface != nullptr; }

  // The surface of the paint in progress, or nullptr; Bind returns the one
  // it replaces (a nested paint restores the outer one).
  TWSCanvas* Surface() const { return FSurface; }
  TWSCanvas* Bind(TWSCanvas* Surface);

private:
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TFont> FFont;
  TWSCanvas* FSurface = nullptr;
};

// Binds a canvas to a surface for the length of a scope, also when the
// painting throws.
class QUIDLET_EXPORT TCanvasBinding {
public:
  TCanvasBinding(TCanvas& Canvas, TWSCanvas& Surface) : FCanvas(Canvas), FPrevious(Canvas.Bind(&Surface)) {}
  ~TCanvasBinding() { FCanvas.Bind(FPrevious); }
  TCanvasBinding(const TCanvasBinding&) = delete;
  TCanvasBinding& operator=(const TCanvasBinding&) = delete;

private:
  TCanvas& FCanvas;
  TWSCanvas* FPrevious;
};

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
