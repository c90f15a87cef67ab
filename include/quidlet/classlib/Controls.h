// SPDX-License-Identifier: MIT
#pragma once
// Controls: TControl (geometry, parent, looks, mouse, message dispatch),
// TWinControl (a window: handle, focus, keys, children) and TGraphicControl
// (a windowless control its parent's surface shows, painted through Paint).
//
// Each control is backed by one toolkit widget, its peer (see WidgetSet.h),
// created lazily: when
// the handle is needed (Handle(), or the control is shown with a parent that
// has a window). Setters store their field and forward it to the peer if one
// exists; creating the peer replays the fields.
//
// Messages: Perform(Msg, W, L) -> WndProc -> Dispatch -> the protected
// virtual handler named after the message (WMSize, WMKeyDown, CMEnter, ...)
// -> DefaultHandler at the end of the chain. An override calls the inherited
// handler (inherited::WMSize(Message)) where the default behaviour should run.

#include <quidlet/Export.h>
#include <functional>
#include <memory>
#include <vector>

#include <quidlet/classlib/Classes.h>
#include <quidlet/classlib/Graphics.h>
#include <quidlet/classlib/Messages.h>
#include <quidlet/classlib/TypInfo.h>
#include <quidlet/classlib/WidgetSet.h>

#include <quidlet/classlib/WinNamesBegin.h>
namespace quidlet {

class TWinControl;
class TCanvas;
class TPopupMenu;
class TWSCanvas;
class TWSControl;
class TWSWinControl;

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
// The cursor names the form streams use ("crArrow" ...).
QUIDLET_EXPORT const TIdentMap& CursorIdentMap();

enum TMouseButton { mbLeft, mbRight, mbMiddle };
QUIDLET_ENUM_NAMES(TMouseButton, "mbLeft", "mbRight", "mbMiddle")

enum TControlStyleItem {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents
};
using TControlStyle = TSet<TControlStyleItem>;
QUIDLET_ENUM_NAMES(TControlStyleItem, "csAcceptsControls", "csCaptureMouse", "csDesignInteractive",
                   "csClickEvents", "csFramed", "csSetCaption", "csOpaque", "csDoubleClicks",
                   "csFixedWidth", "csFixedHeight", "csNoDesignVisible", "csReplicatable",
                   "csNoStdEvents")

// csLButtonDown: the left button was pressed (or double-clicked) on this
// control and not yet released. csClicked: a press that may become a click.
enum TControlStateItem { csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded,
                         csFocusing, csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle };
using TControlState = TSet<TControlStateItem>;
QUIDLET_ENUM_NAMES(TControlStateItem, "csLButtonDown", "csClicked", "csPalette", "csReadingState",
                   "csAlignmentNeeded", "csFocusing", "csCreating", "csPaintCopy",
                   "csCustomPaint", "csDestroyingHandle")

// Border styles of controls (bsNone, bsSingle) and of forms (all of them).
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
QUIDLET_ENUM_NAMES(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog",
                   "bsToolWindow", "bsSizeToolWin")

enum TDragMode { dmManual, dmAutomatic };
QUIDLET_ENUM_NAMES(TDragMode, "dmManual", "dmAutomatic")
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// Whether what a control drops down is open, as assistive technology reads
// it; axNone for a control that drops nothing down.
enum TAccessibleExpansion { axNone, axCollapsed, axExpanded };

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y,
                                          TDragState State, bool& Accept)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TObject*& DragObject)>;

// Window creation parameters (CreateParams fills them, the peer is built from them).
struct QUIDLET_EXPORT TCreateParams {
  String Caption;
  uint32_t Style = 0;
  uint32_t ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  String WinClassName;
};

// The library's "new-style controls" flag (sunken client edges and the
// like); set, as on every system the library runs on today.
extern QUIDLET_EXPORT bool NewStyleControls;

