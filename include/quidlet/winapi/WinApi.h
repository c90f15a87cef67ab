// SPDX-License-Identifier: MIT
#pragma once
// The few Windows calls the control makes, over the class library.

#include <quidlet/Export.h>
#include <cstdint>

#include <quidlet/classlib/Classes.h>
#include <quidlet/classlib/Graphics.h>
#include <quidlet/classlib/Messages.h>

#include <quidlet/classlib/WinNamesBegin.h>
namespace quidlet {

using BOOL = int;
using UINT = uint32_t;
using LONG = int32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Device contexts and the objects selected into them. Handles are opaque;
// a font handle is the library font's address (TFont*), as Font->Handle
// would give it.
struct HDC__;
using HDC = HDC__*;
using HGDIOBJ = const void*;
using HFONT = const TFont*;

struct QUIDLET_EXPORT TEXTMETRIC {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
};
using TTextMetric = TEXTMETRIC;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYBORDER = 6;

// Queues the message for the window; it is handled after the current
// message, if the window still exists then. FALSE for a handle whose window
// is gone (nothing is queued).
QUIDLET_EXPORT BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Handles the message now and returns its result (0 for a window that is gone).
QUIDLET_EXPORT LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The window that has the keyboard focus, or nullptr.
QUIDLET_EXPORT HWND GetFocus();

// GetDC(nullptr): the screen's context, starting with the system font.
QUIDLET_EXPORT HDC GetDC(HWND hWnd);
QUIDLET_EXPORT int ReleaseDC(HWND hWnd, HDC hDC);
// Selects a font (HFONT) into the context; returns the previous one.
QUIDLET_EXPORT HGDIOBJ SelectObject(HDC hDC, HGDIOBJ Object);
// tmHeight is the selected font's text height (ascent + descent).
QUIDLET_EXPORT BOOL GetTextMetricsA(HDC hDC, TEXTMETRIC* Metrics);

QUIDLET_EXPORT int GetSystemMetrics(int Index);
QUIDLET_EXPORT BOOL GetCursorPos(TPoint* Point);
// Left and top edges inside, right and bottom edges outside.
QUIDLET_EXPORT BOOL PtInRect(const TRect* Rect, TPoint Point);

} // namespace quidlet
#include <quidlet/classlib/WinNamesEnd.h>

#include <quidlet/rtl/ShortNames.h>
