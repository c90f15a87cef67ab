// SPDX-License-Identifier: MIT
#pragma once
// The widget-set interface: everything the class library asks of a toolkit,
// in the library's own types. A control holds its peer only through these
// classes; the toolkit's side (platform/classlib/qt) implements them and
// registers itself as the widget set when the program starts.
//
// Input flows the other way: a peer turns the toolkit's events into the
// library's messages (TControl::Perform). Whatever the toolkit itself does
// with an input (a press in an edit places its caret) is the peer's
// DefaultHandler, which the library calls at the end of a message's chain:
// the library never sees a toolkit event.

#include <quidlet/Export.h>
#include <cstdint>
#include <memory>
#include <vector>

#include <quidlet/classlib/Classes.h>
#include <quidlet/classlib/Graphics.h>
#include <quidlet/classlib/Messages.h>

#include <quidlet/classlib/WinNamesBegin.h>
namespace quidlet {

class TControl;
class TWinControl;
class TGraphicControl;
class TCustomEdit;
class TSpeedButton;
class TForm;
class TPopupMenu;
struct TCreateParams;
struct TBitmapHeader;

QUIDLET_DECLARE_EXCEPTION(EWidgetSetError, Exception);

// WM_SETFOCUS / WM_KILLFOCUS LParam: the focus came or went with a window's
// activation or a popup, not because it moved between controls.
constexpr intptr_t FocusByActivation = 1;

class TWSWinControl;
class TWSCustomEdit;
class TWSSpeedButton;
class TWSForm;

// The peer of a control: one toolkit widget. Each kind of control with a peer
// of its own has an interface below, derived (plainly) from this one or from
// TWSWinControl, and an As...() that gives it.
class QUIDLET_EXPORT TWSControl {
public:
  virtual ~TWSControl() = default;

  // This peer as a window's, an edit's, a speed button's or a form's; nullptr
  // when it is none.
  virtual TWSWinControl* AsWinControl() { return nullptr; }
  virtual TWSCustomEdit* AsEdit() { return nullptr; }
  virtual TWSSpeedButton* AsSpeedButton() { return nullptr; }
  virtual TWSForm* AsForm() { return nullptr; }

  // Store, then forward: the control's fields, sent after each change and
  // all of them once after the peer is made.
  virtual void ApplyBounds() = 0;
  virtual void ApplyVisible() = 0;
  virtual void ApplyEnabled() = 0;
  virtual void ApplyFont() = 0;
  virtual void ApplyColor() = 0;
  // Both, as a new peer gets them; a widget set that applies a font's
  // colour with the control's colours does it once.
  virtual void ApplyFontAndColor()
  {
    ApplyFont();
    ApplyColor();
  }
  virtual void ApplyCursor() = 0;
  virtual void ApplyHint() = 0;
  virtual void ApplyAccessibleName() = 0;
  virtual void ApplyAccessibleDescription() = 0;
  // Tells assistive tools that the control's expanded state changed.
  virtual void ApplyAccessibleState() = 0;
  virtual void ApplyText() = 0;

  virtual void Invalidate() = 0;
  virtual void Repaint() = 0;
  virtual void BringToFront() = 0;
  // Screen position of the control's client area.
  virtual TPoint ClientOrigin() const = 0;

  // The toolkit's own handling of the message being handled.
  virtual void DefaultHandler(TMessage& Message) = 0;
  // The shift state of the key being handled; outside one, the keyboard's now.
  virtual TShiftState ShiftState() const = 0;
  // Inside one of its own input handlers right now.
  virtual bool IsDispatching() const = 0;
  // This peer's widget lies inside Other's.
  virtual bool IsInside(const TWSControl* Other) const = 0;

