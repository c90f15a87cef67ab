// SPDX-License-Identifier: MIT
// The edit box around the calculator: construction, the drop button's
// placement, the formatting rectangle, minimum height, focus entry and the
// cut/paste gate. The key rules live in QuidletInput.cpp.

#include <quidlet/Quidlet.h>

#include <quidlet/PastedAmount.h>
#include <quidlet/TabForm.h>
#include <quidlet/classlib/Platform.h>
#include <quidlet/rtl/NumberText.h>
#include <quidlet/winapi/WinApi.h>

#include <algorithm>
#include <optional>

namespace quidlet {

namespace {

// The start of refused text, on one line, for the message that names it.
String PasteExcerpt(const String& Text)
{
  constexpr size_t Limit = 40;
  String Result;
  size_t Characters = 0;
  for (size_t I = 0; I < Text.size(); ++I) {
    const auto Byte = static_cast<unsigned char>(Text[I]);
    const bool Starts = (Byte & 0xC0) != 0x80;
    if (Starts && ++Characters > Limit) {
      Result += "...";
      break;
    }
    Result += Byte < 0x20 ? ' ' : Text[I];
  }
  return Result;
}

} // namespace

TQuidlet::TQuidlet(TComponent* AOwner) : TCustomEdit(AOwner)
{
  FDropButton = new TDropCalculatorButton(this);
  FDropButton->SetWidth(15);
  FDropButton->SetHeight(17);
  FDropButton->SetVisible(true);
  FDropButton->SetParent(this);
  FDropButton->SetFocusControl(this);
  // Its glyph says nothing to a screen reader.
  FDropButton->SetAccessibleName("Calculator");
  FDropButton->SetAccessibleExpansion(axCollapsed);
  // Through the virtual operation, so a descendant's override gets the clicks.
  FDropButton->OnClick = [this](TObject* Sender) { DropButtonClick(Sender); };
  FDropButton->OnPress = [this](TObject*) { DropButtonPressed(); };
  FDropButton->SetMargin(0);
  FDropButton->SetSpacing(0);
  SetText("0");
  // Naming the component must never change the display.
  SetControlStyle(ControlStyle() - csSetCaption);
  // Stored directly: the writer would touch ReadOnly.
  FEditorEnabled = true;
  SetEnabled(true);
  FCalculatorLook = std::make_unique<TCalculatorLook>();
  FExtraButtons = std::make_unique<TExtraButtons>();
}

TQuidlet::~TQuidlet()
{
  // A keypad going with its box closes nothing the host could still act on.
  FDroppedPopup = nullptr;
  delete FDropButton; // Notification clears the field
  FDropButton = nullptr;
  FCalculatorLook.reset();
  FExtraButtons.reset();
  // Popups still open are freed by the inherited destruction; by then this
  // object is gone, so their handlers must no longer reach it.
  for (int I = 0; I < ComponentCount(); ++I)
    if (auto* Form = dynamic_cast<TForm*>(Components(I))) {
      Form->OnDeactivate = nullptr;
      Form->OnKeyPress = nullptr;
      Form->OnKeyDown = nullptr;
    }
}

void TQuidlet::Notification(TComponent* AComponent, TOperation Operation)
{
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove)
    return;
  if (AComponent == FDropButton)
    FDropButton = nullptr;
  if (FDroppedPopup && AComponent == static_cast<TComponent*>(FDroppedPopup))
    PopupClosed(AComponent);
  if (AComponent == FPendingView)
    FPendingView = nullptr;
  if (FPopup && AComponent == static_cast<TComponent*>(FPopup)) {
    FPopup = nullptr;
    if (FDropButton)
      FDropButton->SetAccessibleExpansion(axCollapsed);
  }
}

void TQuidlet::PendingChanged()
{
  UpdateAccessibleDescription();
  UpdatePendingView();
}

void TQuidlet::Change()
{
  FEntryReported = false;
  UpdateAccessibleDescription();
  UpdateShownText();
  inherited::Change();
}

void TQuidlet::UpdateAccessibleDescription()
{
  String Description = DisplayText();
  if (const TPendingName* Pending = PendingName()) Description += ", " + String(Pending->Words) + " pending";
  if (HasMemory()) Description += ", memory " + FloatToStr(Memory());
  SetAccessibleDescription(Description);
}

String TQuidlet::DisplayText() const
{
  return Text();
}

void TQuidlet::SetDisplayText(const String& Value)
{
  SetText(Value);
}

void TQuidlet::BeforeInput()
{
}

void TQuidlet::SetEditorEnabled(bool Value)
{
  FEditorEnabled = Value;
  SetReadOnly(!Value);
}

void TQuidlet::SetCalculatorLook(const TCalculatorLook* Value)
{
  FCalculatorLook->Assign(Value);
}

