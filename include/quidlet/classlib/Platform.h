// SPDX-License-Identifier: MIT
#pragma once
// Facts about the screen, the mouse and fonts that the Windows calls of
// platform/winapi need, answered by the widget set; and the overrides
// through which tests fix them.

#include <quidlet/Export.h>
#include <functional>

#include <quidlet/classlib/Classes.h>
#include <quidlet/classlib/Graphics.h>

namespace quidlet {

// Height and width of the primary screen in pixels.
QUIDLET_EXPORT int PrimaryScreenHeight();
QUIDLET_EXPORT int PrimaryScreenWidth();
// The part of the screen holding Point that windows may use (panels and
// docks left out), in screen coordinates; the nearest screen's when Point is
// on none. With the screen height overridden: the primary screen that high.
// On Wayland, where no client knows where its windows are: no bounds at all.
QUIDLET_EXPORT TRect ScreenWorkAreaAt(TPoint Point);
// The mouse cursor's position in screen coordinates.
QUIDLET_EXPORT TPoint MouseCursorPos();
// The clipboard's text; empty when it holds none.
QUIDLET_EXPORT String ClipboardText();
// The font a screen device context starts with (the "system font").
QUIDLET_EXPORT const TFont& SystemFont();
// The text height (ascent + descent) of a font, in pixels.
QUIDLET_EXPORT int FontTextHeight(const TFont& Font);
// Width in pixels of Text drawn in Font.
QUIDLET_EXPORT int FontTextWidth(const TFont& Font, const String& Text);

// Test overrides; Clear... restores the real value.
QUIDLET_EXPORT void OverrideScreenHeight(int Height);
QUIDLET_EXPORT void ClearScreenHeightOverride();
QUIDLET_EXPORT void OverrideCursorPos(TPoint Pos);
QUIDLET_EXPORT void ClearCursorPosOverride();
// The system font's description; FontTextHeight then measures it as any font.
QUIDLET_EXPORT void OverrideSystemFont(const TFont& Font);
QUIDLET_EXPORT void ClearSystemFontOverride();
// Replaces FontTextHeight's measurement (for every font, the system font
// included); an empty function restores it.
QUIDLET_EXPORT void OverrideFontTextHeight(std::function<int(const TFont& Font)> Measure);

} // namespace quidlet

#include <quidlet/rtl/ShortNames.h>