  // The control is going: later input is ignored, and the widget goes with
  // its parent's.
  virtual void Detach() = 0;
  // Detaches, then destroys the widget now, or right after the input handler
  // it is in returns. The peer must not be used afterwards.
  virtual void Destroy() = 0;
};

// A control (or a menu) owns its peer through these: letting it go calls Destroy().
struct QUIDLET_EXPORT TPeerDeleter {
  template <typename TPeer>
  void operator()(TPeer* Peer) const
  {
    Peer->Destroy();
  }
};
using TPeerPtr = std::unique_ptr<TWSControl, TPeerDeleter>;

class QUIDLET_EXPORT TWSWinControl : public TWSControl {
public:
  TWSWinControl* AsWinControl() override { return this; }
  // Makes the window holding the control the active one, when it is shown.
  virtual void ActivateWindow() = 0;
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
  // The control sits in a host program's widget: it joins the host's focus chain.
  virtual void PrepareHosted() = 0;
};

// The toolkit's line edit. Positions and lengths count the toolkit's
// characters (TWidgetSet::TextLength).
class QUIDLET_EXPORT TWSCustomEdit : public TWSWinControl {
public:
  TWSCustomEdit* AsEdit() override { return this; }
  virtual String Text() const = 0;
  // The control's own changes are shown without being reported back: the
  // control keeps the text and reports them itself. Each answers false when
  // the toolkit kept other text than asked for (a limit of its own); Text()
  // then has it. Every other change of the text (the toolkit's own editing)
  // is reported through TCustomEdit::PeerTextChanged.
  virtual bool SetText(const String& Value) = 0;
  virtual int GetTextLen() const = 0;
  virtual int SelStart() const = 0;
  virtual int SelLength() const = 0;
  virtual String SelText() const = 0;
  virtual void SetCursorPosition(int Position) = 0;
  virtual void SetSelection(int Start, int Length) = 0;
  virtual void SelectAll() = 0;
  virtual void Deselect() = 0;
  // At the caret, replacing the selection; cut to Room characters, never
  // half of one.
  virtual bool InsertText(const String& Text, int Room) = 0;
  // Deletes the selection, or the character after the caret.
  virtual void DeleteForward() = 0;
  virtual void Backspace() = 0;
  virtual void CutToClipboard() = 0;
  virtual void CopyToClipboard() = 0;
  // The toolkit's own paste: one undo step of its own.
  virtual void PasteFromClipboard() = 0;
  virtual bool CanUndo() const = 0;
  virtual void Undo() = 0;
  virtual bool Modified() const = 0;
  virtual void SetModified(bool Value) = 0;
  virtual void SetReadOnly(bool Value) = 0;
  // The text keeps Left and Right pixels from the edges.
  virtual void SetTextMargins(int Left, int Right) = 0;
  // Painted instead of the text while the edit has no focus; empty: the text.
  virtual void SetShownText(const String& Text) = 0;
  // The character position at a client point; -1 outside the widget.
  virtual int PositionAt(TPoint ClientPoint) const = 0;
};

class QUIDLET_EXPORT TWSSpeedButton : public TWSControl {
public:
  TWSSpeedButton* AsSpeedButton() override { return this; }
  // The control's picture changed.
  virtual void GlyphChanged() = 0;
};

class QUIDLET_EXPORT TWSForm : public TWSWinControl {
public:
  TWSForm* AsForm() override { return this; }
  // Frame and fixed size from the border style.
  virtual void ApplyBorder() = 0;
  // Shows the window on top and asks the window system to activate it.
  virtual void ShowWindow() = 0;
  // Hides it; true when it was the active window.
  virtual bool HideWindow() = 0;
  virtual bool Active() const = 0;
  // Makes it the active window now.
  virtual void Activate() = 0;
  // The window itself takes the keyboard focus (no control to give it to).
  virtual void FocusWindow() = 0;
};

class QUIDLET_EXPORT TWSPopupMenu {
public:
  virtual ~TWSPopupMenu() = default;
  // Shows the menu's items at a screen position and returns at once.
  virtual void Popup(int X, int Y) = 0;
  // The menu is going: destroys the peer now, or once the item handler it
  // is running returns.
  virtual void Destroy() = 0;
};
using TMenuPeerPtr = std::unique_ptr<TWSPopupMenu, TPeerDeleter>;

// A drawing surface bound to a paint in progress (TCanvas draws on it).
class QUIDLET_EXPORT TWSCanvas {
public:
  virtual ~TWSCanvas() = default;
  virtual void Rectangle(const TRect& R, const TPen& Pen, const TBrush& Brush) = 0;
  virtual void FillRect(const TRect& R, const TBrush& Brush) = 0;
  virtual void TextOut(int X, int Y, const String& Text, const TFont& Font, const TBrush& Brush) = 0;
};

// A decoded picture. Copies share the pixels.
class QUIDLET_EXPORT TWSImage {
public:
  virtual ~TWSImage() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual std::unique_ptr<TWSImage> Copy() const = 0;
  // As a bitmap file.
  virtual std::vector<uint8_t> SaveToBytes() const = 0;
};

// The toolkit: its application and event loop, the peers' factory, text and
// images, the screens and the clipboard.
class QUIDLET_EXPORT TWidgetSet {
public:
  virtual ~TWidgetSet() = default;

