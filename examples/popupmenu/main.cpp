// SPDX-License-Identifier: MIT
// A window with a calculator box and a label that share one popup menu, all
// read from a text form description. Right-click either of them, or press
// the Menu key or Shift+F10 in the box; the label names the item chosen.

#include <quidlet/Quidlet.h>

#include <quidlet/classlib/FormReader.h>
#include <quidlet/classlib/FormText.h>
#include <quidlet/classlib/Menus.h>

// Builds a form from the text in Description instead of creating its controls in code. The program
// first registers that text under the form's class name, then has the application create the form
// and runs the message loop. The published names tie the text to the class, so an OnClick in the
// text reaches a member function here. Choosing an item only reports its caption in the label,
// except that the clearing item also resets the box.
class TMenuExampleForm : public TForm {
  QUIDLET_OBJECT(TMenuExampleForm, TForm)

public:
  explicit TMenuExampleForm(TComponent* AOwner) : TForm(AOwner) {}
  // Both pointers stay null until the form text has been read, so the handlers need a loaded form.
  TQuidlet* Amount = nullptr;
  TLabel* Chosen = nullptr;

  // The cast is unchecked: wire this to menu items only. '&Copy amount' is reported as "Chosen:
  // Copy amount".
  void ItemClick(TObject* Sender) { Chosen->SetCaption("Chosen: " + StripHotkey(static_cast<TMenuItem*>(Sender)->Caption())); }
  void ClearClick(TObject* Sender)
  {
    Amount->SetText("0");
    ItemClick(Sender);
  }
};

QUIDLET_PUBLISHED(TMenuExampleForm, B)
{
  // These strings must match the object names and OnClick values in Description; a rename has to
  // be made in both places.
  B.Field("Amount", &TMenuExampleForm::Amount);
  B.Field("Chosen", &TMenuExampleForm::Chosen);
  B.Method("ItemClick", &TMenuExampleForm::ItemClick);
  B.Method("ClearClick", &TMenuExampleForm::ClearClick);
}

// ShortCut values: Ctrl+C = 16451, Ctrl+V = 16470, Ctrl+Delete = 16430.
static const char* const Description = R"(object MenuExampleForm: TMenuExampleForm
  Left = 100
  Top = 80
  Caption = 'Popup menu'
  ClientHeight = 150
  ClientWidth = 260
  object Chosen: TLabel
    Left = 16
    Top = 56
    Caption = 'Right-click the box or this label'
    PopupMenu = AmountMenu
  end
  object Amount: TQuidlet
    Left = 16
    Top = 16
    Width = 121
    Height = 21
    PopupMenu = AmountMenu
    TabOrder = 0
  end
  object AmountMenu: TPopupMenu
    object CopyItem: TMenuItem
      Caption = '&Copy amount'
      ShortCut = 16451
      OnClick = ItemClick
    end
    object PasteItem: TMenuItem
      Caption = '&Paste amount'
      ShortCut = 16470
      Enabled = False
      OnClick = ItemClick
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object RoundItem: TMenuItem
      Caption = '&Round to cents'
      Checked = True
      OnClick = ItemClick
    end
    object CurrencyItem: TMenuItem
      Caption = 'C&urrency'
      object EuroItem: TMenuItem
        Caption = '&Euro'
        OnClick = ItemClick
      end
      object DollarItem: TMenuItem
        Caption = '&Dollar'
        OnClick = ItemClick
      end
    end
    object N2: TMenuItem
      Caption = '-'
    end
    object ClearItem: TMenuItem
      Caption = 'C&lear'
      ShortCut = 16430
      OnClick = ClearClick
    end
  end
end
)";

int main(int argc, char** argv)
{
  Application->Initialize(argc, argv);
  // Has to come before CreateForm, which is handed nothing but the form pointer.
  RegisterFormResource("TMenuExampleForm", ObjectTextToBinary(Description));
  TMenuExampleForm* Form = nullptr;
  Application->CreateForm(Form);
  Application->Run();
  return 0;
}
