// SPDX-License-Identifier: MIT
#pragma once
// Private: the QLineEdit behind a TCustomEdit. Input reaches the control as
// messages first; the line edit's own handlers run only as the default
// handling of those messages (DefaultHandler, at the end of the control's
// chain).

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
  void DefaultHandler(TMessage& Message) override;

  // TWSCustomEdit
  String Text() const override;
  void SetText(const String& Value) override;
  int GetTextLen() const override;
  int SelStart() const override;
  int SelLength() const override;
  String SelText() const override;
  void SetCursorPosition(int Position) override;
  void SetSelection(int Start, int Length) override;
  void SelectAll() override;
  void Deselect() override;
  void InsertText(const String& Text, int Room) override;
  void DeleteForward() override;
  void Backspace() override;
  void CutToClipboard() override;
  void CopyToClipboard() override;
  void PasteFromClipboard() override;
  bool CanUndo() const override;
  void Undo() override;
  bool Modified() const override;
  void SetModified(bool Value) override;
  void SetReadOnly(bool Value) override;
  void SetShownText(const String& Text) override;
  void SetTextMargins(int Left, int Right) override;
  int PositionAt(TPoint ClientPoint) const override;

  // Text set by the library: no change notification while the fields are replayed.
  void setTextQuietly(const QString& text);
  bool isQuiet() const { return m_quiet; }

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
  void paintWithoutSelection(QPaintEvent* e);
  bool canPaintSelection() const;
  void paintSelection();
  // The frame and ShownText in place of the line edit's own text.
  void paintShownText();

  uint32_t m_style;
  bool m_quiet = false;
  bool m_madeWithText = true; // until the first ApplyText()
  QString m_shownText;
  bool m_composing = false;   // an input method's text is being shown
};

} // namespace quidlet
