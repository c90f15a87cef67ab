// SPDX-License-Identifier: MIT
#pragma once
// Private: the top-level window behind a TForm.

#include <QWidget>

#include "classlib/qt/ControlPeer.h"

namespace quidlet {

class TForm;

// Wayland compositors put a top-level window where they like and never tell
// the client where that is, so a drop-down placed by screen coordinates
// opens anywhere. There a borderless form with a popup anchor becomes a
// popup surface of its anchor's window, which the compositor places against
// the anchor (and flips above it when there is no room below), and no point
// of the client's own is near a screen edge. Window systems that honour a
// client's placement keep the plain frameless window.
bool compositorPlacesPopups();

class FormPeer : public QWidget, public WinPeerOf<TWSForm> {
  Q_OBJECT

public:
  FormPeer(TForm* form, const TCreateParams& params);

  QWidget* widget() override { return this; }
  void ApplyBounds() override;
  void ApplyVisible() override {} // the form shows and hides itself (activation)
  void ApplyText() override;
  void ApplyColor() override;
  // TWSForm
  void ApplyBorder() override;
  void ShowWindow() override;
  bool HideWindow() override;
  bool Active() const override;
  void Activate() override;
  void FocusWindow() override;

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;

private:
  TForm* form() const;
  // The widget of the form's popup anchor when this window is a popup
  // surface placed by the window system; nullptr otherwise.
  QWidget* popupAnchor() const;
  // Makes the window a popup of its anchor's window, held against it.
  void attachToAnchor();
};

} // namespace quidlet
