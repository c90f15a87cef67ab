// SPDX-License-Identifier: MIT
#include "classlib/qt/EditPeer.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include <quidlet/classlib/StdCtrls.h>
#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/LineEditInternals.h"
#include "classlib/qt/StringQt.h"
#include "classlib/qt/WinControlPeer.h"

namespace quidlet {

// Made with its text already in it: set afterwards, the text would move the
// cursor, which Qt reports to assistive tools, building their view of the
// edit before it is even shown.
EditPeer::EditPeer(TCustomEdit* control, const TCreateParams& params)
    : QLineEdit(toQString(control->StoredText()), parentWidgetOf(params)), WinPeerOf(control),
      m_style(params.Style)
{
  setFocusPolicy(Qt::NoFocus); // the library moves the focus itself
  setFrame((params.Style & WS_BORDER) || (params.ExStyle & WS_EX_CLIENTEDGE));
  if (params.Style & ES_RIGHT)
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  else if (params.Style & ES_CENTER)
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  else
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setReadOnly(params.Style & ES_READONLY);
  // Only the line edit's own editing: the control's changes are made with
  // the signals blocked.
  connect(this, &QLineEdit::textChanged, this,
          [this](const QString& text) { call(nullptr, [&] { edit()->PeerTextChanged(toUtf8String(text)); }); });
}

TCustomEdit* EditPeer::edit() const { return static_cast<TCustomEdit*>(m_control); }

QPoint EditPeer::clientOffset() const
{
  TCustomEdit* e = edit();
  const int b = e ? e->BorderWidth() : 0;
  return {b, b};
}

namespace {
// Keys that type a character reach the edit only through WM_CHAR; a key event
// that carries text but types none (Alt+letter, a menu accelerator) must not
// reach the line edit, which would insert its text regardless.
bool carriesText(const QKeyEvent* e)
{
  const QString text = e->text();
  return !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
}
} // namespace

String EditPeer::Text() const { return toUtf8String(text()); }

// The line edit cuts a text longer than its own limit.
bool EditPeer::SetText(const String& value)
{
  const QString text = toQString(value);
  setTextQuietly(text);
  return QLineEdit::text().size() == text.size();
}

int EditPeer::GetTextLen() const { return static_cast<int>(text().size()); }
int EditPeer::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
int EditPeer::SelLength() const { return selectionLength(); }
String EditPeer::SelText() const { return toUtf8String(selectedText()); }
void EditPeer::SetCursorPosition(int position) { setCursorPosition(position); }
void EditPeer::SetSelection(int start, int length) { setSelection(start, length); }
void EditPeer::SelectAll() { selectAll(); }
void EditPeer::Deselect() { deselect(); }

// Inserted by the line edit itself, so that it is one undo step and assistive
// tools hear of it as an insertion.
bool EditPeer::InsertText(const String& value, int room)
{
  QString text = toQString(value);
  if (text.size() > room) {
    text.truncate(std::max(0, room));
    // Never half a character.
    if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
  }
  const qsizetype expected = QLineEdit::text().size() - selectionLength() + text.size();
  const QSignalBlocker own(this);
  insert(text);
  return QLineEdit::text().size() == expected;
}

void EditPeer::DeleteForward() { del(); }
void EditPeer::Backspace() { backspace(); }
void EditPeer::CutToClipboard() { cut(); }
void EditPeer::CopyToClipboard() { copy(); }
void EditPeer::PasteFromClipboard() { paste(); }
bool EditPeer::CanUndo() const { return isUndoAvailable(); }
void EditPeer::Undo() { undo(); }
bool EditPeer::Modified() const { return isModified(); }
void EditPeer::SetModified(bool value) { setModified(value); }

// As the line edit chooses for itself: the text cursor, an arrow while read-only.
std::optional<Qt::CursorShape> EditPeer::defaultCursor() const
{
  return isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor;
}

void EditPeer::SetReadOnly(bool value)
{
  if (isReadOnly() == value) return; // as made, when the fields are replayed
  setReadOnly(value);                // the line edit sets its cursor to match
  ApplyCursor();                     // a control's own cursor stays
}

void EditPeer::SetTextMargins(int left, int right) { setTextMargins(left, 0, right, 0); }

void EditPeer::SetShownText(const String& value)
{
  m_shownText = toQString(value);
  update();
}

int EditPeer::PositionAt(TPoint clientPoint) const
{
  const QPoint at = QPoint(clientPoint.X, clientPoint.Y) + clientOffset();
  if (!rect().contains(at)) return -1;
  return const_cast<EditPeer*>(this)->cursorPositionAt(at);
}

void EditPeer::DefaultHandler(TMessage& message)
{
  switch (message.Msg) {
  case WM_KEYDOWN: {
    const auto vk = static_cast<uint16_t>(message.WParam);
    auto* native = dynamic_cast<QKeyEvent*>(currentEvent());
    if (native && virtualKeyFromQt(native) == vk) {
      if (charFromQt(native) == 0 && !carriesText(native)) QLineEdit::keyPressEvent(native);
      return;
    }
    // Sent by code: the caret keys, as the user would press them.
    const int qtKey = qtKeyFromVirtualKey(vk);
    switch (qtKey) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const TShiftState shift = ShiftState();
      Qt::KeyboardModifiers mods;
      if (shift.Contains(ssShift)) mods |= Qt::ShiftModifier;
      if (shift.Contains(ssCtrl)) mods |= Qt::ControlModifier;
      QKeyEvent synth(QEvent::KeyPress, qtKey, mods);
      QLineEdit::keyPressEvent(&synth);
      break;
    }
    default:
      break;
    }
    return;
  }
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN:
    if (auto* native = dynamic_cast<QMouseEvent*>(currentEvent())) {
      if (message.Msg == WM_LBUTTONDBLCLK)
        QLineEdit::mouseDoubleClickEvent(native);
      else
        QLineEdit::mousePressEvent(native);
    }
    return;
  case WM_LBUTTONUP:
  case WM_RBUTTONUP:
    if (auto* native = dynamic_cast<QMouseEvent*>(currentEvent())) QLineEdit::mouseReleaseEvent(native);
    return;
  case WM_MOUSEMOVE:
    if (auto* native = dynamic_cast<QMouseEvent*>(currentEvent())) QLineEdit::mouseMoveEvent(native);
    return;
  case WM_CONTEXTMENU: {
    // The edit window's own menu of standard commands; from the keyboard, at the caret.
    const QPoint at = message.LParam == -1 ? mapToGlobal(inputMethodQuery(Qt::ImCursorRectangle).toRect().center())
                                           : QPoint(LParamX(message.LParam), LParamY(message.LParam));
    QContextMenuEvent request(QContextMenuEvent::Other, mapFromGlobal(at), at);
    QCoreApplication::sendEvent(this, &request);
    message.Result = 1;
    return;
  }
  default:
    return;
  }
}

