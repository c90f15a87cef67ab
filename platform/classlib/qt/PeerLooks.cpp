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

#include <quidlet/classlib/Forms.h>
#include "classlib/qt/ControlPeer.h"
#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/HostWindow.h"

namespace quidlet {

// The peers inside w apply their fonts and colours again, after w's changed:
// one that showed its parent's font or colours may now need its own.
void ReapplyChildren(QWidget* w, bool fonts, bool colors)
{
  for (QObject* child : w->children())
    if (ControlPeer* peer = ControlPeer::of(child); peer && peer->control()) {
      if (fonts || colors) peer->ApplyFont();
      if (colors) peer->ApplyColor();
    }
}

namespace {

// The palette SetOwnColors makes from a widget's palette and the colours
// asked for. Boxes and buttons made together start from the same palette and
// ask for the same colours, so the few last answers are kept: working one out
// costs more than the setPalette it leads to.
struct TMadePalette {
  qint64 From = 0, App = 0; // cache keys of the widget's and the system colours' palettes
  bool Window = false;
  bool Hosted = false;
  std::vector<std::pair<QPalette::ColorRole, TColor>> Colors;
  bool Changed = false;
  QPalette Made;
};

std::vector<TMadePalette>& MadePalettes()
{
  static std::vector<TMadePalette> Made;
  return Made;
}

void ForgetMadePalettes() { MadePalettes().clear(); }

// The host program's widget when w is a child widget of a control placed in
// one: its system colours are the host's, not the application's.
QWidget* HostOf(QWidget* w)
{
  if (w->isWindow()) return nullptr;
  ControlPeer* peer = ControlPeer::of(w);
  TControl* control = peer ? peer->control() : nullptr;
  if (!control || !IsHosted(control)) return nullptr;
  return HostWidget(GetParentWindow(control)->ParentWindow());
}

constexpr QPalette::ColorGroup Groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// A colour as each colour group shows it. A system colour is the system's
// in every group, so a disabled control shows the theme's disabled variant
// (grey text), as native controls do; a colour of the control's own is the
// same in all three.
using GroupColors = std::array<QColor, std::size(Groups)>;
GroupColors Wanted(TColor color, const QPalette& system)
{
  GroupColors wanted;
  for (std::size_t g = 0; g < wanted.size(); ++g) {
    if (color >= 0 && g > 0) {
      wanted[g] = wanted[0];
      continue;
    }
    QPalette inGroup = system;
    inGroup.setCurrentColorGroup(Groups[g]);
    wanted[g] = ToQColor(color, inGroup);
  }
  return wanted;
}

bool Shows(const QPalette& pal, QPalette::ColorRole role, const GroupColors& wanted)
{
  for (std::size_t g = 0; g < wanted.size(); ++g)
    if (pal.color(Groups[g], role) != wanted[g]) return false;
  return true;
}

// A palette with w's own colours but those of the roles in drop: they come
// from the parent again.
QPalette WithoutRoles(const QPalette& pal, const std::vector<QPalette::ColorRole>& drop)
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

TMadePalette MakePalette(QWidget* w, std::initializer_list<PaletteColor> colors, QWidget* host)
{
  TMadePalette made;
  made.Made = w->palette();
  QPalette& pal = made.Made;
  const QPalette system = host ? host->palette() : QGuiApplication::palette();
  // What a hosted widget shows of a colour it does not own.
  const QPalette& hostParent = w->parentWidget() ? w->parentWidget()->palette() : system;
  // Hosted, a system colour that the parent shows anyway is not made the
  // widget's own (nor kept as such): it then follows the host program's
  // palette and style as they change, as Qt widgets do.
  if (host) {
    std::vector<QPalette::ColorRole> drop;
    for (const PaletteColor& c : colors) {
      if (c.Color >= 0) continue;
      const bool anyOwned = std::any_of(std::begin(Groups), std::end(Groups),
                                        [&](QPalette::ColorGroup g) { return pal.isBrushSet(g, c.Role); });
      if (anyOwned && Shows(hostParent, c.Role, Wanted(c.Color, system))) drop.push_back(c.Role);
    }
    if (!drop.empty()) {
      pal = WithoutRoles(pal, drop);
      made.Changed = true;
    }
  }
  for (const PaletteColor& c : colors) {
    const GroupColors wanted = Wanted(c.Color, system);
    bool owned = true, anyOwned = false;
    for (std::size_t g = 0; g < wanted.size(); ++g) {
      const bool set = pal.isBrushSet(Groups[g], c.Role);
      anyOwned = anyOwned || set;
      owned = owned && set && pal.color(Groups[g], c.Role) == wanted[g];
    }
    if (owned) continue;
    // A system colour that a window shows from the system's palette, or a
    // child widget from its parent, in every group is left to them.
    if (c.Color < 0 && !anyOwned) {
      const QPalette& from = host ? hostParent : w->isWindow() ? system : std::as_const(pal);
      if (Shows(from, c.Role, wanted)) continue;
    }
    for (std::size_t g = 0; g < wanted.size(); ++g) pal.setColor(Groups[g], c.Role, wanted[g]);
    made.Changed = true;
  }
  return made;
}

} // namespace

void SetOwnColors(QWidget* w, std::initializer_list<PaletteColor> colors)
{
  constexpr std::size_t MaxPalettes = 8;
  DropWithApplication<ForgetMadePalettes>(false);
  QWidget* host = HostOf(w);
  const qint64 from = w->palette().cacheKey(),
               app = host ? host->palette().cacheKey() : QGuiApplication::palette().cacheKey();
  const bool window = w->isWindow();
  auto sameColors = [&](const TMadePalette& m) {
    return std::equal(m.Colors.begin(), m.Colors.end(), colors.begin(), colors.end(),
                      [](const auto& a, const PaletteColor& b) { return a.first == b.Role && a.second == b.Color; });
  };
  std::vector<TMadePalette>& cache = MadePalettes();
  auto it = std::find_if(cache.begin(), cache.end(), [&](const TMadePalette& m) {
    return m.From == from && m.App == app && m.Window == window && m.Hosted == (host != nullptr) &&
           sameColors(m);
  });
  if (it == cache.end()) {
    if (cache.size() >= MaxPalettes) cache.erase(cache.begin());
    TMadePalette made = MakePalette(w, colors, host);
    made.From = from;
    made.App = app;
    made.Window = window;
    made.Hosted = host != nullptr;
    for (const PaletteColor& c : colors) made.Colors.emplace_back(c.Role, c.Color);
    cache.push_back(std::move(made));
    it = cache.end() - 1;
  }
  if (!it->Changed) return;
  w->setPalette(it->Made);
  ReapplyChildren(w, false, true);
}

void SetOwnFont(QWidget* w, const QFont& font)
{
  if (w->font() == font && (w->testAttribute(Qt::WA_SetFont) || !w->isWindow())) return;
  w->setFont(font);
  ReapplyChildren(w, true, false);
}

void ControlPeer::ApplyFont()
{
  if (!m_control) return;
  QWidget* w = widget();
  SetOwnFont(w, ToQFont(*m_control->Font()));
  const TColor textColor = m_control->Font()->Color();
  SetOwnColors(w, {{QPalette::WindowText, textColor}, {QPalette::Text, textColor}, {QPalette::ButtonText, textColor}});
}

void ControlPeer::ApplyColor()
{
  if (!m_control) return;
  const TColor color = m_control->Color();
  SetOwnColors(widget(), {{QPalette::Window, color}, {QPalette::Base, color}});
}

static Qt::CursorShape CursorShape(TCursor cursor)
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
      m_control->Cursor() == crDefault ? defaultCursor() : CursorShape(m_control->Cursor());
  if (!shape) {
    if (w->testAttribute(Qt::WA_SetCursor)) w->unsetCursor();
  } else if (!w->testAttribute(Qt::WA_SetCursor) || w->cursor().shape() != *shape) {
    w->setCursor(*shape);
  }
}

} // namespace quidlet
