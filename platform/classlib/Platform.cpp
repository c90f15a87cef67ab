// SPDX-License-Identifier: MIT
// Screen, mouse and font facts from the widget set, with the overrides tests set.

#include <quidlet/classlib/Platform.h>

#include <optional>

#include <quidlet/classlib/WidgetSet.h>

namespace quidlet {

namespace {
// An empty override means the widget set is asked. The height override also decides
// ScreenWorkAreaAt.
std::optional<int> ScreenHeightOverride;
std::optional<TPoint> CursorPosOverride;
std::unique_ptr<TFont> SystemFontOverride;
std::function<int(const TFont&)> TextHeightOverride;

// The toolkit's default font as the library describes it, once it has one.
TFont& ToolkitSystemFont()
{
  // Callers get a reference to this one object. Asked for before the widget set has started, it is
  // a default TFont, filled in place by the first call after the start.
  static TFont font;
  static bool filled = false;
  if (!filled && WidgetSet().Started()) {
    // Set before the call, so coming back here from within GetSystemFont does not ask a second
    // time.
    filled = true;
    WidgetSet().GetSystemFont(font);
  }
  return font;
}
} // namespace

int PrimaryScreenHeight()
{
  if (ScreenHeightOverride) return *ScreenHeightOverride;
  return WidgetSet().PrimaryScreenHeight();
}

int PrimaryScreenWidth() { return WidgetSet().PrimaryScreenWidth(); }

TRect ScreenWorkAreaAt(TPoint Point)
{
  // With the height overridden the work area is the whole screen from the origin, whatever Point
  // is; the width still comes from the widget set.
  if (ScreenHeightOverride) return {0, 0, PrimaryScreenWidth(), *ScreenHeightOverride};
  return WidgetSet().WorkAreaAt(Point);
}

TPoint MouseCursorPos()
{
  if (CursorPosOverride) return *CursorPosOverride;
  return WidgetSet().CursorPos();
}

String ClipboardText() { return WidgetSet().ClipboardText(); }

const TFont& SystemFont()
{
  if (SystemFontOverride) return *SystemFontOverride;
  return ToolkitSystemFont();
}

int FontTextHeight(const TFont& Font)
{
  if (TextHeightOverride) return TextHeightOverride(Font);
  TWidgetSet& WS = WidgetSet();
  // Without a running toolkit there is nothing to measure with: a Height of -11 gives 13, a Height
  // of 13 gives 13.
  if (!WS.Started()) return Font.Height() < 0 ? -Font.Height() + 2 : Font.Height();
  // Compared by address: an equal copy, or the font set by OverrideSystemFont, is measured by
  // LineHeight instead.
  if (&Font == &ToolkitSystemFont()) return WS.SystemFontLineHeight();
  return WS.LineHeight(Font);
}

int FontTextWidth(const TFont& Font, const String& Text)
{
  TWidgetSet& WS = WidgetSet();
  if (!WS.Started() || Text.empty()) return 0;
  return WS.TextWidth(Font, Text);
}

void OverrideScreenHeight(int Height) { ScreenHeightOverride = Height; }
void ClearScreenHeightOverride() { ScreenHeightOverride.reset(); }
void OverrideCursorPos(TPoint Pos) { CursorPosOverride = Pos; }
void ClearCursorPosOverride() { CursorPosOverride.reset(); }

void OverrideSystemFont(const TFont& Font)
{
  if (!SystemFontOverride) SystemFontOverride = std::make_unique<TFont>();
  // A repeated override assigns into the same object, so references from SystemFont() stay valid
  // until ClearSystemFontOverride destroys it.
  SystemFontOverride->Assign(&Font);
}

void ClearSystemFontOverride() { SystemFontOverride.reset(); }
// An empty Measure ends the override.
void OverrideFontTextHeight(std::function<int(const TFont& Font)> Measure) { TextHeightOverride = std::move(Measure); }

} // namespace quidlet