void EditPeer::setTextQuietly(const QString& text)
{
  const QSignalBlocker own(this);
  setText(text);
}

void EditPeer::ApplyText()
{
  TCustomEdit* e = edit();
  if (!e) return;
  const QString stored = toQString(e->StoredText());
  // The replay right after creation finds the text already there.
  const bool fresh = std::exchange(m_madeWithText, false);
  if (fresh && stored == text()) return;
  setTextQuietly(stored);
}

// The font's colour and the control's colour go into the palette together:
// a font change applies both, and a new peer gets both from the font alone.
void EditPeer::ApplyFont()
{
  if (!m_control) return;
  setOwnFont(this, toQFont(*m_control->Font()));
  ApplyColor();
}

void EditPeer::ApplyFontAndColor() { ApplyFont(); }

void EditPeer::ApplyColor()
{
  if (!m_control) return;
  const TColor textColor = m_control->Font()->Color();
  setOwnColors(this, {{QPalette::WindowText, textColor},
                      {QPalette::Text, textColor},
                      {QPalette::ButtonText, textColor},
                      {QPalette::Base, m_control->Color()}});
}

bool EditPeer::event(QEvent* e)
{
  if (routePeerInput(this, e)) return true;
  const bool result = QLineEdit::event(e);
  focusChanged(e);
  return result;
}

