// SPDX-License-Identifier: MIT
#include "Form1.h"

#include "CustomFunctions.h"

TForm1* Form1 = nullptr;

QUIDLET_PUBLISHED(TForm1, B)
{
  B.Field("Quidlet1", &TForm1::Quidlet1);
  B.Field("Quidlet2", &TForm1::Quidlet2);
  B.Field("Quidlet3", &TForm1::Quidlet3);
  B.Field("Quidlet4", &TForm1::Quidlet4);
  B.Field("Label1", &TForm1::Label1);
  B.Field("Label2", &TForm1::Label2);
  B.Field("Label3", &TForm1::Label3);
  B.Field("Label4", &TForm1::Label4);
  B.Field("Label5", &TForm1::Label5);
  B.Field("Quidlet5", &TForm1::Quidlet5);
  B.Method("Quidlet5ExtraButtonClick", &TForm1::Quidlet5ExtraButtonClick);
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {}

void TForm1::Quidlet5ExtraButtonClick(TObject* /*Sender*/, int idx, Extended& value)
{
  // Assigned only after the arithmetic succeeded: on an error the box keeps its value.
  value = CustomFunction(idx, value);
}