class QUIDLET_EXPORT TControl : public TComponent {
  QUIDLET_OBJECT(TControl, TComponent)

public:
  explicit TControl(TComponent* AOwner);
  // Destroys the peer (after the children's) and leaves the parent.
  ~TControl() override;

  // This control as a windowed one, or null: asked on every bounds, font and
  // colour change, where a dynamic_cast would cost more than the change.
  virtual TWinControl* AsWinControl() { return nullptr; }

  // Geometry, in the parent's client coordinates (screen for forms).
  int Left() const { return FLeft; }
  void SetLeft(int Value);
  int Top() const { return FTop; }
  void SetTop(int Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  int ClientWidth() const;
  void SetClientWidth(int Value);
  int ClientHeight() const;
  void SetClientHeight(int Value);
  void SetClientSize(int AWidth, int AHeight);
  virtual TRect ClientRect() const;
  // Screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(const TPoint& Point) const;
  TPoint ScreenToClient(const TPoint& Point) const;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show();
  void Hide();
  // Visible, and so are all parents (a form: shown on the screen).
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  // The control's own font object; SetFont copies into it.
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* Value);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool Value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  // The name assistive technology gives the control; empty: the toolkit's
  // own (a button's caption, for one).
  const String& AccessibleName() const { return FAccessibleName; }
  void SetAccessibleName(const String& Value);
  // The name assistive technology actually gets: AccessibleName when set,
  // else what the kind of control is known by (a label's caption, a box's label).
  virtual String AccessibleText() const { return FAccessibleName; }
  // Re-sends the accessible name to the peer after one of its sources changed.
  void AccessibleTextChanged();
  // What assistive technology reads after the name (a state, say).
  const String& AccessibleDescription() const { return FAccessibleDescription; }
  void SetAccessibleDescription(const String& Value);
  TAccessibleExpansion AccessibleExpansion() const { return FAccessibleExpansion; }
  void SetAccessibleExpansion(TAccessibleExpansion Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value) { FDragCursor = Value; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }
  // Shown instead of the control's own menu on a right click, the Menu key
  // or Shift+F10; forgotten when the menu is destroyed.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }

  // The control's text (a form's caption, an edit's contents).
  String Text() const { return GetText(); }
  void SetText(const String& Value);
  String Caption() const { return GetText(); }
  void SetCaption(const String& Value) { SetText(Value); }

  // With csSetCaption in ControlStyle, a text that equals the old name follows the new one.
  void SetName(const String& NewName) override;

  void Invalidate();
  void Repaint();
  void Update();
  void Refresh() { Repaint(); }
  void BringToFront();

  virtual void Click();
  virtual void DblClick();

  // Messages.
  intptr_t Perform(uint32_t Msg, uintptr_t WParam = 0, intptr_t LParam = 0);
  virtual void WndProc(TMessage& Message);
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);

  // Forgets the popup menu when it is destroyed.
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The form reader places children through these.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnResize;
  TDragDropEvent OnDragDrop;
  TDragOverEvent OnDragOver;
  TEndDragEvent OnEndDrag;
  TStartDragEvent OnStartDrag;

  // The widget set's side; nullptr while the control has no peer.
  TWSControl* Peer() const { return FPeer.get(); }
  bool HasPeer() const { return FPeer != nullptr; }
  // The text field as last stored (what a new peer shows).
  const String& StoredText() const { return FText; }