  // The toolkit's application object exists (ours or a host program's).
  virtual bool Started() const = 0;
  // Makes the toolkit's application object; Argc and Argv must outlive it.
  virtual void Start(int& Argc, char** Argv) = 0;
  // Joins the running application object (posted messages, activation on a press).
  virtual void Attach() = 0;
  // Destroys the application object Start made.
  virtual void Finish() = 0;
  // Runs the event loop until QuitLoop.
  virtual void RunLoop() = 0;
  virtual void QuitLoop() = 0;
  // Handles the events waiting, and the deferred deletions they leave.
  virtual void ProcessMessages() = 0;
  // Carries out the deferred deletions now.
  virtual void FlushDeferred() = 0;
  // Queues Msg for Handle's window through the event loop.
  virtual bool PostMessage(HWND Handle, uint32_t Msg, uintptr_t WParam, intptr_t LParam) = 0;
  // A modal error box, over Over when it is shown.
  virtual void ShowErrorBox(const String& Title, const String& Text, TForm* Over) = 0;
  // The windowed control that has the keyboard focus, or nullptr.
  virtual TWinControl* FocusedControl() const = 0;
  virtual TShiftState KeyboardShiftState() const = 0;

  // Peers. Each is owned by its control (TPeerPtr), which ends it with Destroy().
  virtual TPeerPtr CreateWinControl(TWinControl* Control, const TCreateParams& Params) = 0;
  virtual TPeerPtr CreateGraphicControl(TGraphicControl* Control, const TCreateParams& Params) = 0;
  virtual TPeerPtr CreateEdit(TCustomEdit* Control, const TCreateParams& Params) = 0;
  virtual TPeerPtr CreateSpeedButton(TSpeedButton* Control, const TCreateParams& Params) = 0;
  virtual TPeerPtr CreateForm(TForm* Form, const TCreateParams& Params) = 0;
  virtual TMenuPeerPtr CreatePopupMenu(TPopupMenu* Menu) = 0;

  // Text: widths and line heights in pixels, lengths in the toolkit's characters.
  virtual int TextWidth(const TFont& Font, const String& Text) = 0;
  virtual int LineHeight(const TFont& Font) = 0;
  virtual int TextLength(const String& Text) const = 0;
  // The toolkit's default font, and the height of its lines.
  virtual void GetSystemFont(TFont& Font) = 0;
  virtual int SystemFontLineHeight() = 0;
  // The $00BBGGRR value a system colour shows as.
  virtual TColor SystemColorToRGB(TColor Color) const = 0;

  // Images: a white one, or one decoded from a checked bitmap file (nullptr
  // when the toolkit cannot decode it).
  virtual std::unique_ptr<TWSImage> CreateImage(int Width, int Height) = 0;
  virtual std::unique_ptr<TWSImage> DecodeBitmap(const std::vector<uint8_t>& File, const TBitmapHeader& Header) = 0;

  // Screens, in screen coordinates; zero (or empty) before Start.
  virtual int PrimaryScreenWidth() const = 0;
  virtual int PrimaryScreenHeight() const = 0;
  virtual TRect WorkAreaAt(TPoint Point) const = 0;
  virtual TPoint CursorPos() const = 0;

  // The clipboard; the primary selection where the system has one.
  virtual String ClipboardText() const = 0;
  virtual bool HasPrimarySelection() const = 0;
  virtual String PrimarySelectionText() const = 0;
};

// The widget set the program was linked with; EWidgetSetError when none is.
QUIDLET_EXPORT TWidgetSet& WidgetSet();
QUIDLET_EXPORT bool HasWidgetSet();
// Called once by a widget set when the program starts.
QUIDLET_EXPORT void RegisterWidgetSet(TWidgetSet* Set);

} // namespace quidlet
#include <quidlet/classlib/WinNamesEnd.h>

#include <quidlet/rtl/ShortNames.h>
