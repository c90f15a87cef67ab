// SPDX-License-Identifier: MIT
// TControl: the fields every control has, stored first and forwarded to the
// peer when there is one, and the message dispatch of mouse and state messages.

#include <quidlet/classlib/Controls.h>

#include <algorithm>

#include <quidlet/classlib/Forms.h>
#include <quidlet/classlib/Menus.h>
#include <quidlet/classlib/WidgetSet.h>
#include <quidlet/rtl/ScopeExit.h>

namespace quidlet {

// Carries changes between a control's fields, its event handlers and its toolkit peer. A typical
// setter stores the value, tells the peer and performs a CM_ message, which runs through WndProc
// and Dispatch to a handler and usually ends in the peer's DefaultHandler. Colour, font and Ctl3D
// changes also travel down to children that follow their parent. A peer is made only once the
// control is visible in a parent that has a handle; UpdatePeer then replays stored fields such as
// bounds and text into it.
bool NewStyleControls = true;

const TIdentMap& CursorIdentMap()
{
  // Built on the first call, so it can be used whatever the order in which static objects are
  // initialised.
  static const TIdentMap Map{
      {crDefault, "crDefault"},     {crNone, "crNone"},         {crArrow, "crArrow"},
      {crCross, "crCross"},         {crIBeam, "crIBeam"},       {crSizeNESW, "crSizeNESW"},
      {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"}, {crSizeWE, "crSizeWE"},
      {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
      {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},     {crVSplit, "crVSplit"},
      {crMultiDrag, "crMultiDrag"}, {crNo, "crNo"},             {crAppStart, "crAppStart"},
      {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"},
  };
  return Map;
}

QUIDLET_PUBLISHED(TControl, B)
{
  B.Integer("Left", &TControl::Left, &TControl::SetLeft);
  B.Integer("Top", &TControl::Top, &TControl::SetTop);
  B.Integer("Width", &TControl::Width, &TControl::SetWidth);
  B.Integer("Height", &TControl::Height, &TControl::SetHeight);
  B.IdentInteger("Cursor", &TControl::Cursor, &TControl::SetCursor, &CursorIdentMap).Default(crDefault);
  B.String("Hint", &TControl::Hint, &TControl::SetHint);
  B.Integer("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0);
  // Declared here, published by the classes that show them.
  B.String("Caption", &TControl::Caption, &TControl::SetCaption).Unpublished();
  // Colour, Ctl3D, font and ShowHint count as stored only while the control does not follow its
  // parent; an inherited value would otherwise be written out as if it were the control's own.
  B.Color("Color", &TControl::Color, &TControl::SetColor)
      .Stored([](const TControl* C) { return !C->ParentColor(); })
      .Unpublished();
  B.Boolean("Ctl3D", &TControl::Ctl3D, &TControl::SetCtl3D)
      .Stored([](const TControl* C) { return !C->ParentCtl3D(); })
      .Unpublished();
  B.IdentInteger("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, &CursorIdentMap)
      .Default(crDrag)
      .Unpublished();
  B.Enum("DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual).Unpublished();
  B.Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true).Unpublished();
  B.Class("Font", &TControl::Font, &TControl::SetFont)
      .Stored([](const TControl* C) { return !C->ParentFont(); })
      .Unpublished();
  B.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true).Unpublished();
  B.Boolean("ParentCtl3D", &TControl::ParentCtl3D, &TControl::SetParentCtl3D).Default(true).Unpublished();
  B.Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true).Unpublished();
  B.Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint)
      .Default(true)
      .Unpublished();
  B.Class("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu).Unpublished();
  B.Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
      .Stored([](const TControl* C) { return !C->ParentShowHint(); })
      .Unpublished();
  B.Boolean("Visible", &TControl::Visible, &TControl::SetVisible).Default(true).Unpublished();
  B.Event("OnClick", &TControl::OnClick).Unpublished();
  B.Event("OnDblClick", &TControl::OnDblClick).Unpublished();
  B.Event("OnDragDrop", &TControl::OnDragDrop).Unpublished();
  B.Event("OnDragOver", &TControl::OnDragOver).Unpublished();
  B.Event("OnEndDrag", &TControl::OnEndDrag).Unpublished();
  B.Event("OnMouseDown", &TControl::OnMouseDown).Unpublished();
  B.Event("OnMouseMove", &TControl::OnMouseMove).Unpublished();
  B.Event("OnMouseUp", &TControl::OnMouseUp).Unpublished();
  B.Event("OnStartDrag", &TControl::OnStartDrag).Unpublished();
  B.Event("OnResize", &TControl::OnResize).Unpublished();
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>())
{
  // Catches changes made directly on the font object as well as those through SetFont.
  FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl()
{
  // Marks the control before it leaves its parent, so that UpdatePeer refuses to make a new peer
  // on the way down.
  Destroying();
  if (FParent) FParent->RemoveControl(this);
  DestroyPeer();
  // The callback holds this, so it is cut before the derived part of the object is gone.
  FFont->OnChange = nullptr;
}

// Geometry

void TControl::SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
void TControl::SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
void TControl::SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
void TControl::SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
  const bool sized = AWidth != FWidth || AHeight != FHeight;
  if (!sized && ALeft == FLeft && ATop == FTop) return;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // Runs after the four fields are set, as the call passes no values of its own.
  if (FPeer) FPeer->ApplyBounds();
  if (!sized) return;
  // A control without a window gets Resize directly. A windowed one is told by WM_SIZE, and only
  // if its handle exists; before that a size change raises neither.
  TWinControl* win = AsWinControl();
  if (win && win->HandleAllocated())
    Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
  else if (!win)
    Resize();
}

int TControl::ClientWidth() const { return ClientRect().Right; }
int TControl::ClientHeight() const { return ClientRect().Bottom; }
void TControl::SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
void TControl::SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }

void TControl::SetClientSize(int AWidth, int AHeight)
{
  // Keeps the difference between outer and client size. With a width of 200 and a client width of
  // 184, asking for 300 gives 200 - 184 + 300 = 316.
  SetBounds(FLeft, FTop, FWidth - ClientWidth() + AWidth, FHeight - ClientHeight() + AHeight);
}

TRect TControl::ClientRect() const { return {0, 0, FWidth, FHeight}; }

TPoint TControl::ClientOrigin() const
{
  // Adds up positions along the parents until one has none: a button at 10, 5 on a panel at 100,
  // 50, whose parent sits at 0, 0, gets 110, 55 from this version.
  if (!FParent) return {FLeft, FTop};
  TPoint p = FParent->ClientOrigin();
  return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(const TPoint& Point) const
{
  TPoint o = ClientOrigin();
  return {Point.X + o.X, Point.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& Point) const
{
  TPoint o = ClientOrigin();
  return {Point.X - o.X, Point.Y - o.Y};
}

// Parent and looks

void TControl::SetParent(TWinControl* AParent)
{
  if (FParent == AParent) return;
  // Tested before the control leaves its old parent, so a refused call changes nothing.
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value)
{
  // A component that is not a windowed control, or nullptr, is ignored and the present parent
  // stays.
  if (auto* win = dynamic_cast<TWinControl*>(Value)) SetParent(win);
}

void TControl::SetVisible(bool Value)
{
  if (FVisible == Value) return;
  FVisible = Value;
  // UpdatePeer makes no peer for a hidden control, so the first time it is shown may be the moment
  // its peer is created.
  if (FPeer)
    FPeer->ApplyVisible();
  else if (Value)
    UpdatePeer();
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
}

void TControl::Show() { SetVisible(true); }
void TControl::Hide() { SetVisible(false); }

bool TControl::Showing() const
{
  // Asks for the whole chain: a visible control on a hidden panel is not showing. Whether a peer
  // exists does not matter.
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

void TControl::SetEnabled(bool Value)
{
  if (FEnabled == Value) return;
  FEnabled = Value;
  if (FPeer) FPeer->ApplyEnabled();
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor Value)
{
  // Setting the colour it already has still counts while the control follows its parent, because
  // it ends the following.
  if (FColor == Value && !FParentColor) return;
  FColor = Value;
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value)
{
  if (FParentColor == Value) return;
  FParentColor = Value;
  if (Value && FParent) ParentColorChanged();
}

void TControl::ParentColorChanged()
{
  if (!FParentColor || !FParent) return;
  FColor = FParent->Color();
  Perform(CM_COLORCHANGED);
  // Set again because a handler of the message may call SetColor, which clears the flag and would
  // cut the control off from its parent's later changes.
  FParentColor = true;
}

void TControl::SetFont(const TFont* Value) { FFont->Assign(Value); }

void TControl::SetParentFont(bool Value)
{
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (Value && FParent) ParentFontChanged();
}

void TControl::ParentFontChanged()
{
  if (!FParentFont || !FParent) return;
  // Tells FontChanged that this change comes from the parent. The scope guard clears the mark even
  // if Assign throws; left set, it would keep later changes of the control's own font from ending
  // the following.
  FUpdatingFont = true;
  const TScopeExit Updated([&] { FUpdatingFont = false; });
  FFont->Assign(FParent->Font());
}

void TControl::FontChanged()
{
  // A font change from anywhere but the parent makes the control stop following it.
  if (!FUpdatingFont) FParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetCtl3D(bool Value)
{
  // Cleared before the comparison, so that setting the value it already has still detaches the
  // control from its parent.
  FParentCtl3D = false;
  if (FCtl3D == Value) return;
  FCtl3D = Value;
  Perform(CM_CTL3DCHANGED);
}

void TControl::SetParentCtl3D(bool Value)
{
  if (FParentCtl3D == Value) return;
  FParentCtl3D = Value;
  if (Value && FParent) ParentCtl3DChanged();
}

void TControl::ParentCtl3DChanged()
{
  // An equal value ends the cascade here, so the control's own children are not visited either.
  if (!FParentCtl3D || !FParent || FCtl3D == FParent->Ctl3D()) return;
  FCtl3D = FParent->Ctl3D();
  Perform(CM_CTL3DCHANGED);
}

void TControl::SetCursor(TCursor Value)
{
  if (FCursor == Value) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED);
}

void TControl::SetHint(const String& Value)
{
  FHint = Value;
  if (FPeer) FPeer->ApplyHint();
  // The hint can serve as the accessible text when nothing better is set, so a new hint may change
  // that as well.
  AccessibleTextChanged();
}

void TControl::SetAccessibleDescription(const String& Value)
{
  if (Value == FAccessibleDescription) return;
  FAccessibleDescription = Value;
  if (FPeer) FPeer->ApplyAccessibleDescription();
}

void TControl::SetAccessibleExpansion(TAccessibleExpansion Value)
{
  if (Value == FAccessibleExpansion) return;
  FAccessibleExpansion = Value;
  if (FPeer) FPeer->ApplyAccessibleState();
}

void TControl::AccessibleTextChanged()
{
  if (FPeer) FPeer->ApplyAccessibleName();
}

void TWinControl::SetAccessibleLabel(TControl* Value)
{
  FAccessibleLabel = Value;
  AccessibleTextChanged();
}

String TWinControl::AccessibleText() const
{
  // The control's own name comes first, then the text of the label tied to it, then the hint.
  if (!AccessibleName().empty()) return AccessibleName();
  if (FAccessibleLabel) return FAccessibleLabel->AccessibleText();
  return Hint();
}

void TControl::SetAccessibleName(const String& Value)
{
  FAccessibleName = Value;
  if (FPeer) FPeer->ApplyAccessibleName();
}

void TControl::SetShowHint(bool Value)
{
  FParentShowHint = false;
  FShowHint = Value;
  if (FPeer) FPeer->ApplyHint();
}

void TControl::SetParentShowHint(bool Value)
{
  FParentShowHint = Value;
  // Without a parent the control keeps its current ShowHint and picks the parent's up later.
  if (Value && FParent) FShowHint = FParent->ShowHint();
  if (FPeer) FPeer->ApplyHint();
}

void TControl::SetPopupMenu(TPopupMenu* Value)
{
  // The old menu's link stays: it may still name this control as its
  // PopupComponent, and the library's links are shared by both sides.
  FPopupMenu = Value;
  // Makes the menu announce its destruction, upon which Notification clears the pointer.
  if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::SetControlStateItem(TControlStateItem Item, bool On)
{
  if (On)
    FControlState += Item;
  else
    FControlState -= Item;
}

// Text and name

String TControl::GetText() const { return FText; }

// Stores and forwards the text without a CM_TEXTCHANGED message; SetText adds the comparison and
// the message.
void TControl::SetTextValue(const String& Value)
{
  FText = Value;
  if (FPeer) FPeer->ApplyText();
}

void TControl::SetText(const String& Value)
{
  if (GetText() == Value) return;
  SetTextValue(Value);
  Perform(CM_TEXTCHANGED);
}

void TControl::SetName(const String& NewName)
{
  const auto* ownerControl = dynamic_cast<const TControl*>(Owner());
  // Decided before the rename, while the old name can still be compared. A control named Label1
  // with the text Label1 becomes Title in both when renamed, but one that reads Hello keeps its
  // text. During loading the text is left alone, as the description may set it.
  const bool changeText = FControlStyle.Contains(csSetCaption) &&
                          !ComponentState().Contains(csLoading) && Name() == GetText() &&
                          !(ownerControl && ownerControl->ComponentState().Contains(csLoading));
  TComponent::SetName(NewName);
  if (changeText) SetText(NewName);
}

// Painting and z-order

void TControl::Invalidate()
{
  if (FPeer) FPeer->Invalidate();
}

void TControl::Repaint()
{
  if (FPeer) FPeer->Repaint();
}

void TControl::Update()
{
  if (FPeer) FPeer->Repaint();
}

void TControl::BringToFront()
{
  if (FParent) {
    auto& list = FParent->FControls;
    // The end of the list is the front, so the control is taken out and appended. This happens
    // without a peer too, so the order is already right when peers are made later.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
  }
  if (FPeer) FPeer->BringToFront();
}

void TControl::Click()
{
  if (OnClick) OnClick(this);
}

void TControl::DblClick()
{
  if (OnDblClick) OnDblClick(this);
}

void TControl::Resize()
{
  if (OnResize) OnResize(this);
}

// Messages

intptr_t TControl::Perform(uint32_t Msg, uintptr_t WParam, intptr_t LParam)
{
  // Handled before Perform returns. The result stays 0 unless a handler sets it.
  TMessage Message{Msg, WParam, LParam, 0};
  WndProc(Message);
  return Message.Result;
}

void TControl::WndProc(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    // Updated before Dispatch, so handlers already see the new button state; a double click counts
    // as a press.
    FControlState += csLButtonDown;
    break;
  case WM_LBUTTONUP:
    FControlState -= csLButtonDown;
    break;
  default:
    break;
  }
  Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_LBUTTONDOWN: WMLButtonDown(Message); break;
  case WM_LBUTTONUP: WMLButtonUp(Message); break;
  case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); break;
  case WM_RBUTTONDOWN: WMRButtonDown(Message); break;
  case WM_RBUTTONUP: WMRButtonUp(Message); break;
  case WM_MBUTTONDOWN: WMMButtonDown(Message); break;
  case WM_MBUTTONUP: WMMButtonUp(Message); break;
  case WM_MOUSEMOVE: WMMouseMove(Message); break;
  case CM_MOUSEENTER: CMMouseEnter(Message); break;
  case CM_MOUSELEAVE: CMMouseLeave(Message); break;
  case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
  case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
  case CM_COLORCHANGED: CMColorChanged(Message); break;
  case CM_FONTCHANGED: CMFontChanged(Message); break;
  case CM_TEXTCHANGED: CMTextChanged(Message); break;
  case CM_CURSORCHANGED: CMCursorChanged(Message); break;
  case CM_CTL3DCHANGED: CMCtl3DChanged(Message); break;
  case WM_CONTEXTMENU: WMContextMenu(Message); break;
  // A message without a handler above goes straight to the peer.
  default: DefaultHandler(Message); break;
  }
}

// The end of every chain: what the toolkit does with the message.
void TControl::DefaultHandler(TMessage& Message)
{
  if (FPeer) FPeer->DefaultHandler(Message);
}

// Translates the key bits of a mouse message: MK_SHIFT with MK_LBUTTON gives ssShift and ssLeft.
// Bits other than these five are dropped.
static TShiftState ShiftOfKeys(uintptr_t Keys)
{
  TShiftState s;
  if (Keys & MK_SHIFT) s += ssShift;
  if (Keys & MK_CONTROL) s += ssCtrl;
  if (Keys & MK_LBUTTON) s += ssLeft;
  if (Keys & MK_RBUTTON) s += ssRight;
  if (Keys & MK_MBUTTON) s += ssMiddle;
  return s;
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::WMLButtonDown(TMessage& Message)
{
  // The window's own handling first (an edit takes the focus here).
  DefaultHandler(Message);
  // Remembers that the press began on this control; WMLButtonUp needs it to tell a click from a
  // release after a press elsewhere.
  if (FControlStyle.Contains(csClickEvents)) FControlState += csClicked;
  MouseDown(mbLeft, ShiftOfKeys(Message.WParam), LParamX(Message.LParam), LParamY(Message.LParam));
}

void TControl::WMLButtonDblClk(TMessage& Message)
{
  DefaultHandler(Message);
  // The second press raises DblClick and a MouseDown marked ssDouble, but does not set csClicked,
  // so WMLButtonUp raises no further Click for its release.
  if (FControlStyle.Contains(csDoubleClicks)) DblClick();
  MouseDown(mbLeft, ShiftOfKeys(Message.WParam) + ssDouble, LParamX(Message.LParam),
            LParamY(Message.LParam));
}

void TControl::WMLButtonUp(TMessage& Message)
{
  DefaultHandler(Message);
  const int x = LParamX(Message.LParam), y = LParamY(Message.LParam);
  if (FControlState.Contains(csClicked)) {
    // Cleared before Click, since a handler may run its own message loop and a release arriving
    // there must not click again.
    FControlState -= csClicked;
    TRect r = ClientRect();
    // Dragging off the control before the release cancels the click. Click comes before MouseUp,
    // so OnClick runs ahead of OnMouseUp.
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) Click();
  }
  MouseUp(mbLeft, ShiftOfKeys(Message.WParam), x, y);
}

void TControl::WMRButtonDown(TMessage& Message)
{
  DefaultHandler(Message);
  MouseDown(mbRight, ShiftOfKeys(Message.WParam), LParamX(Message.LParam), LParamY(Message.LParam));
}

void TControl::WMRButtonUp(TMessage& Message)
{
  DefaultHandler(Message);
  MouseUp(mbRight, ShiftOfKeys(Message.WParam), LParamX(Message.LParam), LParamY(Message.LParam));
}

void TControl::WMMButtonDown(TMessage& Message)
{
  DefaultHandler(Message);
  MouseDown(mbMiddle, ShiftOfKeys(Message.WParam), LParamX(Message.LParam), LParamY(Message.LParam));
}

void TControl::WMMButtonUp(TMessage& Message)
{
  DefaultHandler(Message);
  MouseUp(mbMiddle, ShiftOfKeys(Message.WParam), LParamX(Message.LParam), LParamY(Message.LParam));
}

void TControl::WMMouseMove(TMessage& Message)
{
  DefaultHandler(Message);
  MouseMove(ShiftOfKeys(Message.WParam), LParamX(Message.LParam), LParamY(Message.LParam));
}

void TControl::CMMouseEnter(TMessage& Message) { DefaultHandler(Message); }
void TControl::CMMouseLeave(TMessage& Message) { DefaultHandler(Message); }
void TControl::CMEnabledChanged(TMessage& Message)
{
  Invalidate();
  DefaultHandler(Message);
}
void TControl::CMVisibleChanged(TMessage& Message) { DefaultHandler(Message); }

void TControl::CMColorChanged(TMessage& Message)
{
  if (FPeer) FPeer->ApplyColor();
  Invalidate();
  // Walks a copy, because a child's handlers may add or remove controls and so invalidate
  // iterators into FControls. Each child checks for itself whether it follows the parent, and one
  // that does passes the colour on to its own children.
  if (TWinControl* win = AsWinControl(); win && !win->FControls.empty())
    for (TControl* child : std::vector<TControl*>(win->FControls)) child->ParentColorChanged();
  DefaultHandler(Message);
}

void TControl::CMFontChanged(TMessage& Message)
{
  if (FPeer) FPeer->ApplyFont();
  Invalidate();
  // The same walk as for colours: ParentFontChanged copies the font only into children that still
  // follow, and each copy sets off this message again one level down.
  if (TWinControl* win = AsWinControl(); win && !win->FControls.empty())
    for (TControl* child : std::vector<TControl*>(win->FControls)) child->ParentFontChanged();
  DefaultHandler(Message);
}

void TControl::CMTextChanged(TMessage& Message)
{
  Invalidate();
  DefaultHandler(Message);
}

void TControl::CMCursorChanged(TMessage& Message)
{
  if (FPeer) FPeer->ApplyCursor();
  DefaultHandler(Message);
}

void TControl::CMCtl3DChanged(TMessage& Message)
{
  Invalidate();
  // Children that already have the new value return at once, so this cascade reaches only as far
  // as something changes.
  if (TWinControl* win = AsWinControl(); win && !win->FControls.empty())
    for (TControl* child : std::vector<TControl*>(win->FControls)) child->ParentCtl3DChanged();
  DefaultHandler(Message);
}

void TControl::WMContextMenu(TMessage& Message)
{
  // A menu with AutoPopup off is treated as if there were none, and the search goes on below.
  if (FPopupMenu && FPopupMenu->AutoPopup()) {
    TPoint At{LParamX(Message.LParam), LParamY(Message.LParam)};
    // From the keyboard: the control's top-left corner.
    if (Message.LParam == -1) At = ClientToScreen({0, 0});
    // Set before Popup, so that handlers running while the menu is open can tell which control it
    // belongs to.
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(At.X, At.Y);
    // A result other than 0 marks the message as handled and keeps child controls from asking
    // further parents.
    Message.Result = 1;
    return;
  }
  DefaultHandler(Message);
  // An unhandled request climbs to the parent, so a menu on a panel also serves the controls on
  // it. The position is in screen coordinates and needs no conversion; for a keyboard request the
  // ancestor uses its own corner.
  if (Message.Result == 0 && FParent) Message.Result = FParent->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
}

// Peer

TPeerPtr TControl::CreatePeer(const TCreateParams&) { return nullptr; }

void TControl::UpdatePeer()
{
  // Can be called at any time: it returns unless the control still lacks a peer, is visible and
  // has a parent with a handle.
  if (FPeer || !FVisible || !FParent || !FParent->HandleAllocated()) return;
  if (ComponentState().Contains(csDestroying)) return;
  TCreateParams Params;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  Params.WndParent = FParent->Handle();
  FPeer = CreatePeer(Params);
  // The base CreatePeer returns nullptr, so a control without a widget simply stays without a peer
  // and a later call tries again.
  if (FPeer) ReplayFields();
}

void TControl::DestroyPeer()
{
  if (!FPeer) return;
  // A window taken down goes top-down, as toolkits take one down: its
  // children's widgets are only let go here and go with its own, after it
  // has left the screen, instead of each repainting its place on a window
  // still shown. A widget inside one of its own handlers still goes on its
  // own, later.
  TWSControl* parentPeer = FParent ? FParent->Peer() : nullptr;
  // Letting go is right only if the parent's widget is itself being taken down and really contains
  // this one; otherwise nothing would free it, and the reset below does so.
  if (parentPeer && FParent->FControlState.Contains(csDestroyingHandle) && !FPeer->IsDispatching() &&
      FPeer->IsInside(parentPeer)) {
    // The parent's widget owns it from here.
    FPeer.release()->Detach();
    return;
  }
  FPeer.reset();
}

void TControl::ReplayFields()
{
  if (!FPeer) return;
  // The setters could not reach a peer that did not exist, so the stored values are applied now.
  // Visibility comes last, so that the widget appears with its place, looks and text already set.
  FPeer->ApplyBounds();
  FPeer->ApplyFontAndColor();
  FPeer->ApplyCursor();
  FPeer->ApplyHint();
  FPeer->ApplyAccessibleName();
  FPeer->ApplyAccessibleDescription();
  FPeer->ApplyEnabled();
  FPeer->ApplyText();
  FPeer->ApplyVisible();
}

void TControl::ApplyFontToPeer()
{
  if (FPeer) FPeer->ApplyFont();
}

void TControl::ApplyColorToPeer()
{
  if (FPeer) FPeer->ApplyColor();
}

} // namespace quidlet
