#include "classlib/qt/EditPeer.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>

#include <utility>

#include "classlib/StdCtrls.h"
#include "classlib/qt/Accessibility.h"
#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/WinControlPeer.h"

// Made with its text already in it: set afterwards, the text would move the
// cursor, which Qt reports to assistive tools, building their view of the
// edit before it is even shown.
EditPeer::EditPeer(TCustomEdit* control, const TCreateParams& params)
    : QLineEdit(QString::fromStdString(control->StoredText()), ParentWidgetOf(params)), ControlPeer(control),
      m_style(params.Style)
{
  InstallAccessibleFactory();
  setFocusPolicy(Qt::NoFocus); // the library moves the focus itself
  setFrame((params.Style & WS_BORDER) || (params.ExStyle & WS_EX_CLIENTEDGE));
  if (params.Style & ES_RIGHT)
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  else if (params.Style & ES_CENTER)
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  else
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setReadOnly(params.Style & ES_READONLY);
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (m_quiet) return;
    call(nullptr, [&] { edit()->PeerTextChanged(); });
  });
}

TCustomEdit* EditPeer::edit() const { return static_cast<TCustomEdit*>(m_control); }

QPoint EditPeer::clientOffset() const
{
  TCustomEdit* e = edit();
  const int b = e ? e->BorderWidth() : 0;
  return {b, b};
}

void EditPeer::setTextQuietly(const QString& text)
{
  m_quiet = true;
  setText(text);
  m_quiet = false;
}

void EditPeer::applyText()
{
  TCustomEdit* e = edit();
  if (!e) return;
  const QString stored = QString::fromStdString(e->StoredText());
  // The replay right after creation finds the text already there.
  const bool fresh = std::exchange(m_madeWithText, false);
  if (fresh && stored == text()) return;
  setTextQuietly(stored);
}

// The font's colour and the control's colour go into the palette together,
// so that the fields replayed one after the other set it once.
void EditPeer::applyFont()
{
  if (!m_control) return;
  SetOwnFont(this, ToQFont(*m_control->Font()));
  applyColor();
}

void EditPeer::applyColor()
{
  if (!m_control) return;
  const TColor textColor = m_control->Font()->Color();
  SetOwnColors(this, {{QPalette::WindowText, textColor},
                      {QPalette::Text, textColor},
                      {QPalette::ButtonText, textColor},
                      {QPalette::Base, m_control->Color()}});
}

bool EditPeer::event(QEvent* e)
{
  if (RoutePeerInput(this, e)) return true;
  const bool result = QLineEdit::event(e);
  if (e->type() == QEvent::FocusIn)
    focusIn(e);
  else if (e->type() == QEvent::FocusOut)
    focusOut(e);
  return result;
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
  const TPasteSource source{e->mimeData()->text().toStdString(), cursorPositionAt(e->position().toPoint())};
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
