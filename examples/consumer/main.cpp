// SPDX-License-Identifier: MIT
// A window with one calculator box whose single extra key doubles the number.
// Run with --check to have it type 7 + 3 = and press the extra key itself,
// then exit with status 0 when the box shows 20.

#define QUIDLET_SHORT_NAMES // TQuidlet, Application ... without "quidlet::"
#include <quidlet/Quidlet.h>
#include <quidlet/TabForm.h>

#include <cstring>
#include <iostream>

static bool SelfCheck(TQuidlet* Box)
{
  for (char Key : String("7+3="))
    Box->Perform(WM_CHAR, static_cast<uintptr_t>(Key), 0);
  Box->ShowCalculator();
  TTabForm* Popup = Box->Popup();
  for (int I = 0; Popup && I < Popup->ComponentCount(); ++I)
    if (auto* Key = dynamic_cast<TSpeedButton*>(Popup->Components(I)); Key && Key->Tag() == 19)
      Key->Click();
  std::cout << "box shows " << Box->Text() << "\n";
  return Box->Text() == "20";
}

int main(int argc, char** argv)
{
  Application->Initialize(argc, argv);
  TForm* Form = nullptr;
  Application->CreateForm(Form);
  Form->SetCaption("My calculator");
  Form->SetClientWidth(200);
  Form->SetClientHeight(60);

  auto* Box = new TQuidlet(Form);
  Box->SetParent(Form);
  Box->SetBounds(16, 16, 121, 21);
  Box->CalculatorLook()->SetButtonWidth(32);
  Box->CalculatorLook()->SetButtonHeight(28);
  Box->CalculatorLook()->SetFlat(true);
  Box->ExtraButtons()->SetExtra1("x2");
  Box->OnExtraButtonClick = [](TObject*, int Index, Extended& Value) {
    if (Index == 1) Value = ExtMul(Value, 2);
  };

  if (argc > 1 && std::strcmp(argv[1], "--check") == 0) return SelfCheck(Box) ? 0 : 1;
  Application->Run();
  return 0;
}
