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

// Where the glyph and the caption go on a button of size client. margin -1
// centres them together; spacing separates them only when both are there.
struct SpeedButtonLayout {
  QPoint glyphPos;
  QPoint textPos;
};
SpeedButtonLayout layoutSpeedButton(QSize client, QSize glyph, QSize text, int margin, int spacing);

// The picture with every pixel of its bottom-left pixel's colour made transparent.
QPixmap transparentGlyph(const QImage& image);

class SpeedButtonPeer : public QAbstractButton, public PeerOf<TWSSpeedButton> {
  Q_OBJECT

public:
  SpeedButtonPeer(TSpeedButton* control, QWidget* parent);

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
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

private:
  TSpeedButton* button() const;
  void pressedByAccessibility();
  void prepareCaption();
  // The face the style draws; false where the classic edges are drawn instead.
  bool paintStyledFace(QPainter& painter, bool down);
  void paintGlyphAndCaption(QPainter& painter, bool down, const QColor& textColor);

  QPixmap m_glyph;
  QFont m_font;
  QStaticText m_caption;
  QSize m_captionSize;
  bool m_captionStale = true;
};

} // namespace quidlet
