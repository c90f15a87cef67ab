// SPDX-License-Identifier: MIT
// A program that does not ask for the short names: the library's names are
// reached through quidlet::, and its own global names of the same spelling
// (very common ones: String, Exception, Screen, Point) stay unambiguous.

#include <quidlet/Quidlet.h>
#include <quidlet/TabForm.h>
#include <quidlet/winapi/WinApi.h>

#include <string>

struct String { std::string Text; };
struct Exception {};
struct Screen { int Number = 0; };
struct Application {};
int Point(int X) { return X; }
using BOOL = bool;
constexpr int WM_PAINT = 15;

// A class of the program's own, declared and published with the library's
// macros outside the library's namespace.
enum TTint { ttLight, ttDark };
QUIDLET_ENUM_NAMES(TTint, "ttLight", "ttDark")
QUIDLET_DECLARE_EXCEPTION(ETintError, quidlet::Exception);

class TTintedBox : public quidlet::TQuidlet {
  QUIDLET_OBJECT(TTintedBox, quidlet::TQuidlet)

public:
  using TQuidlet::TQuidlet;
  TTint Tint = ttLight;
};

QUIDLET_PUBLISHED(TTintedBox, B)
{
  B.Enum("Tint", &TTintedBox::Tint, &TTintedBox::Tint);
}

int main(int argc, char** argv)
{
  String S{"unqualified names are the program's own"};
  Screen Mine;
  BOOL Flag = Point(WM_PAINT) == 15;
  quidlet::Application->Initialize(argc, argv);
  quidlet::TForm* Form = nullptr;
  quidlet::Application->CreateForm(Form);
  auto* Box = new TTintedBox(Form);
  Box->SetParent(Form);
  Box->OnExtraButtonClick = [](quidlet::TObject*, int, quidlet::Extended& Value) {
    Value = quidlet::ExtMul(Value, 2);
  };
  Box->Perform(quidlet::WM_CHAR, '7', 0);
  if (Box->Text() != "7") throw ETintError("not typed");
  quidlet::TTabForm* Popup = Box->Popup();
  quidlet::String Text = Box->Text();
  return Flag && Mine.Number == 0 && !S.Text.empty() && !Popup && Text == "7" &&
                 quidlet::Screen->Width() > 0
           ? 0
           : 1;
}
