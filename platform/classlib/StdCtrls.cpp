// TCustomEdit: an edit window over a QLineEdit. The control's messages come
// first; DefaultHandler is "the system's edit window" and does the editing.

#include "classlib/StdCtrls.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "classlib/Platform.h"
#include "classlib/qt/ControlPeer.h"
#include "classlib/qt/EditPeer.h"

namespace {
EditPeer* EditOf(const TControl* control) { return static_cast<EditPeer*>(control->Peer()); }

// Keys that type a character reach the edit only through WM_CHAR; a key event
// that carries text but types none (Alt+letter, a menu accelerator) must not
// reach the line edit, which would insert its text regardless.
bool CarriesText(const QKeyEvent* e)
{
  const QString text = e->text();
  return !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
}
} // namespace

QUIDLET_PUBLISHED(TCustomEdit, B)
{
  B.Boolean("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true).Unpublished();
  B.Boolean("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize).Default(true).Unpublished();
  B.Enum("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(bsSingle).Unpublished();
  B.Integer("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0).Unpublished();
  B.Boolean("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false).Unpublished();
  B.String("Text", &TCustomEdit::Text, &TCustomEdit::SetText).Unpublished();
  B.Event("OnChange", &TCustomEdit::OnChange).Unpublished();
}

QUIDLET_PUBLISHED(TEdit, B)
{
  for (const char* name :
       {"AutoSelect", "AutoSize", "BorderStyle", "Color", "Ctl3D", "DragCursor", "DragMode", "Enabled",
        "Font", "MaxLength", "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ReadOnly",
        "ShowHint", "TabOrder", "TabStop", "Text", "Visible", "OnChange", "OnClick", "OnDblClick",
        "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress",
        "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"})
    B.Publish(name);
  B.Publish("TabStop").Default(true);
  B.Publish("ParentColor").Default(false);
}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner)
{
  SetControlStyle(TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight});
  SetBounds(Left(), Top(), 121, FontTextHeight(*Font()) + (Ctl3D() ? 8 : 6));
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomEdit::~TCustomEdit() = default;

// Window

void TCustomEdit::CreateParams(TCreateParams& Params)
{
  TWinControl::CreateParams(Params);
  Params.WinClassName = "EDIT";
  Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  if (FBorderStyle == bsSingle) {
    if (NewStyleControls && Ctl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
  if (FReadOnly) Params.Style |= ES_READONLY;
}

ControlPeer* TCustomEdit::CreatePeer(const TCreateParams& Params)
{
  FStyle = Params.Style;
  return new EditPeer(this, Params);
}

void TCustomEdit::CreateWnd()
{
  TWinControl::CreateWnd();
  if (FAutoSize && FBorderStyle == bsSingle) AdjustHeight();
}

void TCustomEdit::ReplayFields()
{
  TWinControl::ReplayFields();
  EditPeer* p = EditOf(this);
  if (!p) return;
  p->setReadOnly(FReadOnly);
  p->setModified(FModified);
  if (FSelLength > 0)
    p->setSelection(FSelStart, FSelLength);
  else
    p->setCursorPosition(FSelStart);
}

int TCustomEdit::BorderWidth() const
{
  if (FBorderStyle != bsSingle) return 0;
  return NewStyleControls && Ctl3D() ? 2 : 1;
}

void TCustomEdit::AdjustHeight()
{
  const int extra = NewStyleControls ? (Ctl3D() ? 8 : 6) : 4;
  SetHeight(FontTextHeight(*Font()) + extra);
}

// Text and selection

String TCustomEdit::GetText() const
{
  if (EditPeer* p = EditOf(this)) return p->text().toStdString();
  return StoredText();
}

void TCustomEdit::SetTextValue(const String& Value)
{
  EditPeer* p = EditOf(this);
  if (!p) {
    TWinControl::SetTextValue(Value);
    return;
  }
  // The window reports the change (OnChange), as an edit window does.
  SetStoredText(Value);
  p->setText(QString::fromStdString(Value));
}

void TCustomEdit::DestroyWnd()
{
  if (EditPeer* p = EditOf(this)) {
    SetStoredText(p->text().toStdString());
    FSelStart = SelStart();
    FSelLength = SelLength();
    FModified = p->isModified();
  }
  TWinControl::DestroyWnd();
}

void TCustomEdit::PeerTextChanged()
{
  FModified = true;
  Change();
}

void TCustomEdit::Change()
{
  if (OnChange) OnChange(this);
}

int TCustomEdit::SelStart() const
{
  if (EditPeer* p = EditOf(this)) return p->hasSelectedText() ? p->selectionStart() : p->cursorPosition();
  return FSelStart;
}

void TCustomEdit::SetSelStart(int Value)
{
  FSelStart = std::max(0, Value);
  FSelLength = 0;
  if (EditPeer* p = EditOf(this)) p->setCursorPosition(FSelStart);
}

int TCustomEdit::SelLength() const
{
  if (EditPeer* p = EditOf(this)) return static_cast<int>(p->selectedText().size());
  return FSelLength;
}

void TCustomEdit::SetSelLength(int Value)
{
  FSelStart = SelStart();
  FSelLength = std::max(0, Value);
  if (EditPeer* p = EditOf(this)) {
    if (FSelLength > 0)
      p->setSelection(FSelStart, FSelLength);
    else
      p->setCursorPosition(FSelStart);
  }
}

String TCustomEdit::SelText() const
{
  if (EditPeer* p = EditOf(this)) return p->selectedText().toStdString();
  return {};
}

void TCustomEdit::SetSelText(const String& Value)
{
  if (EditPeer* p = EditOf(this)) p->insert(QString::fromStdString(Value));
}

void TCustomEdit::SelectAll()
{
  if (EditPeer* p = EditOf(this))
    p->selectAll();
  else {
    FSelStart = 0;
    FSelLength = static_cast<int>(QString::fromStdString(StoredText()).size());
  }
}

void TCustomEdit::ClearSelection() { Perform(WM_CLEAR); }
void TCustomEdit::Clear() { SetText(""); }

bool TCustomEdit::Modified() const
{
  if (EditPeer* p = EditOf(this)) return p->isModified();
  return FModified;
}

void TCustomEdit::SetModified(bool Value)
{
  FModified = Value;
  if (EditPeer* p = EditOf(this)) p->setModified(Value);
}

// Settings

void TCustomEdit::SetReadOnly(bool Value)
{
  FReadOnly = Value;
  if (EditPeer* p = EditOf(this)) p->setReadOnly(Value);
}

void TCustomEdit::SetAutoSize(bool Value)
{
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  if (Value && HandleAllocated() && FBorderStyle == bsSingle) AdjustHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value)
{
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  RecreateWnd();
}

// The limit is the library's, not the line edit's: it applies to what the
// user types or pastes, while text set by the program is never cut.
void TCustomEdit::SetMaxLength(int Value) { FMaxLength = std::max(0, Value); }

int TCustomEdit::RoomForInput() const
{
  EditPeer* p = EditOf(this);
  if (!p || FMaxLength <= 0) return INT32_MAX;
  const qsizetype kept = p->text().size() - p->selectedText().size();
  return static_cast<int>(std::max<qsizetype>(0, FMaxLength - kept));
}

void TCustomEdit::InsertInput(const String& Text)
{
  EditPeer* p = EditOf(this);
  if (!p || FReadOnly) return;
  QString text = QString::fromStdString(Text);
  const int room = RoomForInput();
  if (text.size() > room) {
    text.truncate(room);
    // Never half a character.
    if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
  }
  p->insert(text);
}

void TCustomEdit::CutToClipboard() { Perform(WM_CUT); }
void TCustomEdit::CopyToClipboard() { Perform(WM_COPY); }
void TCustomEdit::PasteFromClipboard() { Perform(WM_PASTE); }
void TCustomEdit::Undo() { Perform(WM_UNDO); }

// Messages

void TCustomEdit::WMCut(TMessage& Message) { DefaultHandler(Message); }
void TCustomEdit::WMCopy(TMessage& Message) { DefaultHandler(Message); }
void TCustomEdit::WMPaste(TMessage& Message) { DefaultHandler(Message); }
void TCustomEdit::WMClear(TMessage& Message) { DefaultHandler(Message); }
void TCustomEdit::WMUndo(TMessage& Message) { DefaultHandler(Message); }

void TCustomEdit::CMEnter(TMessage& Message)
{
  if (FAutoSelect && !ControlState().Contains(csLButtonDown) && !(FStyle & ES_MULTILINE)) SelectAll();
  TWinControl::CMEnter(Message);
}

void TCustomEdit::CMFontChanged(TMessage& Message)
{
  TWinControl::CMFontChanged(Message);
  if (HandleAllocated() && FAutoSize && FBorderStyle == bsSingle) AdjustHeight();
}

void TCustomEdit::CMCtl3DChanged(TMessage& Message)
{
  if (NewStyleControls && FBorderStyle == bsSingle) {
    RecreateWnd();
    if (HandleAllocated() && FAutoSize) AdjustHeight();
  }
  TWinControl::CMCtl3DChanged(Message);
}

void TCustomEdit::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_CUT: WMCut(Message); break;
  case WM_COPY: WMCopy(Message); break;
  case WM_PASTE: WMPaste(Message); break;
  case WM_CLEAR: WMClear(Message); break;
  case WM_UNDO: WMUndo(Message); break;
  default: TWinControl::Dispatch(Message); break;
  }
}

static TShiftState ShiftOf(EditPeer* p)
{
  if (auto* key = dynamic_cast<QKeyEvent*>(p->qtEvent())) return ShiftFromQt(key->modifiers());
  return ShiftFromQt(QGuiApplication::keyboardModifiers());
}

void TCustomEdit::EditKeyDown(TMessage& Message)
{
  EditPeer* p = EditOf(this);
  if (!p) return;
  const auto vk = static_cast<uint16_t>(Message.WParam);
  const TShiftState shift = ShiftOf(p);
  switch (vk) {
  case VK_DELETE:
    if (shift.Contains(ssShift))
      Perform(WM_CUT);
    else if (!FReadOnly)
      p->del();
    return;
  case VK_INSERT:
    if (shift.Contains(ssShift))
      Perform(WM_PASTE);
    else if (shift.Contains(ssCtrl))
      Perform(WM_COPY);
    return;
  default:
    break;
  }
  // Keys that type characters are edited through WM_CHAR; the rest (caret
  // movement, selection) go to the line edit.
  auto* native = dynamic_cast<QKeyEvent*>(p->qtEvent());
  if (native && VirtualKeyFromQt(native) == vk) {
    if (CharFromQt(native) == 0 && !CarriesText(native)) p->nativeKeyPress(native);
    return;
  }
  const int qtKey = QtKeyFromVirtualKey(vk);
  switch (qtKey) {
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_Home:
  case Qt::Key_End:
  case Qt::Key_Up:
  case Qt::Key_Down: {
    Qt::KeyboardModifiers mods;
    if (shift.Contains(ssShift)) mods |= Qt::ShiftModifier;
    if (shift.Contains(ssCtrl)) mods |= Qt::ControlModifier;
    QKeyEvent synth(QEvent::KeyPress, qtKey, mods);
    p->nativeKeyPress(&synth);
    break;
  }
  default:
    break;
  }
}

void TCustomEdit::EditChar(TMessage& Message)
{
  EditPeer* p = EditOf(this);
  if (!p) return;
  const auto ch = static_cast<char16_t>(Message.WParam);
  switch (ch) {
  case 1: p->selectAll(); return;
  case 3: Perform(WM_COPY); return;
  case 8:
    if (!FReadOnly) p->backspace();
    return;
  case 22: Perform(WM_PASTE); return;
  case 24: Perform(WM_CUT); return;
  case 26: Perform(WM_UNDO); return;
  default: break;
  }
  if (ch < 0x20 || FReadOnly) return;
  QChar c(ch);
  if (c.isHighSurrogate()) {
    FPendingHighSurrogate = ch;
    return;
  }
  QString text;
  if (c.isLowSurrogate()) {
    if (!FPendingHighSurrogate) return;
    {
      const QChar pair[2] = {QChar(FPendingHighSurrogate), c};
      text = QString(pair, 2);
    }
  } else {
    text = QString(c);
  }
  FPendingHighSurrogate = 0;
  if (text.size() > RoomForInput()) return;
  p->insert(text);
}

void TCustomEdit::DefaultHandler(TMessage& Message)
{
  EditPeer* p = EditOf(this);
  switch (Message.Msg) {
  case WM_KEYDOWN: EditKeyDown(Message); return;
  case WM_CHAR: EditChar(Message); return;
  case WM_CUT:
    if (p && !FReadOnly && p->hasSelectedText()) p->cut();
    return;
  case WM_COPY:
    if (p && p->hasSelectedText()) p->copy();
    return;
  case WM_PASTE: {
    if (!p || FReadOnly) return;
    const auto* source = reinterpret_cast<const TPasteSource*>(Message.LParam);
    if (source && source->Position >= 0) {
      p->deselect();
      p->setCursorPosition(std::min(source->Position, static_cast<int>(p->text().size())));
    }
    if (source) {
      InsertInput(source->Text);
      return;
    }
    const QString clip = QGuiApplication::clipboard()->text();
    if (clip.size() <= RoomForInput())
      p->paste(); // the line edit's own: one undo step of its own
    else
      InsertInput(clip.toStdString());
    return;
  }
  case WM_CLEAR:
    if (p && !FReadOnly && p->hasSelectedText()) p->del();
    return;
  case WM_UNDO:
    if (p && !FReadOnly && p->isUndoAvailable()) {
      p->undo();
      Message.Result = 1;
    }
    return;
  case EM_SETRECT:
  case EM_SETRECTNP: {
    const auto* r = reinterpret_cast<const TRect*>(Message.LParam);
    if (!r) return;
    FEditRect = *r;
    FHasEditRect = true;
    // The text keeps clear of everything outside the rectangle (a button in
    // the right edge, for one).
    if (p) p->setTextMargins(std::max(0, r->Left), 0, std::max(0, ClientWidth() - r->Right), 0);
    return;
  }
  case EM_GETRECT:
    if (auto* r = reinterpret_cast<TRect*>(Message.LParam))
      *r = FHasEditRect ? FEditRect : ClientRect();
    return;
  case EM_SETSEL: {
    const int start = static_cast<int>(static_cast<intptr_t>(Message.WParam));
    const int end = static_cast<int>(Message.LParam);
    if (!p) return;
    const int len = static_cast<int>(p->text().size());
    if (start < 0) {
      p->deselect();
      return;
    }
    const int a = std::min(start, len), b = end < 0 ? len : std::min(end, len);
    p->setSelection(a, b - a);
    return;
  }
  case EM_GETSEL: {
    const int start = SelStart(), end = start + SelLength();
    Message.Result = MakeLParam(start, end);
    return;
  }
  case EM_SETREADONLY:
    SetReadOnly(Message.WParam != 0);
    Message.Result = 1;
    return;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN:
    // A press on the box gives it the focus, as the edit window does.
    if (!Focused() && CanFocus()) SetFocus();
    p = EditOf(this);
    if (p)
      if (auto* native = dynamic_cast<QMouseEvent*>(p->qtEvent())) {
        if (Message.Msg == WM_LBUTTONDBLCLK)
          p->nativeMouseDoubleClick(native);
        else
          p->nativeMousePress(native);
      }
    return;
  case WM_MBUTTONUP:
    // The primary selection, where the system has one: a paste like any other.
    if (p && QGuiApplication::clipboard()->supportsSelection()) {
      const QPoint at(LParamX(Message.LParam) + BorderWidth(), LParamY(Message.LParam) + BorderWidth());
      if (!p->rect().contains(at)) return;
      const TPasteSource source{QGuiApplication::clipboard()->text(QClipboard::Selection).toStdString(),
                                p->cursorPositionAt(at)};
      Perform(WM_PASTE, 0, reinterpret_cast<intptr_t>(&source));
    }
    return;
  case WM_LBUTTONUP:
  case WM_RBUTTONUP:
    if (p)
      if (auto* native = dynamic_cast<QMouseEvent*>(p->qtEvent())) p->nativeMouseRelease(native);
    return;
  case WM_MOUSEMOVE:
    if (p)
      if (auto* native = dynamic_cast<QMouseEvent*>(p->qtEvent())) p->nativeMouseMove(native);
    return;
  case WM_CONTEXTMENU:
    // The edit window's own menu of standard commands; from the keyboard, at the caret.
    if (p) {
      const QPoint at = Message.LParam == -1 ? p->mapToGlobal(p->inputMethodQuery(Qt::ImCursorRectangle).toRect().center())
                                             : QPoint(LParamX(Message.LParam), LParamY(Message.LParam));
      QContextMenuEvent request(QContextMenuEvent::Other, p->mapFromGlobal(at), at);
      QCoreApplication::sendEvent(p, &request);
      Message.Result = 1;
    }
    return;
  default:
    TWinControl::DefaultHandler(Message);
    return;
  }
}
