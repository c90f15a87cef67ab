#pragma once
// Private: the QLineEdit behind a TCustomEdit. Input reaches the control as
// messages first; the line edit's own handlers run only as the edit's
// default handling of those messages (TCustomEdit::DefaultHandler).

#include <QLineEdit>

#include "classlib/qt/ControlPeer.h"

class TCustomEdit;

class EditPeer : public QLineEdit, public ControlPeer {
  Q_OBJECT

public:
  EditPeer(TCustomEdit* control, const TCreateParams& params);

  QWidget* widget() override { return this; }
  QPoint clientOffset() const override;
  void applyText() override;
  void applyFont() override;
  void applyColor() override;

  // Style bits of the window (ES_*, WS_*).
  uint32_t style() const { return m_style; }

  // The line edit's own handling, for the default handling of the messages.
  void nativeKeyPress(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }
  void nativeMousePress(QMouseEvent* e) { QLineEdit::mousePressEvent(e); }
  void nativeMouseRelease(QMouseEvent* e) { QLineEdit::mouseReleaseEvent(e); }
  void nativeMouseDoubleClick(QMouseEvent* e) { QLineEdit::mouseDoubleClickEvent(e); }
  void nativeMouseMove(QMouseEvent* e) { QLineEdit::mouseMoveEvent(e); }

  // Text set by the library: no change notification while the fields are replayed.
  void setTextQuietly(const QString& text);
  bool isQuiet() const { return m_quiet; }

protected:
  bool event(QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

private:
  TCustomEdit* edit() const;

  uint32_t m_style;
  bool m_quiet = false;
  bool m_madeWithText = true; // until the first applyText()
};
