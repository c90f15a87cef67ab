// Screen, mouse and font facts from Qt, with the overrides tests set.

#include "classlib/Platform.h"

#include <algorithm>
#include <climits>
#include <optional>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/TextLayoutCache.h"

namespace {
std::optional<int> ScreenHeightOverride;
std::optional<TPoint> CursorPosOverride;
std::unique_ptr<TFont> SystemFontOverride;
std::function<int(const TFont&)> TextHeightOverride;

// The system font as the library describes it, from Qt's application font.
TFont& QtSystemFont()
{
  static TFont font;
  static bool filled = false;
  if (!filled && QGuiApplication::instance()) {
    filled = true;
    const QFont f = QGuiApplication::font();
    font.SetName(f.family().toStdString());
    if (f.pixelSize() > 0)
      font.SetHeight(-f.pixelSize());
    else
      font.SetSize(static_cast<int>(f.pointSizeF() + 0.5));
  }
  return font;
}
} // namespace

int PrimaryScreenHeight()
{
  if (ScreenHeightOverride) return *ScreenHeightOverride;
  QScreen* screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? screen->geometry().height() : 0;
}

int PrimaryScreenWidth()
{
  QScreen* screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? screen->geometry().width() : 0;
}

TRect ScreenWorkAreaAt(TPoint Point)
{
  if (ScreenHeightOverride) return {0, 0, PrimaryScreenWidth(), *ScreenHeightOverride};
  if (!QGuiApplication::instance()) return {};
  // A Wayland client is never told where its windows are, so no point of
  // its own is near any edge; the compositor keeps its popups on screen.
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
    return {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  const QPoint at(Point.X, Point.Y);
  QScreen* screen = QGuiApplication::screenAt(at);
  if (!screen) {
    // Off every screen: the nearest one, as a window placed there would be moved to.
    qint64 best = -1;
    for (QScreen* s : QGuiApplication::screens()) {
      const QRect g = s->geometry();
      const qint64 dx = std::max({qint64(g.left()) - at.x(), qint64(0), qint64(at.x()) - g.right()});
      const qint64 dy = std::max({qint64(g.top()) - at.y(), qint64(0), qint64(at.y()) - g.bottom()});
      const qint64 distance = dx * dx + dy * dy;
      if (best < 0 || distance < best) {
        best = distance;
        screen = s;
      }
    }
  }
  if (!screen) return {};
  const QRect r = screen->availableGeometry();
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

TPoint MouseCursorPos()
{
  if (CursorPosOverride) return *CursorPosOverride;
  if (!QGuiApplication::instance()) return {};
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

const TFont& SystemFont()
{
  if (SystemFontOverride) return *SystemFontOverride;
  return QtSystemFont();
}

int FontTextHeight(const TFont& Font)
{
  if (TextHeightOverride) return TextHeightOverride(Font);
  if (!QGuiApplication::instance()) return Font.Height() < 0 ? -Font.Height() + 2 : Font.Height();
  if (&Font == &QtSystemFont()) return QFontMetrics(QGuiApplication::font()).height();
  return LineHeightOf(Font);
}

int FontTextWidth(const TFont& Font, const String& Text)
{
  if (!QGuiApplication::instance()) return 0;
  if (Text.empty()) return 0;
  return PreparedTextFor(QString::fromStdString(Text), ToQFont(Font)).Width;
}

void OverrideScreenHeight(int Height) { ScreenHeightOverride = Height; }
void ClearScreenHeightOverride() { ScreenHeightOverride.reset(); }
void OverrideCursorPos(TPoint Pos) { CursorPosOverride = Pos; }
void ClearCursorPosOverride() { CursorPosOverride.reset(); }

void OverrideSystemFont(const TFont& Font)
{
  if (!SystemFontOverride) SystemFontOverride = std::make_unique<TFont>();
  SystemFontOverride->Assign(&Font);
}

void ClearSystemFontOverride() { SystemFontOverride.reset(); }
void OverrideFontTextHeight(std::function<int(const TFont& Font)> Measure) { TextHeightOverride = std::move(Measure); }
