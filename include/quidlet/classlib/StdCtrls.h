// SPDX-License-Identifier: MIT
#pragma once
// Standard controls: the edit box (TCustomEdit, TEdit) over the toolkit's line edit,
// and the static text label (TLabel).
//
// The edit's own editing is the line edit's, reached as messages: a typed
// key arrives as WM_KEYDOWN (KeyDown/OnKeyDown, then the edit's handling of
// Delete, the arrows, Home, End) followed, for keys that produce a character,
// by WM_CHAR (KeyPress/OnKeyPress, then the insertion, Backspace, or the
// Ctrl+X/C/V/Z commands). Cut, copy and paste always go through WM_CUT,
// WM_COPY and WM_PASTE, whose default handling performs them, so a derived
// class can drop them. EM_SETRECTNP (lParam: TRect*) sets the formatting
// rectangle: the text keeps Left pixels from the left edge and
// (client width - Right) from the right.

#include <quidlet/Export.h>
#include <quidlet/classlib/Controls.h>

#include <quidlet/classlib/WinNamesBegin.h>
namespace quidlet {

class TWSCustomEdit;

class QUIDLET_EXPORT TCustomEdit : public TWinControl {
  QUIDLET_OBJECT(TCustomEdit, TWinControl)

public:
  // AutoSelect and AutoSize True, BorderStyle bsSingle, TabStop True,
  // 121 wide, as high as the font needs; Color clWindow, ParentColor False.
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  // Caret and selection, in characters.
  int SelStart() const;
  void SetSelStart(int Value);
  int SelLength() const;
  void SetSelLength(int Value);
  String SelText() const;
  void SetSelText(const String& Value);
  void SelectAll();
  void ClearSelection();
  void Clear();

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);
  bool Modified() const;
  void SetModified(bool Value);
  // Shown instead of the text while the edit has no focus (a formatted
  // value); empty: the text itself. The text, the selection, the clipboard
  // and assistive tools keep the text.
  const String& ShownText() const { return FShownText; }
  void SetShownText(const String& Value);

  // Through WM_CUT / WM_COPY / WM_PASTE / WM_UNDO.
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void Undo();

  TNotifyEvent OnChange;

  int BorderWidth() const override;
  bool WantsArrows() const override { return true; }
  // The toolkit changed the text by its own editing (caret keys, its paste
  // or undo, an input method, an assistive tool): kept, then OnChange.
  void PeerTextChanged(const String& Text);

protected:
  // An "EDIT" window: auto-scrolling, with border and read-only bits.
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  // Keeps the text, selection and modified flag of the window for the next one.
  void DestroyWnd() override;
  TPeerPtr CreatePeer(const TCreateParams& Params) override;
  void ReplayFields() override;
  String GetText() const override;
  void SetTextValue(const String& Value) override;

  virtual void Change();
  // The height the font needs (AutoSize).
  void AdjustHeight();

  virtual void WMCut(TMessage& Message);
  virtual void WMCopy(TMessage& Message);
  virtual void WMPaste(TMessage& Message);
  virtual void WMClear(TMessage& Message);
  virtual void WMUndo(TMessage& Message);
  // Selects all text on focus entry with AutoSelect, unless the left button
  // is held down on the box or the window is multi-line.
  void CMEnter(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMCtl3DChanged(TMessage& Message) override;

  void Dispatch(TMessage& Message) override;
  // The edit window itself: editing, clipboard, formatting rectangle, selection.
  void DefaultHandler(TMessage& Message) override;

private:
  TWSCustomEdit* WSEdit() const { return Peer() ? Peer()->AsEdit() : nullptr; }
  void EditKeyDown(TMessage& Message);
  void EditChar(TMessage& Message);
  // Room left under MaxLength once the selection is replaced.
  int RoomForInput() const;
  // Typed or pasted text at the caret, replacing the selection, cut to MaxLength.
  void InsertInput(const String& Text);
  // Text at the caret in place of the selection, cut to Room characters: the
  // new text is worked out here and only shown by the peer.
  void ReplaceSelection(const String& Text, int Room);
  // The text changed here or in the toolkit: Modified, then OnChange.
  void TextEdited();

  bool FReadOnly = false;
  bool FAutoSelect = true;
  bool FAutoSize = true;
  TBorderStyle FBorderStyle = bsSingle;
  int FMaxLength = 0;
  bool FModified = false;
  int FSelStart = 0, FSelLength = 0; // kept while there is no peer
  String FShownText;
  TRect FEditRect{};
  bool FHasEditRect = false;
  uint32_t FStyle = 0; // style bits of the current window
  char16_t FPendingHighSurrogate = 0;
};

class QUIDLET_EXPORT TEdit : public TCustomEdit {
  QUIDLET_OBJECT(TEdit, TCustomEdit)

public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
QUIDLET_ENUM_NAMES(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")

// Static text on its parent. With AutoSize (the default) it takes the size of its caption.
class QUIDLET_EXPORT TLabel : public TGraphicControl {
  QUIDLET_OBJECT(TLabel, TGraphicControl)

public:
  explicit TLabel(TComponent* AOwner);
  ~TLabel() override;

  // The control this label names (for assistive technology).
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  // The caption without its accelerator marks.
  String AccessibleText() const override;

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  void Loaded() override;

protected:
  void Paint() override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void AdjustBounds();

private:
  TWinControl* FFocusControl = nullptr;
  bool FAutoSize = true;
  TAlignment FAlignment = taLeftJustify;
  bool FTransparent = false;
};

} // namespace quidlet
#include <quidlet/classlib/WinNamesEnd.h>

#include <quidlet/rtl/ShortNames.h>