// An edit window hides its selection while it lacks the focus, unless it was
// made with ES_NOHIDESEL; Qt's line edit keeps drawing it. A whole text shown
// selected is painted here, in the line edit's own pixels: Qt draws any
// selection through painter path clips and path subtractions, several times
// the cost of the line itself, and the box selects its whole text every time
// it takes the focus.
void EditPeer::paintEvent(QPaintEvent* e)
{
  if (!m_shownText.isEmpty() && !hasFocus()) {
    paintShownText();
    return;
  }
  const bool hidden = !hasFocus() && !(m_style & ES_NOHIDESEL);
  // Without the line edit's internals (a Qt this was not checked with) Qt
  // paints, selection and all.
  if (!hasSelectedText() || m_composing || !lineEditInternalsAvailable() || (!hidden && !canPaintSelection())) {
    QLineEdit::paintEvent(e);
    return;
  }
  paintWithoutSelection(e);
  if (!hidden) paintSelection();
}

// Where the line edit lays out its own text: inside the frame, the text
// margins and its fixed horizontal margin of 2 pixels.
void EditPeer::paintShownText()
{
  QPainter p(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  QWidget::style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
  QRect r = QWidget::style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
  r.adjust(2, 0, -2, 0);
  p.setClipRect(r);
  p.setFont(font());
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  p.drawText(r, int(alignment()), m_shownText);
}

// The selection stays (queries, commands and assistive tools still find it):
// only this paint leaves it out, with the line edit's state signals held, so
// that nothing repaints, moves the caret or reports a change.
void EditPeer::paintWithoutSelection(QPaintEvent* e)
{
  const int start = selectionStart();
  const int length = selectionLength();
  const bool caretAtEnd = cursorPosition() == start + length;
  const QSignalBlocker quiet(lineEditControl(this));
  deselect();
  QLineEdit::paintEvent(e);
  if (caretAtEnd)
    setSelection(start, length);
  else
    setSelection(start + length, -length);
}

namespace {
// Text laid out left to right whatever the layout's direction: no right-to-left
// script, no control or separator character the line edit would show otherwise.
bool isPlainLeftToRight(const QString& text)
{
  return std::all_of(text.begin(), text.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x250) || (u >= 0x20A0 && u < 0x20D0);
  });
}

bool isSolid(const QBrush& b) { return b.style() == Qt::SolidPattern && b.isOpaque(); }
} // namespace

// Where the result is the line edit's to the pixel: the whole text selected
// with the caret after it, laid out left to right, in solid colours, no ink
// left of the first character (Qt clips that away once a selection is
// drawn), and whole device pixels to a logical one (Qt's selection edges and
// these rectangles round alike only then).
bool EditPeer::canPaintSelection() const
{
  const QString text = displayText();
  if (const qreal ratio = devicePixelRatioF(); ratio != std::floor(ratio)) return false;
  if (selectionStart() != 0 || selectionLength() != text.size() || cursorPosition() != text.size()) return false;
  if (echoMode() != QLineEdit::Normal || !inputMask().isEmpty() || layoutDirection() != Qt::LeftToRight) return false;
  if (!isPlainLeftToRight(text)) return false;
  const QPalette& pal = palette();
  if (!isSolid(pal.brush(QPalette::Highlight)) || !isSolid(pal.brush(QPalette::HighlightedText))) return false;
  return QFontMetricsF(font()).leftBearing(text.at(0)) >= 0;
}

