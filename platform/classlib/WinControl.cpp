// SPDX-License-Identifier: MIT
// TWinControl: the window (handle and peer, created on demand), its child
// controls, keyboard focus and tab order, and the key messages.

#include <algorithm>
#include <unordered_map>

#include <quidlet/classlib/Controls.h>
#include <quidlet/classlib/Forms.h>
#include <quidlet/classlib/ListUtils.h>
#include <quidlet/classlib/WidgetSet.h>
#include <quidlet/rtl/ScopeExit.h>

namespace quidlet {

// Handles: numbers that are never reused, so a stale one finds nothing.
namespace {
// A function-local static is built on first use, so handles can be allocated from any static
// initializer, whatever the order of the translation units.
std::unordered_map<uintptr_t, TWinControl*>& HandleTable()
{
  static std::unordered_map<uintptr_t, TWinControl*> table;
  return table;
}
uintptr_t NextHandle = 0x10000;

// The counter moves before it is used, so the first handle is 0x10004 and the next 0x10008. The
// table is filled in before the handle is returned, so it can be looked up at once.
HWND AllocateHandle(TWinControl* Control)
{
  NextHandle += 4;
  HandleTable()[NextHandle] = Control;
  return reinterpret_cast<HWND>(NextHandle);
}

void ReleaseHandle(HWND Handle) { HandleTable().erase(reinterpret_cast<uintptr_t>(Handle)); }
} // namespace

TWinControl* FindControl(HWND Handle)
{
  auto& table = HandleTable();
  auto it = table.find(reinterpret_cast<uintptr_t>(Handle));
  return it == table.end() ? nullptr : it->second;
}

// Runs the control's handler before returning. A handle that finds no control gives 0, which a
// caller cannot tell from a handler that answered 0.
intptr_t SendWindowMessage(HWND Handle, uint32_t Msg, uintptr_t WParam, intptr_t LParam)
{
  TWinControl* control = FindControl(Handle);
  return control ? control->Perform(Msg, WParam, LParam) : 0;
}

// The handle is checked here only for the return value. ApplicationPeer::customEvent looks it up
// again on delivery, so a control that lost its window in between never gets the message.
bool PostWindowMessage(HWND Handle, uint32_t Msg, uintptr_t WParam, intptr_t LParam)
{
  if (!FindControl(Handle)) return false;
  return WidgetSet().PostMessage(Handle, Msg, WParam, LParam);
}

HWND FocusedWindow()
{
  TWinControl* win = WidgetSet().FocusedControl();
  // HandleAllocated is asked first because Handle() would create a missing window, and a query
  // must not do that.
  return win && win->HandleAllocated() ? win->Handle() : nullptr;
}

// Climbs to the topmost control, not the nearest windowed parent. A control without a parent is
// its own top, and the result is null when the top has no window of its own kind.
TWinControl* GetParentWindow(TControl* Control)
{
  if (!Control) return nullptr;
  TControl* c = Control;
  while (c->Parent()) c = c->Parent();
  return c->AsWinControl();
}

// Only the topmost control carries a ParentWindow, so a deeply nested control counts as hosted
// through its root.
bool IsHosted(TControl* Control)
{
  TWinControl* top = GetParentWindow(Control);
  return top && top->ParentWindow() != nullptr;
}

QUIDLET_PUBLISHED(TWinControl, B)
{
  B.Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1).Unpublished();
  B.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false).Unpublished();
  B.Event("OnEnter", &TWinControl::OnEnter).Unpublished();
  B.Event("OnExit", &TWinControl::OnExit).Unpublished();
  B.Event("OnKeyDown", &TWinControl::OnKeyDown).Unpublished();
  B.Event("OnKeyPress", &TWinControl::OnKeyPress).Unpublished();
  B.Event("OnKeyUp", &TWinControl::OnKeyUp).Unpublished();
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
  Destroying();
  // Child controls go with their parent, whoever owns them.
  while (!FControls.empty()) delete FControls.back();
  // Runs after the children are gone, so only this control's own window is left to take down. The
  // loop above ends only because each deleted child leaves FControls.
  DestroyHandle();
}

