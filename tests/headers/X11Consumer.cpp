// SPDX-License-Identifier: MIT
// An X11 program that also shows the box: our headers first, then Xlib's,
// whose macros (KeyPress, None, Bool, Status ...) would otherwise rewrite our
// declarations. Xlib's Screen and ours live side by side.

#include <quidlet/Quidlet.h>
#include <quidlet/winapi/WinApi.h>

#include <X11/Xlib.h>

#include <type_traits>

static_assert(!std::is_same_v<::Screen, quidlet::TScreen>);
static_assert(std::is_same_v<decltype(quidlet::Screen), quidlet::TScreen*>);

int ScreenWidths(Display* X)
{
  ::Screen* XScreen = DefaultScreenOfDisplay(X);
  return WidthOfScreen(XScreen) + quidlet::Screen->Width();
}

// Xlib's macros are in force after our headers, and still mean Xlib's.
static_assert(KeyPress == 2 && None == 0L && True == 1);

int main()
{
  quidlet::TQuidlet* Box = nullptr;
  Display* X = XOpenDisplay(nullptr);
  int Width = X ? ScreenWidths(X) : 0;
  return Box == nullptr && Width >= 0 ? 0 : 1;
}
