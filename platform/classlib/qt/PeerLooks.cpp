// SPDX-License-Identifier: MIT
// A peer's font, colours and cursor (ControlPeer::ApplyFont, ApplyColor,
// ApplyCursor) and the palettes made for them.
#include "classlib/qt/PeerLooks.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <vector>

#include <QVarLengthArray>

#include <quidlet/classlib/Forms.h>
#include "classlib/qt/BoundedCache.h"
#include "classlib/qt/ControlPeer.h"
#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/HostWindow.h"

namespace quidlet {

// The peers inside w apply their fonts and colours again, after w's changed:
// one that showed its parent's font or colours may now need its own.
void reapplyChildren(QWidget* w, bool fonts, bool colors)
{
  for (QObject* child : w->children())
    if (ControlPeer* peer = ControlPeer::of(child); peer && peer->control()) {
      if (fonts || colors) peer->ApplyFont();
      if (colors) peer->ApplyColor();
    }
}

namespace {

// The palette setOwnColors makes from a widget's palette and the colours
// asked for. Boxes and buttons made together start from the same palette and
// ask for the same colours, so the few last answers are kept: working one out
// costs more than the setPalette it leads to.
struct PaletteKey {
  qint64 from = 0, app = 0; // cache keys of the widget's and the system colours' palettes
  bool window = false;
  bool hosted = false;
  QVarLengthArray<std::pair<int, TColor>, 6> colors; // role, colour