// Window

HWND TWinControl::Handle()
{
  // Reading the handle creates the window, and those of the parents with it. Test HandleAllocated
  // first where that side effect is unwanted.
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded()
{
  if (!FHandle) CreateHandle();
}

void TWinControl::CreateHandle()
{
  if (FHandle) return;
  if (Parent()) Parent()->HandleNeeded(); // may have created ours with its children
  // The parent's CreateHandle ends in UpdateChildPeers, which may already have come back here
  // through UpdatePeer. Without this second test the control would get a second peer and handle.
  if (FHandle) return;
  {
    FControlState += csCreating;
    // The state is cleared on every way out, also when CreateWnd throws.
    const TScopeExit Created([&] { FControlState -= csCreating; });
    CreateWnd();
  }
  // Must follow CreateWnd: a child's UpdatePeer does nothing until its parent has a handle.
  UpdateChildPeers();
}

void TWinControl::CreateParams(TCreateParams& Params)
{
  // Everything the caller had put into the record is dropped here, so adjustments belong after
  // this call.
  Params = TCreateParams{};
  Params.Caption = Text();
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (Visible()) Params.Style |= WS_VISIBLE;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  Params.X = Left();
  Params.Y = Top();
  Params.Width = Width();
  Params.Height = Height();
  // Reads FHandle directly, which creates nothing; CreateHandle has made the parent's window by
  // now.
  if (Parent())
    Params.WndParent = Parent()->FHandle;
  else
    Params.WndParent = FParentWindow;
}

void TWinControl::CreateWnd()
{
  TCreateParams Params;
  CreateParams(Params);
  CreateWindowHandle(Params);
}

// The order matters: the peer is stored first, then the handle makes the control findable, then
// the fields are replayed into the peer, and WM_SIZE comes last so that its handlers meet a
// complete window.
void TWinControl::CreateWindowHandle(const TCreateParams& Params)
{
  TPeerPtr peer = CreatePeer(Params);
  if (!peer) peer = WidgetSet().CreateWinControl(this, Params);
  FPeer = std::move(peer);
  if (TWSWinControl* win = FPeer->AsWinControl(); win && IsHosted(this)) win->PrepareHosted();
  FHandle = AllocateHandle(this);
  ReplayFields();
  // A new window learns its size, as every window does.
  Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
}

TPeerPtr TWinControl::CreatePeer(const TCreateParams& Params)
{
  return WidgetSet().CreateWinControl(this, Params);
}

void TWinControl::DestroyWnd()
{
  // The handle leaves the table before the peer goes, so a message sent to it during the teardown
  // finds no control.
  if (FHandle) ReleaseHandle(FHandle);
  FHandle = nullptr;
  // The call must stay qualified: this class's own DestroyPeer leads to DestroyHandle and back
  // here, without end.
  TControl::DestroyPeer();
}

void TWinControl::DestroyHandle()
{
  // The peer is tested too, because a creation that failed after storing FPeer leaves a peer
  // without a handle.
  if (!FHandle && !Peer()) return;
  FControlState += csDestroyingHandle;
  // Only the children's peers go, before the window that holds them. The controls stay in
  // FControls, so a later CreateHandle can build their peers again.
  for (TControl* child : FControls) child->DestroyPeer();
  DestroyWnd();
  FControlState -= csDestroyingHandle;
}

void TWinControl::DestroyPeer() { DestroyHandle(); }

// The new window has a new handle number, so a handle kept from before finds nothing. Without a
// window there is nothing to renew, and none is created.
void TWinControl::RecreateWnd()
{
  if (!FHandle) return;
  DestroyHandle();
  CreateHandle();
}

void TWinControl::SetParentWindow(HWND Value)
{
  if (FParentWindow == Value) return;
  if (Value && Parent()) throw EInvalidOperation("A control with a parent cannot be placed in a window");
  // The old window goes while FParentWindow still names its old place. UpdatePeer then builds a
  // new one only if the control is visible and Value is not null.
  DestroyHandle();
  FParentWindow = Value;
  UpdatePeer();
}

void TWinControl::UpdatePeer()
{
  if (FHandle || !Visible()) return;
  // A child waits for its parent's window, and a control without a parent needs a ParentWindow to
  // live in. CreateHandle itself makes no such test.
  if (Parent() ? !Parent()->HandleAllocated() : !FParentWindow) return;
  if (ComponentState().Contains(csDestroying)) return;
  CreateHandle();
}

void TWinControl::UpdateChildPeers()
{
  // Copy: creating a child may run code that changes the list.
  std::vector<TControl*> children = FControls;
  // The search compares pointers without following them, so a child deleted meanwhile is skipped.
  // A child added meanwhile is not in the copy, but InsertControl updates its peer itself.
  for (TControl* child : children)
    if (std::find(FControls.begin(), FControls.end(), child) != FControls.end()) child->UpdatePeer();
}

void TWinControl::ReplayFields() { TControl::ReplayFields(); }

TRect TWinControl::ClientRect() const
{
  const int b = BorderWidth();
  // The border counts on both sides: width 100 with border 2 leaves 96, and width 3 with border 2
  // gives 0 instead of -1.
  return {0, 0, std::max(0, Width() - 2 * b), std::max(0, Height() - 2 * b)};
}

// Without a peer the origin is added up along the parents. A top control at (100, 50) with border
// 2 gives (102, 52); a child at (10, 5) in it with border 1 gives (113, 58).
TPoint TWinControl::ClientOrigin() const
{
  if (TWSControl* peer = Peer()) return peer->ClientOrigin();
  const int b = BorderWidth();
  if (!Parent()) return {Left() + b, Top() + b};
  TPoint p = Parent()->ClientOrigin();
  return {p.X + Left() + b, p.Y + Top() + b};
}

// Children

TControl* TWinControl::Controls(int Index) const
{
  if (Index < 0 || Index >= ControlCount()) throw EInvalidOperation("Control index out of bounds");
  return FControls[static_cast<size_t>(Index)];
}

// A control contains itself, and null is contained nowhere.
bool TWinControl::ContainsControl(const TControl* AControl) const
{
  for (const TControl* c = AControl; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

void TWinControl::InsertControl(TControl* AControl)
{
  AControl->FParent = this;
  FControls.push_back(AControl);
  if (TWinControl* win = AControl->AsWinControl()) {
    FTabList.push_back(win);
    // A tab order set before there was a parent is applied now. FParent is already set, so
    // SetTabOrder moves the control within the list instead of storing the value again.
    if (win->FTabOrderPending >= 0) {
      int pending = win->FTabOrderPending;
      win->FTabOrderPending = -1;
      win->SetTabOrder(pending);
    }
  }
  AControl->ParentFontChanged();
  AControl->ParentColorChanged();
  AControl->ParentCtl3DChanged();
  if (AControl->FParentShowHint) AControl->FShowHint = ShowHint();
  // Last, so that the peer is created with the inherited font, colour and hint settings in place.
  if (FHandle) AControl->UpdatePeer();
}

void TWinControl::RemoveControl(TControl* AControl)
{
  // A window the focus was in forgets it.
  if (auto* form = dynamic_cast<TForm*>(GetParentWindow(this))) {
    if (form->FActiveControl && AControl == form->FActiveControl) form->FActiveControl = nullptr;
    if (form->FFocusedControl && AControl == form->FFocusedControl) form->FFocusedControl = nullptr;
    // The focus may also be in something nested inside the removed control, so its whole subtree
    // is checked.
    if (TWinControl* win = AControl->AsWinControl()) {
      if (form->FActiveControl && win->ContainsControl(form->FActiveControl)) form->FActiveControl = nullptr;
      if (form->FFocusedControl && win->ContainsControl(form->FFocusedControl)) form->FFocusedControl = nullptr;
    }
  }
  // The peer goes while FParent and the lists are still intact.
  AControl->DestroyPeer();
  EraseFromBack(FControls, AControl);
  EraseFromBack(FTabList, AControl);
  AControl->FParent = nullptr;
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
  for (TControl* c : FControls)
    if (c->Owner() == Root) Proc(c);
}

// Focus and tab order

bool TWinControl::CanFocus() const
{
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus()
{
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  HandleNeeded();
  TWinControl* top = GetParentWindow(this);
  // The form learns its active control before the activation below, so handlers that run then
  // already see the new one.
  if (auto* form = dynamic_cast<TForm*>(top); form && form != this) form->FActiveControl = this;
  if (TWSWinControl* peer = WSWinControl()) peer->ActivateWindow();
  // Activating the window may have run handlers: ask again.
  if (TWSWinControl* peer = WSWinControl()) peer->SetFocus();
}

bool TWinControl::Focused() const
{
  TWSWinControl* peer = WSWinControl();
  return peer && peer->Focused();
}

// The order is the place in the parent's list, not a stored number, so moving one control can
// change that of its siblings.
int TWinControl::TabOrder() const
{
  if (!Parent()) return FTabOrderPending;
  const auto& list = Parent()->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value)
{
  if (!Parent()) {
    FTabOrderPending = Value;
    return;
  }
  auto& list = Parent()->FTabList;
  // Taken out before the place is counted: in A, B, C, setting C to 0 leaves A, B and gives C, A,
  // B. A negative value or one past the end puts the control last.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  const int n = static_cast<int>(list.size());
  const int at = (Value < 0 || Value > n) ? n : Value;
  list.insert(list.begin() + at, this);
}

void TWinControl::SetTabStop(bool Value) { FTabStop = Value; }

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const
{
  // Controls() is z-order; the tab list holds the windowed children in tab
  // order (a child's TabOrder is its place in it).
  for (TWinControl* c : FTabList) {
    // Each control comes before its own children: with A and B in the list and A1 inside A, the
    // result is A, A1, B.
    List.push_back(c);
    c->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const
{
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const int n = static_cast<int>(list.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (list[static_cast<size_t>(i)] == CurControl) start = i;
  // An unknown or null CurControl starts just outside the end, so that the first step lands on the
  // first control going forward and on the last going backward.
  if (start < 0) start = GoForward ? n - 1 : 0;
  int i = start;
  for (int step = 0; step < n; ++step) {
    // Wraps around: with 3 controls, forward from 2 gives 0 and backward from 0 gives 2, since (0
    // + 3 - 1) % 3 is 2.
    i = GoForward ? (i + 1) % n : (i + n - 1) % n;
    TWinControl* c = list[static_cast<size_t>(i)];
    // Back at the start after a full round, so no other control fits. With a single control this
    // happens at step 0, and that control may then be returned itself.
    if (c == CurControl && step > 0) break;
    if ((!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this) && c->CanFocus())
      return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop)
{
  TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, false);
  if (next) next->SetFocus();
}

// Keys and focus messages

static TShiftState CurrentShift(const TControl* Control)
{
  // The peer's own shift state comes first; a control without a peer falls back to the widget
  // set's keyboard state.
  if (TWSControl* peer = Control->Peer()) return peer->ShiftState();
  return WidgetSet().KeyboardShiftState();
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift)
{
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift)
{
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(Char& Key)
{
  if (OnKeyPress) OnKeyPress(this, Key);
}

// The handler gets the key by reference. A changed key is written back, so default handling sees
// the new one, and a key set to 0 counts as consumed.
bool TWinControl::DoKeyDown(TMessage& Message)
{
  Word key = static_cast<Word>(Message.WParam);
  KeyDown(key, CurrentShift(this));
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message)
{
  Word key = static_cast<Word>(Message.WParam);
  KeyUp(key, CurrentShift(this));
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message)
{
  Char key = static_cast<Char>(Message.WParam);
  KeyPress(key);
  Message.WParam = key;
  return key == 0;
}

void TWinControl::DoEnter()
{
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit()
{
  if (OnExit) OnExit(this);
}

void TWinControl::WMSize(TMessage& Message)
{
  Resize();
  DefaultHandler(Message);
}

void TWinControl::WMKeyDown(TMessage& Message)
{
  if (DoKeyDown(Message)) return;
  // The Menu key and Shift+F10 ask for the context menu, after OnKeyDown
  // had its chance to take them.
  const auto key = static_cast<Word>(Message.WParam);
  // The intersection drops every other flag before the exact comparison below: Shift+F10 opens the
  // menu, while Ctrl+Shift+F10 goes on to the default handling.
  const TShiftState shift = CurrentShift(this) * TShiftState{ssShift, ssCtrl, ssAlt};
  if ((key == VK_APPS && shift.Empty()) || (key == VK_F10 && shift == TShiftState{ssShift})) {
    // The LParam of -1 marks a request from the keyboard, which has no mouse position.
    Perform(WM_CONTEXTMENU, 0, -1);
    return;
  }
  DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TMessage& Message)
{
  if (!DoKeyUp(Message)) DefaultHandler(Message);
}

void TWinControl::WMChar(TMessage& Message)
{
  if (!DoKeyPress(Message)) DefaultHandler(Message);
}

void TWinControl::WMSetFocus(TMessage& Message)
{
  if (auto* form = dynamic_cast<TForm*>(GetParentWindow(this)))
    form->SetFocusedControl(this);
  else if (IsHosted(this) && Message.LParam != FocusByActivation)
    Perform(CM_ENTER); // no form tracks the focus in a host program
  DefaultHandler(Message);
}

void TWinControl::WMKillFocus(TMessage& Message)
{
  // The counterpart of WMSetFocus: focus lost through an activation change is no exit.
  if (IsHosted(this) && Message.LParam != FocusByActivation) Perform(CM_EXIT);
  DefaultHandler(Message);
}

void TWinControl::CMEnter(TMessage& Message)
{
  DoEnter();
  DefaultHandler(Message);
}

void TWinControl::CMExit(TMessage& Message)
{
  DoExit();
  DefaultHandler(Message);
}

void TWinControl::CMWantSpecialKey(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::CMEnabledChanged(TMessage& Message)
{
  // The focus moves on before the base class handles the change. This control is already disabled,
  // so CanFocus keeps SelectNext from choosing it again.
  if (!Enabled() && Focused()) {
    if (auto* top = GetParentWindow(this); top && top != this) top->SelectNext(this, true, true);
  }
  TControl::CMEnabledChanged(Message);
}

// A message with a case here does not fall through to TControl::Dispatch; its handler must call
// DefaultHandler itself, or the message ends there.
void TWinControl::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_SIZE: WMSize(Message); break;
  case WM_KEYDOWN: WMKeyDown(Message); break;
  case WM_KEYUP: WMKeyUp(Message); break;
  case WM_CHAR: WMChar(Message); break;
  case WM_SETFOCUS: WMSetFocus(Message); break;
  case WM_KILLFOCUS: WMKillFocus(Message); break;
  case CM_ENTER: CMEnter(Message); break;
  case CM_EXIT: CMExit(Message); break;
  case CM_WANTSPECIALKEY: CMWantSpecialKey(Message); break;
  default: TControl::Dispatch(Message); break;
  }
}

} // namespace quidlet