protected:
  virtual String GetText() const;
  void SetStoredText(const String& Value) { FText = Value; }
  // Stores the text and forwards it to the peer.
  virtual void SetTextValue(const String& Value);

  // Mouse, in client coordinates.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void Resize();

  // Message handlers: each ends in the inherited handler, and so in DefaultHandler.
  virtual void WMLButtonDown(TMessage& Message);
  virtual void WMLButtonUp(TMessage& Message);
  virtual void WMLButtonDblClk(TMessage& Message);
  virtual void WMRButtonDown(TMessage& Message);
  virtual void WMRButtonUp(TMessage& Message);
  virtual void WMMButtonDown(TMessage& Message);
  virtual void WMMButtonUp(TMessage& Message);
  virtual void WMMouseMove(TMessage& Message);
  virtual void CMMouseEnter(TMessage& Message);
  virtual void CMMouseLeave(TMessage& Message);
  virtual void CMEnabledChanged(TMessage& Message);
  virtual void CMVisibleChanged(TMessage& Message);
  virtual void CMColorChanged(TMessage& Message);
  virtual void CMFontChanged(TMessage& Message);
  virtual void CMTextChanged(TMessage& Message);
  virtual void CMCursorChanged(TMessage& Message);
  virtual void CMCtl3DChanged(TMessage& Message);
  // Shows PopupMenu (when it pops up automatically) and sets Result to 1;
  // otherwise the default handling runs, and if that shows nothing either
  // the parent is asked, as child windows do.
  virtual void WMContextMenu(TMessage& Message);

  // The peer: built from the creation parameters (TWinControl through
  // CreateParams/CreateWnd, TGraphicControl directly). A class with a peer
  // of its own overrides CreatePeer; the peer receives Params' geometry.
  virtual TPeerPtr CreatePeer(const TCreateParams& Params);
  // Creates the peer when the control shows on a parent that has a window.
  virtual void UpdatePeer();
  // Destroys the peer (children first); the fields keep the state.
  virtual void DestroyPeer();
  // Sends the stored fields to a new peer.
  virtual void ReplayFields();

  // Parent changes reach the children (colour, font, 3D look).
  virtual void ParentColorChanged();
  virtual void ParentFontChanged();
  virtual void ParentCtl3DChanged();
  void FontChanged(); // FFont->OnChange

  void SetControlStateItem(TControlStateItem Item, bool On);

private:
  friend class TWinControl;
  friend class TForm;

  void ApplyFontToPeer();
  void ApplyColorToPeer();

  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  TCursor FCursor = crDefault;
  String FHint;
  String FAccessibleName;
  String FAccessibleDescription;
  TAccessibleExpansion FAccessibleExpansion = axNone;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TDragMode FDragMode = dmManual;
  TCursor FDragCursor = crDrag;
  int FHelpContext = 0;
  TPopupMenu* FPopupMenu = nullptr;
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState FControlState;
  String FText;
  bool FUpdatingFont = false;
  TPeerPtr FPeer;
};

class QUIDLET_EXPORT TWinControl : public TControl {
  QUIDLET_OBJECT(TWinControl, TControl)

public:
  explicit TWinControl(TComponent* AOwner);
  // Destroys the child controls, then the window.
  ~TWinControl() override;

  TWinControl* AsWinControl() override { return this; }

  // The label that names this control for assistive technology (set by the
  // label whose FocusControl this is); the name falls back on the Hint.
  TControl* AccessibleLabel() const { return FAccessibleLabel; }
  void SetAccessibleLabel(TControl* Value);
  String AccessibleText() const override;

  // The window handle; creates the window (and its parents') when needed.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  // A new window with the current CreateParams (state is kept).
  void RecreateWnd();
  // A window, not a control of this library, that a control without a
  // parent is placed in (a host program's widget). The
  // control gets its window when it is shown, as it would with a parent.
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND Value);

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(const TControl* AControl) const;

  // Shown and enabled, together with all parents.
  virtual bool CanFocus() const;
  virtual void SetFocus();
  bool Focused() const;
  int TabOrder() const;
  void SetTabOrder(int Value);
  // Every windowed descendant, in tab order (depth first), added to List.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  // The next control in tab order after CurControl, within this control.
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                               bool CheckParent) const;
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TRect ClientRect() const override;
  TPoint ClientOrigin() const override;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  // The peer as a window; nullptr while there is none.
  TWSWinControl* WSWinControl() const { return FPeer ? FPeer->AsWinControl() : nullptr; }
  // Width of the border between the window's outer edge and its client area.
  virtual int BorderWidth() const { return 0; }
  // Whether the control uses the arrow keys itself (an edit moves its caret).
  virtual bool WantsArrows() const { return false; }