void TQuidlet::SetExtraButtons(const TExtraButtons* Value)
{
  FExtraButtons->Assign(Value);
}

void TQuidlet::SetStyledLook(bool Value)
{
  FStyledLook = Value;
  if (FDropButton) FDropButton->SetDrawing(Value ? bdStyledDropDown : bdClassic);
}

TBitmap* TQuidlet::ButtonGlyph() const
{
  return FDropButton ? FDropButton->Glyph() : nullptr;
}

void TQuidlet::SetButtonGlyph(const TBitmap* Value)
{
  if (FDropButton)
    FDropButton->SetGlyph(Value);
}

void TQuidlet::CreateParams(TCreateParams& Params)
{
  inherited::CreateParams(Params);
  Params.Style |= ES_MULTILINE | ES_RIGHT | WS_CLIPCHILDREN;
}

void TQuidlet::CreateWnd()
{
  inherited::CreateWnd();
  UpdateEditRect();
  // Text set before the window existed reported no change.
  UpdateAccessibleDescription();
}

void TQuidlet::UpdateEditRect()
{
  if (!FDropButton || !HandleAllocated())
    return;
  TRect R;
  R.Left = R.Top = BorderStyle() == bsNone ? 2 : 1;
  // The text never runs under the pending operation's view.
  if (FPendingView && FPendingView->Visible()) R.Left = FPendingView->Left() + FPendingView->Width() + 2;
  R.Right = ClientWidth() - FDropButton->Width() - 3;
  R.Bottom = ClientHeight() + 1;
  SendMessageA(Handle(), EM_SETRECTNP, 0, reinterpret_cast<intptr_t>(&R));
}

int TQuidlet::GetMinHeight()
{
  HDC DC = GetDC(nullptr);
  TEXTMETRIC SysMetrics{};
  GetTextMetricsA(DC, &SysMetrics);
  HGDIOBJ SaveFont = SelectObject(DC, static_cast<HFONT>(Font()));
  TEXTMETRIC Metrics{};
  GetTextMetricsA(DC, &Metrics);
  SelectObject(DC, SaveFont);
  ReleaseDC(nullptr, DC);
  return Metrics.tmHeight + std::min(SysMetrics.tmHeight, Metrics.tmHeight) / 4;
}

void TQuidlet::WMSize(TMessage& Message)
{
  inherited::WMSize(Message);
  const int Inset = BorderStyle() == bsNone ? 2 : 5;
  const int MinHeight = GetMinHeight();
  if (MinHeight > Height()) {
    // The new height brings another WM_SIZE, which places the button.
    SetHeight(MinHeight);
    return;
  }
  if (FDropButton) {
    const int ButtonWidth = FDropButton->Width();
    if (NewStyleControls && Ctl3D())
      FDropButton->SetBounds(Width() - ButtonWidth - Inset, 0, ButtonWidth, Height() - Inset);
    else
      FDropButton->SetBounds(Width() - ButtonWidth, 1, ButtonWidth, Height() - 3);
  }
  UpdateEditRect();
}

void TQuidlet::CMEnter(TMessage& Message)
{
  // The library's edit selects only single-line windows; this one is multi-line.
  if (AutoSelect() && !ControlState().Contains(csLButtonDown))
    SelectAll();
  inherited::CMEnter(Message);
}

void TQuidlet::WMCut(TMessage& Message)
{
  if (FEditorEnabled)
    inherited::WMCut(Message);
}

void TQuidlet::WMPaste(TMessage& Message)
{
  if (!FEditorEnabled || ReadOnly())
    return;
  // Every way of pasting arrives here: the clipboard, or a drop or the
  // primary selection with their own text (their position does not matter,
  // an amount replaces the display).
  const auto* Source = reinterpret_cast<const TPasteSource*>(Message.LParam);
  PasteAmount(Source ? Source->Text : ClipboardText());
}

void TQuidlet::PasteAmount(const String& Text)
{
  const std::optional<String> Amount = ReadPastedAmount(Text, DecimalSeparator());
  if (!Amount)
    throw EConvertError(Text.find_first_not_of(" \t\r\n") == String::npos
                          ? String("There is no amount to paste")
                          : FormatMessage("'%s' is not an amount", {PasteExcerpt(Text)}));
  Extended Value = 0;
  if (!TryStrToFloat(*Amount, Value, '.'))
    throw EConvertError(FormatMessage("'%s' is too large an amount", {PasteExcerpt(Text)}));
  if (FDecimals >= 0) Value = Rounded(Value);
  // "-0" is no amount anybody means.
  const String Display = FloatToStr(Value == 0 ? Extended(0) : Value);
  // A limit that would cut the amount refuses it whole: a cut amount is a different one.
  if (MaxLength() > 0 && static_cast<int>(Display.size()) > MaxLength())
    throw EConvertError(FormatMessage("The amount %s is longer than the %s characters this box takes",
                                      {Display, std::to_string(MaxLength())}));
  // Replaced through the selection: one step that Undo takes back.
  SelectAll();
  SetSelText(Display);
  SetSelStart(static_cast<int>(Display.size()));
  SetSelLength(0);
  NewEntry = false;
}

