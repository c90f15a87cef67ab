#pragma once
// Private: the Qt widget behind a TSpeedButton. A QAbstractButton so that
// accessibility tools see a button named by its caption; it takes no focus,
// paints the button from the control's state and hands every mouse event to
// the control's messages. It keeps no state of its own beyond caches of what
// it draws.

#include <QAbstractButton>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QStaticText>

#include "classlib/qt/ControlPeer.h"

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

class SpeedButtonPeer : public QAbstractButton, public ControlPeer {
  Q_OBJECT

public:
  SpeedButtonPeer(TSpeedButton* Control, QWidget* Parent);

  QWidget* widget() override { return this; }
  void applyText() override;
  void applyFont() override;
  // A speed button has no background of its own: whatever the control's
  // colour, its parent's painting shows through.
  void applyColor() override {}

  // The control's picture changed: rebuild the cached pixmap (once per change).
  void glyphChanged();

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

private:
  TSpeedButton* button() const;
  void pressedByAccessibility();
  void prepareCaption();

  QPixmap m_glyph;
  QFont m_font;
  QStaticText m_caption;
  QSize m_captionSize;
  bool m_captionStale = true;
};
