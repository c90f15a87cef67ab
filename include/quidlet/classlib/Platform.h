// SPDX-License-Identifier: MIT
#pragma once
// Facts about the screen, the mouse and fonts that the Windows calls of
// platform/winapi need, answered by the widget set; and the overrides
// through which tests fix them.

#include <functional>

#include <quidlet/classlib/Classes.h>
#include <quidlet/classlib/Graphics.h>

namespace quidlet {

// Height and width of the primary screen in pixels.
int PrimaryScreenHeight();
int PrimaryScreenWidth();
// The part of the screen holding Point that windows may use (panels and
// docks left out), in screen coordinates; the nearest screen's when Point is
// on none. With the screen height overridden: the primary screen that high.
// On Wayland, where no client knows where its windows are: no bounds at all.
TRect ScreenWorkAreaAt(TPoint Point);
// The mouse cursor's position in screen coordinates.
TPoint MouseCursorPos();
// The clipboard's text; empty when it holds none.
String ClipboardText();
// The font a screen device context starts with (the "system font").
const TFont& SystemFont();
// The text height (ascent + descent) of a font, in pixels.
int FontTextHeight(const TFont& Font);
// Width in pixels of Text drawn in Font.
int FontTextWidth(const TFont& Font, const String& Text);

// Test overrides; Clear... restores the real value.
void OverrideScreenHeight(int Height);
void ClearScreenHeightOverride();
void OverrideCursorPos(TPoint Pos);
void ClearCursorPosOverride();
// The system font's description; FontTextHeight then measures it as any font.
void OverrideSystemFont(const TFont& Font);
void ClearSystemFontOverride();
// Replaces FontTextHeight's measurement (for every font, the system font
// included); an empty function restores it.
void OverrideFontTextHeight(std::function<int(const TFont& Font)> Measure);

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
