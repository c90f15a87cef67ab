// SPDX-License-Identifier: MIT
#pragma once
// Private: the widget of a plain windowed control (a container), and of a
// windowless control (TGraphicControl) that paints through its canvas.

#include <QWidget>

#include "classlib/qt/ControlPeer.h"
// What every peer widget uses: its looks, and the routing of its input.
#include "classlib/qt/PeerInput.h"
#include "classlib/qt/PeerLooks.h"

namespace quidlet {

// The parent widget for a new peer: the window of Params.WndParent.
QWidget* ParentWidgetOf(const TCreateParams& Params);

class WinControlPeer : public QWidget, public WinPeerOf<TWSWinControl> {
  Q_OBJECT

public:
  WinControlPeer(TWinControl* Control, const TCreateParams& Params);
  QWidget* widget() override { return this; }
  QPoint clientOffset() const override;

protected:
  bool event(QEvent* Event) override;
};

class GraphicControlPeer : public QWidget, public PeerOf<TWSControl> {
  Q_OBJECT

public:
  GraphicControlPeer(TGraphicControl* Control, QWidget* Parent);
  QWidget* widget() override { return this; }
  // A windowless control has no background of its own unless it paints one,
  // and it paints its text through its canvas with the control's own font:
  // the widget's font and palette are never used.
  void ApplyColor() override {}
  void ApplyFont() override {}

protected:
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
};

} // namespace quidlet
