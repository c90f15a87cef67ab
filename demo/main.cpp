// The demo program: one window with five calculator boxes.

#include "classlib/Forms.h"

#include "Form1.h"

int main(int argc, char** argv)
{
  Application->Initialize(argc, argv);
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
