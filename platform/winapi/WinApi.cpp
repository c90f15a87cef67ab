// SPDX-License-Identifier: MIT
// The Windows calls over the class library.

#include <quidlet/winapi/WinApi.h>

#include <quidlet/classlib/Controls.h>
#include <quidlet/classlib/Platform.h>

namespace quidlet {

// Implements a handful of Windows calls on top of the class library. Most calls forward to it or
// answer from it, while a device context is just a heap object holding a font pointer. GetDC
// creates one with the system font, SelectObject swaps the font, GetTextMetricsA measures it, and
// ReleaseDC must come last.
struct HDC__ {
  const TFont* Font; // the selected font
};

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
  return PostWindowMessage(hWnd, Msg, wParam, lParam) ? TRUE : FALSE;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
  return SendWindowMessage(hWnd, Msg, wParam, lParam);
}

HWND GetFocus() { return FocusedWindow(); }

HDC GetDC(HWND) { return new HDC__{&SystemFont()}; }

int ReleaseDC(HWND, HDC hDC)
{
  if (!hDC) return 0;
  delete hDC;
  return 1;
}

HGDIOBJ SelectObject(HDC hDC, HGDIOBJ Object)
{
  if (!hDC || !Object) return nullptr;
  const TFont* previous = hDC->Font;
  // Only the pointer is kept, so the font must outlive its selection.
  hDC->Font = static_cast<const TFont*>(Object);
  return previous;
}

BOOL GetTextMetricsA(HDC hDC, TEXTMETRIC* Metrics)
{
  if (!hDC || !Metrics || !hDC->Font) return FALSE;
  *Metrics = TEXTMETRIC{};
  Metrics->tmHeight = FontTextHeight(*hDC->Font);
  return TRUE;
}

int GetSystemMetrics(int Index)
{
  switch (Index) {
  case SM_CXSCREEN: return PrimaryScreenWidth();
  case SM_CYSCREEN: return PrimaryScreenHeight();
  case SM_CYBORDER: return 1;
  default: return 0;
  }
}

BOOL GetCursorPos(TPoint* Point)
{
  if (!Point) return FALSE;
  *Point = MouseCursorPos();
  return TRUE;
}

BOOL PtInRect(const TRect* Rect, TPoint Point)
{
  if (!Rect) return FALSE;
  // Right and bottom are exclusive: with Left 0 and Right 10, X 9 is inside and 10 is not.
  return Point.X >= Rect->Left && Point.X < Rect->Right && Point.Y >= Rect->Top && Point.Y < Rect->Bottom;
}

} // namespace quidlet