void TQuidlet::KeyDown(Word& Key, TShiftState Shift)
{
  inherited::KeyDown(Key, Shift);
  if (Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt))
    if (const TInputRule& Rule = KeyDownRule(Key, true); Rule.Ctrl) {
      Key = 0;
      // Set first: the character that follows is used up even if this fails.
      FKeyPressTaken = true;
      ApplyAction(Rule.Box, 0);
      return;
    }
  // Alt+Down opens the keypad as F4 does, as drop-down boxes do.
  if (Key == VK_DOWN && Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl)) {
    Key = 0;
    ShowCalculator();
  }
}

void TQuidlet::WMKeyDown(TMessage& Message)
{
  FDecimalKeyDown = Message.WParam == VK_DECIMAL;
  FKeyPressTaken = false;
  inherited::WMKeyDown(Message);
  // The key as the OnKeyDown handler left it: 0 triggers nothing.
  const TInputRule& Rule = KeyDownRule(static_cast<Word>(Message.WParam));
  if (Rule.Box == iaOpen)
    ShowCalculator();
  else
    ApplyAction(Rule.Box, Rule.Key);
}

QUIDLET_PUBLISHED(TQuidlet, B)
{
  // Streams write TabStop with the base classes' properties, before the rest.
  B.Publish("TabStop").Default(true);
  B.Publish("AutoSelect").Default(true);
  B.Publish("AutoSize").Default(true);
  B.Publish("BorderStyle").Default(bsSingle);
  B.Class("CalculatorLook", &TQuidlet::CalculatorLook, &TQuidlet::SetCalculatorLook);
  B.Publish("Color").Default(clWindow);
  B.Publish("Ctl3D");
  B.Publish("DragCursor").Default(crDrag);
  B.Publish("DragMode").Default(dmManual);
  B.Boolean("EditorEnabled", &TQuidlet::EditorEnabled, &TQuidlet::SetEditorEnabled).Default(true);
  B.Publish("Enabled").Default(true);
  B.Class("ExtraButtons", &TQuidlet::ExtraButtons, &TQuidlet::SetExtraButtons);
  B.Publish("Font");
  B.Class("ButtonGlyph", &TQuidlet::ButtonGlyph, &TQuidlet::SetButtonGlyph);
  B.Publish("MaxLength").Default(0);
  B.Publish("ParentColor").Default(false);
  B.Publish("ParentCtl3D").Default(true);
  B.Publish("ParentFont").Default(true);
  B.Publish("ParentShowHint").Default(true);
  B.Publish("PopupMenu");
  B.Publish("ReadOnly").Default(false);
  B.Publish("ShowHint");
  B.Publish("TabOrder").Default(-1);
  B.Publish("Visible").Default(true);
  B.Publish("Height");
  B.Publish("Width");
  for (const char* Event : {"OnChange", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
         "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",
         "OnMouseUp", "OnStartDrag"})
    B.Publish(Event);
  B.Event("OnClickBtn", &TQuidlet::OnClickBtn);
  B.Event("OnExtraButtonClick", &TQuidlet::OnExtraButtonClick);
  B.Event("OnDropDown", &TQuidlet::OnDropDown);
  B.Event("OnCloseUp", &TQuidlet::OnCloseUp);
  // Settings beyond the classic box, after everything it stores.
  B.Integer("Decimals", &TQuidlet::Decimals, &TQuidlet::SetDecimals).Default(-1);
  B.Float("MinValue", &TQuidlet::MinValue, &TQuidlet::SetMinValue).Default(0);
  B.Float("MaxValue", &TQuidlet::MaxValue, &TQuidlet::SetMaxValue).Default(0);
  B.Boolean("ShowPendingOperation", &TQuidlet::ShowPendingOperation, &TQuidlet::SetShowPendingOperation)
    .Default(false);
  B.Boolean("GroupSeparatorShown", &TQuidlet::GroupSeparatorShown, &TQuidlet::SetGroupSeparatorShown)
    .Default(false);
  B.String("Prefix", &TQuidlet::Prefix, &TQuidlet::SetPrefix);
  B.String("Suffix", &TQuidlet::Suffix, &TQuidlet::SetSuffix);
  B.Boolean("NegativeInParentheses", &TQuidlet::NegativeInParentheses, &TQuidlet::SetNegativeInParentheses)
    .Default(false);
}

} // namespace quidlet
