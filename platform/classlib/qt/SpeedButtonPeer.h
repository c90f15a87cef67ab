// SPDX-License-Identifier: MIT
#pragma once
// Private: the Qt widget behind a TSpeedButton. A QAbstractButton so that
// accessibility tools see a button named by its caption; it takes no focus,
// paints the button from the control's state and hands every mouse event to
// the control's messages. It keeps no state of its own beyond caches of what
// it draws.

#include <QAbstractButton>
#include <QPainter>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QStaticText>

#include "classlib/qt/ControlPeer.h"

namespace quidlet {

class TSpeedButton;

// Where the glyph and the caption go on a button of size Client. Margin -1
// centres them together; Spacing separates them only when both are there.
struct SpeedButtonLayout {
  QPoint GlyphPos;
  QPoint TextPos;
};
SpeedButtonLayout LayoutSpeedButton(QSize Client, QSize Glyph, QSize Text, int Margin, int Spacing);

// The picture with every pixel of its bottom-left pixel's colour made transparent.
QPixmap TransparentGlyph(const QImage& Image);

class SpeedButtonPeer : public QAbstractButton, public PeerOf<TWSSpeedButton> {
  Q_OBJECT

public:
  SpeedButtonPeer(TSpeedButton* Control, QWidget* Parent);

  QWidget* widget() override { return this; }
  void ApplyText() override;
  void ApplyFont() override;
  // A classic speed button has no background of its own: whatever the
  // control's colour, its parent's painting shows through. A styled one
  // takes its colour as its face.
  void ApplyColor() override;

  // The control's picture changed: rebuild the cached pixmap (once per change).
  void GlyphChanged() override;

  QSize sizeHint() const override;

protected:
  // Mouse input goes to the control's messages, never to the base class.
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

private:
  TSpeedButton* button() const;
  void pressedByAccessibility();
  void prepareCaption();
  // The face the style draws; false where the classic edges are drawn instead.
  bool paintStyledFace(QPainter& Painter, bool Down);
  void paintGlyphAndCaption(QPainter& Painter, bool Down, const QColor& TextColor);

  QPixmap m_glyph;
  QFont m_font;
  QStaticText m_caption;
  QSize m_captionSize;
  bool m_captionStale = true;
};

} // namespace quidlet
