// SPDX-License-Identifier: MIT
// The demo program: one window with five calculator boxes.

#include <quidlet/classlib/Forms.h>
#include <quidlet/winapi/WinApi.h>

#include "Form1.h"

#include <cstdlib>

int main(int argc, char** argv)
{
  Application->Initialize(argc, argv);
  Application->CreateForm(Form1);
  // The start-up test's switch: queue the close request the window's close
  // button sends, so the program starts, shows its window and ends by itself.
  if (std::getenv("QUIDLET_DEMO_CLOSE_AT_START")) PostMessageA(Form1->Handle(), WM_CLOSE, 0, 0);
  Application->Run();
  return 0;
}
