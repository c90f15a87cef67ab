// SPDX-License-Identifier: MIT
#pragma once
// The demo's main window: five calculator boxes with their labels, created
// from the window's stored description ("TFORM1").

#include <quidlet/classlib/Forms.h>
#include <quidlet/classlib/StdCtrls.h>

#include <quidlet/Quidlet.h>

class TForm1 : public TForm {
  QUIDLET_OBJECT(TForm1, TForm)

public:
  explicit TForm1(TComponent* AOwner);

  // Published component fields: the form reader stores each control it
  // creates from the description in the field of the same name.
  TQuidlet* Quidlet1 = nullptr;
  TQuidlet* Quidlet2 = nullptr;
  TQuidlet* Quidlet3 = nullptr;
  TQuidlet* Quidlet4 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TQuidlet* Quidlet5 = nullptr;

  // Published method, bound by name to Quidlet5's OnExtraButtonClick.
  void Quidlet5ExtraButtonClick(TObject* Sender, int idx, Extended& value);
};

extern TForm1* Form1;
