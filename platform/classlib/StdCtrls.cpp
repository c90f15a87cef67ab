// SPDX-License-Identifier: MIT
// TCustomEdit: an edit window over the toolkit's line edit. The control's
// messages come first; DefaultHandler is "the system's edit window" and does
// the editing through the peer, whose own DefaultHandler does the rest
// (caret keys, mouse selection, the standard context menu).
//
// The control keeps its text (StoredText) while it has a peer: its own
// changes are worked out here, shown by the peer and reported here, so a
// typed character never comes back through the toolkit; the toolkit's own
// editing reaches it once, through PeerTextChanged.

#include <quidlet/classlib/StdCtrls.h>

#include <algorithm>
#include <climits>

#include <quidlet/classlib/FormStream.h>
#include <quidlet/classlib/Forms.h>
#include <quidlet/classlib/Platform.h>
#include <quidlet/classlib/WidgetSet.h>

namespace quidlet {

namespace {
bool IsHighSurrogate(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLowSurrogate(char16_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

// The toolkit counts UTF-16 units, the text is UTF-8. Both below take
// well-formed UTF-8 only (IsWellFormedUtf8): the toolkit would replace
// anything else, and the control's text would no longer be its.
constexpr size_t NoOffset = String::npos;

size_t SequenceLength(unsigned char Lead) { return Lead < 0x80 ? 1 : Lead < 0xE0 ? 2 : Lead < 0xF0 ? 3 : 4; }

bool IsWellFormedUtf8(const String& S)
{
  const auto* P = reinterpret_cast<const unsigned char*>(S.data());
  const size_t N = S.size();
  for (size_t I = 0; I < N;) {
    const unsigned char C = P[I];
    if (C < 0x80) {
      ++I;
      continue;
    }
    // The second byte's range excludes overlong forms, surrogates and
    // anything past U+10FFFF.
    unsigned char Low = 0x80, High = 0xBF;
    size_t Length = 0;
    if (C >= 0xC2 && C <= 0xDF) Length = 2;
    else if (C == 0xE0) Length = 3, Low = 0xA0;
    else if (C == 0xED) Length = 3, High = 0x9F;
    else if (C >= 0xE1 && C <= 0xEF) Length = 3;
    else if (C == 0xF0) Length = 4, Low = 0x90;
    else if (C >= 0xF1 && C <= 0xF3) Length = 4;
    else if (C == 0xF4) Length = 4, High = 0x8F;
    else return false;
    if (N - I < Length || P[I + 1] < Low || P[I + 1] > High) return false;
    for (size_t K = 2; K < Length; ++K)
      if (P[I + K] < 0x80 || P[I + K] > 0xBF) return false;
    I += Length;
  }
  return true;
}

// Where the Unit-th UTF-16 unit starts; NoOffset inside a character or past the end.
size_t OffsetOfUnit(const String& S, int Unit)
{
  size_t I = 0;
  for (int U = 0; U < Unit; ++U) {
    if (I >= S.size()) return NoOffset;
    const size_t Length = SequenceLength(static_cast<unsigned char>(S[I]));
    if (Length == 4 && ++U == Unit) return NoOffset;
    I += Length;
  }
  return I;
}

// The longest start of S of at most Room UTF-16 units, never half a character.
size_t PrefixOfUnits(const String& S, int Room)
{
  size_t I = 0;
  for (int U = 0; I < S.size();) {
    const size_t Length = SequenceLength(static_cast<unsigned char>(S[I]));
    U += Length == 4 ? 2 : 1;
    if (U > Room) break;
    I += Length;
  }
  return I;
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

TPeerPtr TCustomEdit::CreatePeer(const TCreateParams& Params)
{
  FStyle = Params.Style;
  return WidgetSet().CreateEdit(this, Params);
}

void TCustomEdit::CreateWnd()
{
  TWinControl::CreateWnd();
  // Text set before the window existed that is not UTF-8 is held as the
  // line edit made it.
  if (TWSCustomEdit* p = WSEdit(); p && !IsWellFormedUtf8(StoredText())) SetStoredText(p->Text());
  if (FAutoSize && FBorderStyle == bsSingle) AdjustHeight();
}

void TCustomEdit::ReplayFields()
{
  TWinControl::ReplayFields();
  TWSCustomEdit* p = WSEdit();
  if (!p) return;
  p->SetReadOnly(FReadOnly);
  p->SetModified(FModified);
  if (!FShownText.empty()) p->SetShownText(FShownText);
  if (FSelLength > 0)
    p->SetSelection(FSelStart, FSelLength);
  else
    p->SetCursorPosition(FSelStart);
}

void TCustomEdit::SetShownText(const String& Value)
{
  if (FShownText == Value) return;
  FShownText = Value;
  if (TWSCustomEdit* p = WSEdit()) p->SetShownText(FShownText);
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

String TCustomEdit::GetText() const { return StoredText(); }

void TCustomEdit::SetTextValue(const String& Value)
{
  TWSCustomEdit* p = WSEdit();
  if (!p) {
    TWinControl::SetTextValue(Value);
    return;
  }
  // Reported here, as the edit window reports a text set on it (OnChange),
  // and only when the text the box holds changed; where the toolkit kept
  // something else, its text is the one.
  const bool Shown = p->SetText(Value) && IsWellFormedUtf8(Value);
  const String Held = Shown ? Value : p->Text();
  if (Held == StoredText()) return;
  SetStoredText(Held);
  TextEdited();
}

void TCustomEdit::DestroyWnd()
{
  if (TWSCustomEdit* p = WSEdit()) {
    FSelStart = SelStart();
    FSelLength = SelLength();
    FModified = p->Modified();
  }
  TWinControl::DestroyWnd();
}

void TCustomEdit::PeerTextChanged(const String& Text)
{
  SetStoredText(Text);
  TextEdited();
}

void TCustomEdit::TextEdited()
{
  FModified = true;
  // As when the edit window reports it: an error in OnChange is the
  // application's to show; the change itself has happened.
  try {
    Change();
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
}

void TCustomEdit::ReplaceSelection(const String& Text, int Room)
{
  TWSCustomEdit* p = WSEdit();
  const int Start = p->SelStart();
  const int Length = p->SelLength();
  const String& Old = StoredText();
  const size_t From = OffsetOfUnit(Old, Start);
  const size_t To = From == NoOffset ? NoOffset : OffsetOfUnit(Old, Start + Length);
  if (To != NoOffset && IsWellFormedUtf8(Text)) {
    const size_t Taken = PrefixOfUnits(Text, Room);
    String New = Old;
    New.replace(From, To - From, Text, 0, Taken);
    if (p->InsertText(Text.substr(0, Taken), Room)) {
      // The line edit reports a removed selection even when the same text
      // took its place.
      if (Length == 0 && Taken == 0) return;
      SetStoredText(New);
      TextEdited();
      return;
    }
  } else {
    p->InsertText(Text, Room);
  }
  // The toolkit kept something else: its text is the one.
  String Kept = p->Text();
  if (Length == 0 && Kept == StoredText()) return;
  SetStoredText(Kept);
  TextEdited();
}

void TCustomEdit::Change()
{
  if (OnChange) OnChange(this);
}

int TCustomEdit::SelStart() const
{
  if (TWSCustomEdit* p = WSEdit()) return p->SelStart();
  return FSelStart;
}

void TCustomEdit::SetSelStart(int Value)
{
  FSelStart = std::max(0, Value);
  FSelLength = 0;
  if (TWSCustomEdit* p = WSEdit()) p->SetCursorPosition(FSelStart);
}

int TCustomEdit::SelLength() const
{
  if (TWSCustomEdit* p = WSEdit()) return p->SelLength();
  return FSelLength;
}

void TCustomEdit::SetSelLength(int Value)
{
  FSelStart = SelStart();
  FSelLength = std::max(0, Value);
  if (TWSCustomEdit* p = WSEdit()) {
    if (FSelLength > 0)
      p->SetSelection(FSelStart, FSelLength);
    else
      p->SetCursorPosition(FSelStart);
  }
}

String TCustomEdit::SelText() const
{
  if (TWSCustomEdit* p = WSEdit()) return p->SelText();
  return {};
}

void TCustomEdit::SetSelText(const String& Value)
{
  if (WSEdit()) ReplaceSelection(Value, INT_MAX);
}

void TCustomEdit::SelectAll()
{
  if (TWSCustomEdit* p = WSEdit())
    p->SelectAll();
  else {
    FSelStart = 0;
    FSelLength = WidgetSet().TextLength(StoredText());
  }
}

void TCustomEdit::ClearSelection() { Perform(WM_CLEAR); }
void TCustomEdit::Clear() { SetText(""); }

bool TCustomEdit::Modified() const
{
  if (TWSCustomEdit* p = WSEdit()) return p->Modified();
  return FModified;
}

void TCustomEdit::SetModified(bool Value)
{
  FModified = Value;
  if (TWSCustomEdit* p = WSEdit()) p->SetModified(Value);
}

// Settings

void TCustomEdit::SetReadOnly(bool Value)
{
  FReadOnly = Value;
  if (TWSCustomEdit* p = WSEdit()) p->SetReadOnly(Value);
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
  TWSCustomEdit* p = WSEdit();
  if (!p || FMaxLength <= 0) return INT32_MAX;
  const int kept = p->GetTextLen() - p->SelLength();
  return std::max(0, FMaxLength - kept);
}

void TCustomEdit::InsertInput(const String& Text)
{
  TWSCustomEdit* p = WSEdit();
  if (!p || FReadOnly) return;
  ReplaceSelection(Text, RoomForInput());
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

void TCustomEdit::EditKeyDown(TMessage& Message)
{
  TWSCustomEdit* p = WSEdit();
  if (!p) return;
  const auto vk = static_cast<uint16_t>(Message.WParam);
  const TShiftState shift = p->ShiftState();
  switch (vk) {
  case VK_DELETE:
    if (shift.Contains(ssShift))
      Perform(WM_CUT);
    else if (!FReadOnly)
      p->DeleteForward();
    return;
  case VK_INSERT:
    if (shift.Contains(ssShift))
      Perform(WM_PASTE);
    else if (shift.Contains(ssCtrl))
      Perform(WM_COPY);
    return;
  default:
    // Keys that type characters are edited through WM_CHAR; the rest (caret
    // movement, selection) are the line edit's own.
    p->DefaultHandler(Message);
    return;
  }
}

void TCustomEdit::EditChar(TMessage& Message)
{
  TWSCustomEdit* p = WSEdit();
  if (!p) return;
  const auto ch = static_cast<char16_t>(Message.WParam);
  switch (ch) {
  case 1: p->SelectAll(); return;
  case 3: Perform(WM_COPY); return;
  case 8:
    if (!FReadOnly) p->Backspace();
    return;
  case 22: Perform(WM_PASTE); return;
  case 24: Perform(WM_CUT); return;
  case 26: Perform(WM_UNDO); return;
  default: break;
  }
  if (ch < 0x20 || FReadOnly) return;
  // A character beyond the 16-bit range arrives as two WM_CHARs.
  if (IsHighSurrogate(ch)) {
    FPendingHighSurrogate = ch;
    return;
  }
  String text;
  int length = 1;
  if (IsLowSurrogate(ch)) {
    if (!FPendingHighSurrogate) return;
    AppendUtf8(text, 0x10000 + ((uint32_t(FPendingHighSurrogate) - 0xD800) << 10) + (uint32_t(ch) - 0xDC00));
    length = 2;
  } else if (ch < 0x80) {
    text.assign(1, static_cast<char>(ch));
  } else {
    AppendUtf8(text, ch);
  }
  FPendingHighSurrogate = 0;
  const int room = RoomForInput();
  if (length > room) return;
  ReplaceSelection(text, room);
}

void TCustomEdit::DefaultHandler(TMessage& Message)
{
  TWSCustomEdit* p = WSEdit();
  switch (Message.Msg) {
  case WM_KEYDOWN: EditKeyDown(Message); return;
  case WM_CHAR: EditChar(Message); return;
  case WM_CUT:
    if (p && !FReadOnly && p->SelLength() > 0) p->CutToClipboard();
    return;
  case WM_COPY:
    if (p && p->SelLength() > 0) p->CopyToClipboard();
    return;
  case WM_PASTE: {
    if (!p || FReadOnly) return;
    const auto* source = reinterpret_cast<const TPasteSource*>(Message.LParam);
    if (source && source->Position >= 0) {
      p->Deselect();
      p->SetCursorPosition(std::min(source->Position, p->GetTextLen()));
    }
    if (source) {
      InsertInput(source->Text);
      return;
    }
    TWidgetSet& WS = WidgetSet();
    const String clip = WS.ClipboardText();
    if (WS.TextLength(clip) <= RoomForInput())
      p->PasteFromClipboard(); // the line edit's own: one undo step of its own
    else
      InsertInput(clip);
    return;
  }
  case WM_CLEAR:
    if (p && !FReadOnly && p->SelLength() > 0) p->DeleteForward();
    return;
  case WM_UNDO:
    if (p && !FReadOnly && p->CanUndo()) {
      p->Undo();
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
    if (p) p->SetTextMargins(std::max(0, r->Left), std::max(0, ClientWidth() - r->Right));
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
    const int len = p->GetTextLen();
    if (start < 0) {
      p->Deselect();
      return;
    }
    const int a = std::min(start, len), b = end < 0 ? len : std::min(end, len);
    p->SetSelection(a, b - a);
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
    // A press on the box gives it the focus, as the edit window does; then
    // the line edit places its caret or selects.
    if (!Focused() && CanFocus()) SetFocus();
    if (TWSCustomEdit* peer = WSEdit()) peer->DefaultHandler(Message);
    return;
  case WM_MBUTTONUP:
    // The primary selection, where the system has one: a paste like any other.
    if (p && WidgetSet().HasPrimarySelection()) {
      const int at = p->PositionAt({LParamX(Message.LParam), LParamY(Message.LParam)});
      if (at < 0) return;
      const TPasteSource source{WidgetSet().PrimarySelectionText(), at};
      Perform(WM_PASTE, 0, reinterpret_cast<intptr_t>(&source));
    }
    return;
  default:
    // Releases, moves and the standard context menu are the line edit's own.
    TWinControl::DefaultHandler(Message);
    return;
  }
}

} // namespace quidlet
