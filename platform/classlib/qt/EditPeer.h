// SPDX-License-Identifier: MIT
#pragma once
// Private: the QLineEdit behind a TCustomEdit. Input reaches the control as
// messages first; the line edit's own handlers run only as the default
// handling of those messages (DefaultHandler, at the end of the control's
// chain). The control keeps the text: what it sets or inserts is only shown
// here, and textChanged reaches it only for the line edit's own editing.

#include <QLineEdit>

#include "classlib/qt/ControlPeer.h"


namespace quidlet {

class TCustomEdit;

class EditPeer : public QLineEdit, public WinPeerOf<TWSCustomEdit> {
  Q_OBJECT

public:
  EditPeer(TCustomEdit* control, const TCreateParams& params);

  QWidget* widget() override { return this; }
  QPoint clientOffset() const override;
  std::optional<Qt::CursorShape> defaultCursor() const override;
  void ApplyText() override;
  void ApplyFont() override;
  void ApplyColor() override;
  void ApplyFontAndColor() override;

  // Style bits of the window (ES_*, WS_*).
  uint32_t style() const { return m_style; }

  // The line edit's own handling of keys, mouse and the context menu.
  void DefaultHandler(TMessage& message) override;

  // TWSCustomEdit
  String Text() const override;
  bool SetText(const String& value) override;
  int GetTextLen() const override;
  int SelStart() const override;
  int SelLength() const override;
  String SelText() const override;
  void SetCursorPosition(int position) override;
  void SetSelection(int start, int length) override;
  void SelectAll() override;
  void Deselect() override;
  bool InsertText(const String& value, int room) override;
  void DeleteForward() override;
  void Backspace() override;
  void CutToClipboard() override;
  void CopyToClipboard() override;
  void PasteFromClipboard() override;
  bool CanUndo() const override;
  void Undo() override;
  bool Modified() const override;
  void SetModified(bool value) override;
  void SetReadOnly(bool value) override;
  void SetShownText(const String& value) override;
  void SetTextMargins(int left, int right) override;
  int PositionAt(TPoint clientPoint) const override;

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

private:
  TCustomEdit* edit() const;
  // The control's own change, shown without reporting it back.
  void setTextQuietly(const QString& text);
  void paintWithoutSelection(QPaintEvent* e);
  bool canPaintSelection() const;
  void paintSelection();
  // The frame and ShownText in place of the line edit's own text.
  void paintShownText();

  uint32_t m_style;
  bool m_madeWithText = true; // until the first ApplyText()
  QString m_shownText;
  bool m_composing = false;   // an input method's text is being shown
};

} // namespace quidlet