// The second pass over the line painted without its selection: the
// highlight, then the text in the highlighted text colour, both confined to
// the selection's rectangle as Qt's text layout confines them.
void EditPeer::paintSelection()
{
  const QTextLayout& layout = *lineEditTextLayout(this);
  const QTextLine line = layout.lineAt(0);
  // The characters' advances, which may end short of the line's natural width.
  const qreal start = line.cursorToX(0);
  const qreal end = line.cursorToX(line.textLength());
  // The line edit's caret rectangle starts 5 pixels left of the caret, level
  // with the top of the text: from it comes the text's scrolled and aligned
  // position (known once the line edit has painted).
  const QRect caret = cursorRect();
  const QPointF topLeft(caret.x() + 5 - qRound(end), caret.y());
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect contents = QWidget::style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
  const QRectF text(topLeft.x() + start, topLeft.y() + line.y(), end - start, line.ascent() + line.descent());
  const QRect selected = (text & QRectF(contents)).toAlignedRect();
  if (selected.isEmpty()) return;

  const QPalette& pal = palette();
  QPainter p(this);
  p.setClipRect(contents);
  p.fillRect(selected, pal.brush(QPalette::Highlight));
  p.setClipRect(selected, Qt::IntersectClip);
  p.setPen(QPen(pal.brush(QPalette::HighlightedText), 0));
  layout.draw(&p, topLeft);

  // The line edit drew its caret after the text: where it lies on the
  // highlight (the highlight takes in the pixel column the text ends in, the
  // caret goes to the nearest one) it was painted over and is drawn again.
  if (const int width = lineEditDrawnCaretWidth(this)) {
    p.setPen(pal.text().color());
    layout.drawCursor(&p, topLeft, line.textLength(), width);
  }
}

void EditPeer::inputMethodEvent(QInputMethodEvent* e)
{
  // Committed text arrives as typed characters, through WM_CHAR and so the
  // control's key rules; a replacement of surrounding text is not taken.
  const QString text = e->commitString();
  if (!text.isEmpty()) {
    call(e, [&] {
      for (QChar c : text) {
        if (!m_control) return;
        m_control->Perform(WM_CHAR, c.unicode(), 1);
      }
    });
  }
  e->accept();
  if (!m_control) return;
  // What is still being composed is only shown, never inserted.
  QInputMethodEvent composing(e->preeditString(), e->attributes());
  QLineEdit::inputMethodEvent(&composing);
  m_composing = !e->preeditString().isEmpty();
}

// A drop is a paste of the dragged text at the drop point: it meets the
// control's WM_PASTE handling (its gate, its length limit), never the line
// edit's own insertion.
void EditPeer::dragEnterEvent(QDragEnterEvent* e)
{
  if (!isReadOnly() && e->mimeData()->hasText())
    e->acceptProposedAction();
  else
    e->ignore();
}

void EditPeer::dragMoveEvent(QDragMoveEvent* e)
{
  if (!isReadOnly() && e->mimeData()->hasText())
    e->acceptProposedAction();
  else
    e->ignore();
}

void EditPeer::dropEvent(QDropEvent* e)
{
  if (isReadOnly() || !e->mimeData()->hasText()) {
    e->ignore();
    return;
  }
  const TPasteSource source{toUtf8String(e->mimeData()->text()), cursorPositionAt(e->position().toPoint())};
  e->setDropAction(Qt::CopyAction);
  e->accept();
  call(e, [&] { m_control->Perform(WM_PASTE, 0, reinterpret_cast<intptr_t>(&source)); });
}

void EditPeer::contextMenuEvent(QContextMenuEvent* e)
{
  // The standard commands, as messages, so a derived control can refuse them.
  QPointer<EditPeer> self(this);
  QMenu menu;
  const bool writable = !isReadOnly();
  auto add = [&](const QString& text, uint32_t msg, bool enabled) {
    QAction* action = menu.addAction(text);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, [this, msg] { call(nullptr, [&] { m_control->Perform(msg); }); });
  };
  add(tr("&Undo"), WM_UNDO, writable && isUndoAvailable());
  menu.addSeparator();
  add(tr("Cu&t"), WM_CUT, writable && hasSelectedText());
  add(tr("&Copy"), WM_COPY, hasSelectedText());
  add(tr("&Paste"), WM_PASTE, writable);
  add(tr("&Delete"), WM_CLEAR, writable && hasSelectedText());
  menu.addSeparator();
  QAction* all = menu.addAction(tr("Select &All"));
  connect(all, &QAction::triggered, this, [this] { selectAll(); });
  menu.exec(e->globalPos());
  if (self) e->accept();
}

} // namespace quidlet