  friend bool operator==(const PaletteKey& a, const PaletteKey& b)
  {
    return a.from == b.from && a.app == b.app && a.window == b.window && a.hosted == b.hosted &&
           a.colors == b.colors;
  }
  friend size_t qHash(const PaletteKey& key, size_t seed)
  {
    seed = qHashMulti(seed, key.from, key.app, key.window, key.hosted);
    for (const auto& [role, color] : key.colors) seed = qHashMulti(seed, role, color);
    return seed;
  }
};

struct MadePalette {
  QPalette palette;
  bool changed = false; // false: the widget shows these colours already
};

BoundedCache<PaletteKey, MadePalette>& madePalettes()
{
  static BoundedCache<PaletteKey, MadePalette> made(8);
  return made;
}

void forgetMadePalettes() { madePalettes().clear(); }

// The host program's widget when w is a child widget of a control placed in
// one: its system colours are the host's, not the application's.
QWidget* hostOf(QWidget* w)
{
  if (w->isWindow()) return nullptr;
  ControlPeer* peer = ControlPeer::of(w);
  TControl* control = peer ? peer->control() : nullptr;
  if (!control || !IsHosted(control)) return nullptr;
  return hostWidget(GetParentWindow(control)->ParentWindow());
}

constexpr QPalette::ColorGroup Groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// A colour as each colour group shows it. A system colour is the system's
// in every group, so a disabled control shows the theme's disabled variant
// (grey text), as native controls do; a colour of the control's own is the
// same in all three.
using GroupColors = std::array<QColor, std::size(Groups)>;
GroupColors groupColors(TColor color, const QPalette& system)
{
  GroupColors wanted;
  for (std::size_t g = 0; g < wanted.size(); ++g) {
    if (color >= 0 && g > 0) {
      wanted[g] = wanted[0];
      continue;
    }
    QPalette inGroup = system;
    inGroup.setCurrentColorGroup(Groups[g]);
    wanted[g] = toQColor(color, inGroup);
  }
  return wanted;
}

bool shows(const QPalette& pal, QPalette::ColorRole role, const GroupColors& wanted)
{
  for (std::size_t g = 0; g < wanted.size(); ++g)
    if (pal.color(Groups[g], role) != wanted[g]) return false;
  return true;
}

// A palette with w's own colours but those of the roles in drop: they come
// from the parent again.
QPalette withoutRoles(const QPalette& pal, const std::vector<QPalette::ColorRole>& drop)
{
  QPalette kept;
  for (int r = 0; r < QPalette::NColorRoles; ++r) {
    const auto role = static_cast<QPalette::ColorRole>(r);
    if (role == QPalette::NoRole || std::find(drop.begin(), drop.end(), role) != drop.end()) continue;
    for (QPalette::ColorGroup g : Groups)
      if (pal.isBrushSet(g, role)) kept.setBrush(g, role, pal.brush(g, role));
  }
  return kept;
}

MadePalette makePalette(QWidget* w, std::initializer_list<PaletteColor> colors, QWidget* host)
{
  MadePalette made;
  made.palette = w->palette();
  QPalette& pal = made.palette;
  const QPalette system = host ? host->palette() : QGuiApplication::palette();
  // What a hosted widget shows of a colour it does not own.
  const QPalette& hostParent = w->parentWidget() ? w->parentWidget()->palette() : system;
  // Hosted, a system colour that the parent shows anyway is not made the
  // widget's own (nor kept as such): it then follows the host program's
  // palette and style as they change, as Qt widgets do.
  if (host) {
    std::vector<QPalette::ColorRole> drop;
    for (const PaletteColor& c : colors) {
      if (c.color >= 0) continue;
      const bool anyOwned = std::any_of(std::begin(Groups), std::end(Groups),
                                        [&](QPalette::ColorGroup g) { return pal.isBrushSet(g, c.role); });
      if (anyOwned && shows(hostParent, c.role, groupColors(c.color, system))) drop.push_back(c.role);
    }
    if (!drop.empty()) {
      pal = withoutRoles(pal, drop);
      made.changed = true;
    }
  }
  for (const PaletteColor& c : colors) {
    const GroupColors wanted = groupColors(c.color, system);
    bool owned = true, anyOwned = false;
    for (std::size_t g = 0; g < wanted.size(); ++g) {
      const bool set = pal.isBrushSet(Groups[g], c.role);
      anyOwned = anyOwned || set;
      owned = owned && set && pal.color(Groups[g], c.role) == wanted[g];
    }
    if (owned) continue;
    // A system colour that a window shows from the system's palette, or a
    // child widget from its parent, in every group is left to them.
    if (c.color < 0 && !anyOwned) {
      const QPalette& from = host ? hostParent : w->isWindow() ? system : std::as_const(pal);
      if (shows(from, c.role, wanted)) continue;
    }
    for (std::size_t g = 0; g < wanted.size(); ++g) pal.setColor(Groups[g], c.role, wanted[g]);
    made.changed = true;
  }
  return made;
}

} // namespace

void setOwnColors(QWidget* w, std::initializer_list<PaletteColor> colors)
{
  dropWithApplication<forgetMadePalettes>(false);
  QWidget* host = hostOf(w);
  PaletteKey key;
  key.from = w->palette().cacheKey();
  key.app = host ? host->palette().cacheKey() : QGuiApplication::palette().cacheKey();
  key.window = w->isWindow();
  key.hosted = host != nullptr;
  for (const PaletteColor& c : colors) key.colors.append({c.role, c.color});
  BoundedCache<PaletteKey, MadePalette>& cache = madePalettes();
  const MadePalette* made = cache.find(key);
  if (!made) made = &cache.insert(std::move(key), makePalette(w, colors, host));
  if (!made->changed) return;
  const QPalette palette = made->palette; // the children's turn below may add to the cache
  w->setPalette(palette);
  reapplyChildren(w, false, true);
}

void setOwnFont(QWidget* w, const QFont& font)
{
  if (w->font() == font && (w->testAttribute(Qt::WA_SetFont) || !w->isWindow())) return;
  w->setFont(font);
  reapplyChildren(w, true, false);
}

void ControlPeer::ApplyFont()
{
  if (!m_control) return;
  QWidget* w = widget();
  setOwnFont(w, toQFont(*m_control->Font()));
  const TColor textColor = m_control->Font()->Color();
  setOwnColors(w, {{QPalette::WindowText, textColor}, {QPalette::Text, textColor}, {QPalette::ButtonText, textColor}});
}

void ControlPeer::ApplyColor()
{
  if (!m_control) return;
  const TColor color = m_control->Color();
  setOwnColors(widget(), {{QPalette::Window, color}, {QPalette::Base, color}});
}

static Qt::CursorShape cursorShape(TCursor cursor)
{
  switch (cursor) {
  case crNone: return Qt::BlankCursor;
  case crCross: return Qt::CrossCursor;
  case crIBeam: return Qt::IBeamCursor;
  case crSizeNESW: return Qt::SizeBDiagCursor;
  case crSizeNS: return Qt::SizeVerCursor;
  case crSizeNWSE: return Qt::SizeFDiagCursor;
  case crSizeWE: return Qt::SizeHorCursor;
  case crUpArrow: return Qt::UpArrowCursor;
  case crHourGlass: return Qt::WaitCursor;
  case crDrag: return Qt::DragMoveCursor;
  case crNoDrop:
  case crNo: return Qt::ForbiddenCursor;
  case crHSplit: return Qt::SplitHCursor;
  case crVSplit: return Qt::SplitVCursor;
  case crAppStart: return Qt::BusyCursor;
  case crHelp: return Qt::WhatsThisCursor;
  case crHandPoint: return Qt::PointingHandCursor;
  case crSizeAll: return Qt::SizeAllCursor;
  default: return Qt::ArrowCursor;
  }
}

void ControlPeer::ApplyCursor()
{
  if (!m_control) return;
  QWidget* w = widget();
  const std::optional<Qt::CursorShape> shape =
      m_control->Cursor() == crDefault ? defaultCursor() : cursorShape(m_control->Cursor());
  if (!shape) {
    if (w->testAttribute(Qt::WA_SetCursor)) w->unsetCursor();
  } else if (!w->testAttribute(Qt::WA_SetCursor) || w->cursor().shape() != *shape) {
    w->setCursor(*shape);
  }
}

} // namespace quidlet
