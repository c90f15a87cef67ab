#pragma once
// Private: the widget of a plain windowed control (a container), and of a
// windowless control (TGraphicControl) that paints through its canvas.

#include <QWidget>

#include "classlib/qt/ControlPeer.h"

// The parent widget for a new peer: the window of Params.WndParent.
QWidget* ParentWidgetOf(const TCreateParams& Params);

// Events every peer routes the same way: mouse and keys become messages.
// Returns true when the event was used up.
bool RoutePeerInput(ControlPeer* Peer, QEvent* Event);

class WinControlPeer : public QWidget, public ControlPeer {
  Q_OBJECT

public:
  WinControlPeer(TWinControl* Control, const TCreateParams& Params);
  QWidget* widget() override { return this; }
  QPoint clientOffset() const override;

protected:
  bool event(QEvent* Event) override;
};

class GraphicControlPeer : public QWidget, public ControlPeer {
  Q_OBJECT

public:
  GraphicControlPeer(TGraphicControl* Control, QWidget* Parent);
  QWidget* widget() override { return this; }
  // A windowless control has no background of its own unless it paints one,
  // and it paints its text through its canvas with the control's own font:
  // the widget's font and palette are never used.
  void applyColor() override {}
  void applyFont() override {}

protected:
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
};