protected:
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // Creates the peer from Params (through CreatePeer) and replays the fields.
  virtual void CreateWindowHandle(const TCreateParams& Params);
  void CreateHandle();
  void DestroyHandle();
  void UpdatePeer() override;
  void DestroyPeer() override;
  TPeerPtr CreatePeer(const TCreateParams& Params) override;

  // Key hooks: KeyDown and KeyPress raise OnKeyDown / OnKeyPress. Setting Key
  // to 0 (#0) stops the key before the control's own handling.
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  virtual void KeyPress(Char& Key);
  // True when the key was swallowed (set to 0).
  bool DoKeyDown(TMessage& Message);
  bool DoKeyUp(TMessage& Message);
  bool DoKeyPress(TMessage& Message);
  virtual void DoEnter();
  virtual void DoExit();

  virtual void WMSize(TMessage& Message);
  virtual void WMKeyDown(TMessage& Message);
  virtual void WMKeyUp(TMessage& Message);
  virtual void WMChar(TMessage& Message);
  virtual void WMSetFocus(TMessage& Message);
  virtual void WMKillFocus(TMessage& Message);
  virtual void CMEnter(TMessage& Message);
  virtual void CMExit(TMessage& Message);
  // Asked before Tab, Backtab, the arrows, Enter and Esc are used for
  // navigation; a non-zero Result keeps the key for this control's key events.
  virtual void CMWantSpecialKey(TMessage& Message);

  void Dispatch(TMessage& Message) override;
  void ReplayFields() override;
  void CMEnabledChanged(TMessage& Message) override;

private:
  TControl* FAccessibleLabel = nullptr;
  friend class TControl;
  void UpdateChildPeers();

  HWND FHandle = nullptr;
  HWND FParentWindow = nullptr;
  std::vector<TControl*> FControls; // in z-order
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;
  int FTabOrderPending = -1; // set before the control had a parent
};

class QUIDLET_EXPORT TGraphicControl : public TControl {
  QUIDLET_OBJECT(TGraphicControl, TControl)

public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;

  // The canvas Paint draws on; it draws on the control only during Paint.
  TCanvas* Canvas();
  // The peer's paint: Paint with Canvas() bound to Surface, in the control's font.
  void PaintOn(TWSCanvas& Surface);

protected:
  // Called whenever the control needs painting, with Canvas() bound to its surface.
  virtual void Paint();
  // The default peer: a widget that takes no focus and paints through Paint.
  TPeerPtr CreatePeer(const TCreateParams& Params) override;

private:
  TCanvas* FCanvas = nullptr;
};

// The window of a handle, or nullptr when it is gone.
QUIDLET_EXPORT TWinControl* FindControl(HWND Handle);
// Queues Msg for the window of Handle (handled after the current message,
// if the window still exists then); false when the window is gone.
QUIDLET_EXPORT bool PostWindowMessage(HWND Handle, uint32_t Msg, uintptr_t WParam, intptr_t LParam);
// Handles Msg now; 0 when the window is gone.
QUIDLET_EXPORT intptr_t SendWindowMessage(HWND Handle, uint32_t Msg, uintptr_t WParam, intptr_t LParam);
// The window that has the keyboard focus, or nullptr.
QUIDLET_EXPORT HWND FocusedWindow();
// The form (or top-level window control) that contains Control.
QUIDLET_EXPORT TWinControl* GetParentWindow(TControl* Control);
// The top control of Control's parent chain sits in a host program's window.
QUIDLET_EXPORT bool IsHosted(TControl* Control);

} // namespace quidlet
#include <quidlet/classlib/WinNamesEnd.h>

#include <quidlet/rtl/ShortNames.h>
