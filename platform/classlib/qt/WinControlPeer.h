// SPDX-License-Identifier: MIT
#pragma once
// Private: the widget of a plain windowed control (a container), and of a
// windowless control (TGraphicControl) that paints through its canvas.

#include <QWidget>

#include "classlib/qt/ControlPeer.h"
#include "classlib/qt/GraphicsQt.h"
// What every peer widget uses: its looks, and the routing of its input.
#include "classlib/qt/PeerInput.h"
#include "classlib/qt/PeerLooks.h"

namespace quidlet {

// The parent widget for a new peer: the window of params.WndParent.
QWidget* parentWidgetOf(const TCreateParams& params);

class WinControlPeer : public QWidget, public WinPeerOf<TWSWinControl> {
  Q_OBJECT

public:
  WinControlPeer(TWinControl* control, const TCreateParams& params);
  QWidget* widget() override { return this; }
  QPoint clientOffset() const override;

protected:
  bool event(QEvent* e) override;
};

class GraphicControlPeer : public QWidget, public PeerOf<TWSControl> {
  Q_OBJECT

public:
  GraphicControlPeer(TGraphicControl* control, QWidget* parent);
  QWidget* widget() override { return this; }
  // A windowless control has no background of its own unless it paints one,
  // and it paints its text through its canvas with the control's own font:
  // the widget's font and palette are never used.
  void ApplyColor() override {}
  void ApplyFont() override {}

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
};

} // namespace quidlet
