// SPDX-License-Identifier: MIT
#include "classlib/qt/SpeedButtonPeer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionToolButton>

#include <quidlet/classlib/Buttons.h>
#include "classlib/qt/BoundedCache.h"
#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/TextLayoutCache.h"
#include "classlib/qt/WinControlPeer.h"
#include "classlib/qt/StringQt.h"

namespace quidlet {

SpeedButtonLayout layoutSpeedButton(QSize client, QSize glyph, QSize text, int margin, int spacing)
{
  const int glyphWidth = glyph.isEmpty() ? 0 : glyph.width();
  const int glyphHeight = glyph.isEmpty() ? 0 : glyph.height();
  if (glyphWidth == 0 || text.width() == 0) spacing = 0;
  if (margin == -1) margin = (client.width() - (glyphWidth + spacing + text.width()) + 1) / 2;
  SpeedButtonLayout layout;
  layout.glyphPos = QPoint(margin, (client.height() - glyphHeight + 1) / 2);
  layout.textPos = QPoint(margin + glyphWidth + spacing, (client.height() - text.height() + 1) / 2);
  return layout;
}

QPixmap transparentGlyph(const QImage& image)
{
  if (image.isNull()) return {};
  QImage masked = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QRgb key = masked.pixel(0, masked.height() - 1) & RGB_MASK;
  for (int y = 0; y < masked.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < masked.width(); ++x)
      if (qAlpha(line[x]) == 255 && (line[x] & RGB_MASK) == key) line[x] = 0;
  }
  return QPixmap::fromImage(std::move(masked));
}

namespace {

// The keypad gives every one of its buttons a copy of one picture, and a
// window read again from its description decodes the same pictures again:
// masks are kept by picture content (compared exactly, not just hashed), so
// each is built once. Kept small; dropped before the application goes.
struct GlyphKey {
  QImage image;
  // QImage's == compares shared pictures by their data pointer and others
  // pixel by pixel: only what it compares first is hashed, so a picture
  // shared with one kept costs no pass over its pixels.
  friend bool operator==(const GlyphKey& a, const GlyphKey& b) { return a.image == b.image; }
  friend size_t qHash(const GlyphKey& key, size_t seed)
  {
    return qHashMulti(seed, key.image.width(), key.image.height(), static_cast<int>(key.image.format()));
  }
};

BoundedCache<GlyphKey, QPixmap>& glyphs()
{
  static BoundedCache<GlyphKey, QPixmap> made(64);
  return made;
}

void forgetGlyphs() { glyphs().clear(); }

QPixmap cachedTransparentGlyph(const QImage& image)
{
  if (image.isNull()) return {};
  dropWithApplication<forgetGlyphs>(false);
  if (const QPixmap* found = glyphs().find({image})) return *found;
  return glyphs().insert({image}, transparentGlyph(image));
}

// A one-pixel edge just inside r: TopLeft along the top and left, BottomRight
// along the bottom and right (which own the two far corners).
void drawEdge(QPainter& painter, const QRect& r, const QColor& TopLeft, const QColor& BottomRight)
{
  if (r.width() < 2 || r.height() < 2) return;
  painter.fillRect(r.x(), r.y(), r.width() - 1, 1, TopLeft);
  painter.fillRect(r.x(), r.y() + 1, 1, r.height() - 2, TopLeft);
  painter.fillRect(r.x(), r.bottom(), r.width(), 1, BottomRight);
  painter.fillRect(r.right(), r.y(), 1, r.height() - 1, BottomRight);
}

} // namespace

SpeedButtonPeer::SpeedButtonPeer(TSpeedButton* control, QWidget* parent)
    : QAbstractButton(parent), PeerOf(control)
{
  setFocusPolicy(Qt::NoFocus);
  // No face of its own: the parent's painting shows through a flat button.
  setAutoFillBackground(false);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(false);
  connect(this, &QAbstractButton::clicked, this, &SpeedButtonPeer::pressedByAccessibility);
  // The font and the caption come with the replay of the control's fields.
  GlyphChanged();
}

TSpeedButton* SpeedButtonPeer::button() const { return static_cast<TSpeedButton*>(m_control); }

void SpeedButtonPeer::ApplyText()
{
  if (!button()) return;
  setText(toQString(button()->Caption())); // also the accessible name
  m_captionStale = true;
  update();
}

void SpeedButtonPeer::ApplyFont()
{
  if (!button()) return;
  m_font = toQFont(*button()->Font());
  m_captionStale = true;
  update();
}

// Laid out once per change of caption or font, at the next paint; the layout
// itself is shared by every button with the same caption and font.
void SpeedButtonPeer::prepareCaption()
{
  m_captionStale = false;
  const QString caption = text();
  const PreparedText& prepared = preparedTextFor(caption, m_font);
  m_caption = prepared.text;
  m_captionSize = caption.isEmpty() ? QSize(0, 0) : QSize(prepared.width, prepared.height);
}

void SpeedButtonPeer::GlyphChanged()
{
  if (!button()) return;
  m_glyph = cachedTransparentGlyph(bitmapImage(*button()->Glyph()));
  update();
}

QSize SpeedButtonPeer::sizeHint() const
{
  if (!button()) return QAbstractButton::sizeHint();
  return QSize(button()->Width(), button()->Height());
}

void SpeedButtonPeer::ApplyColor()
{
  if (button() && button()->Drawing() != bdClassic) update();
}

void SpeedButtonPeer::paintEvent(QPaintEvent*)
{
  TSpeedButton* control = button();
  if (!control) return;
  QPainter painter(this);
  const QRect r = rect();
  const bool enabled = control->Enabled();
  const bool down = control->State() == bsDown && enabled;

  if (control->Drawing() != bdClassic && paintStyledFace(painter, down)) {
    // A styled face lies in the widget's own palette, system colours too.
    paintGlyphAndCaption(painter, down, toQColor(control->Font()->Color(), palette()));
    return;
  }
  if (!control->Flat()) {
    const QColor highlight = toQColor(clBtnHighlight), shadow = toQColor(clBtnShadow);
    const QColor dkShadow = toQColor(cl3DDkShadow), light = toQColor(cl3DLight);
    if (down) {
      drawEdge(painter, r, shadow, highlight);
      drawEdge(painter, r.adjusted(1, 1, -1, -1), dkShadow, light);
    } else {
      drawEdge(painter, r, highlight, dkShadow);
      drawEdge(painter, r.adjusted(1, 1, -1, -1), light, shadow);
    }
    const QRect face = r.adjusted(2, 2, -2, -2);
    if (!face.isEmpty()) painter.fillRect(face, toQColor(clBtnFace));
  } else if (down) {
    drawEdge(painter, r, toQColor(clBtnShadow), toQColor(clBtnHighlight));
  } else if (control->MouseInControl() && enabled) {
    drawEdge(painter, r, toQColor(clBtnHighlight), toQColor(clBtnShadow));
  }
  paintGlyphAndCaption(painter, down, toQColor(control->Font()->Color()));
}

bool SpeedButtonPeer::paintStyledFace(QPainter& painter, bool down)
{
  TSpeedButton* control = button();
  const bool hover = control->MouseInControl() && control->Enabled();
  if (control->Drawing() == bdStyledDropDown) {
    // A picture of the program's own wins over the style's arrow.
    QWidget* field = parentWidget();
    if (!m_glyph.isNull() || !field) return false;
    // The whole combo box as its edit field stands, drawn with this button
    // where its arrow goes: what shows here is what the style draws there.
    QStyleOptionComboBox option;
    option.initFrom(field);
    option.rect = field->rect().translated(-pos());
    option.editable = true;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    option.state &= ~QStyle::State_HasFocus;
    if (down) {
      option.state |= QStyle::State_Sunken | QStyle::State_On;
      option.activeSubControls = QStyle::SC_ComboBoxArrow;
    } else if (hover) {
      option.state |= QStyle::State_MouseOver;
      option.activeSubControls = QStyle::SC_ComboBoxArrow;
    }
    painter.save();
    painter.setClipRect(rect());
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, field);
    painter.restore();
    return true;
  }
  QPalette pal = palette();
  if (!control->ParentColor()) pal.setColor(QPalette::Button, toQColor(control->Color(), palette()));
  if (control->Flat()) {
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.palette = pal;
    option.subControls = QStyle::SC_ToolButton;
    option.state |= QStyle::State_AutoRaise;
    option.state &= ~QStyle::State_HasFocus;
    if (down) option.state |= QStyle::State_Sunken;
    else if (hover) option.state |= QStyle::State_Raised;
    if (down || hover) option.activeSubControls = QStyle::SC_ToolButton;
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
  } else {
    QStyleOptionButton option;
    option.initFrom(this);
    option.palette = pal;
    option.state &= ~QStyle::State_HasFocus;
    option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
  }
  return true;
}

void SpeedButtonPeer::paintGlyphAndCaption(QPainter& painter, bool down, const QColor& textColor)
{
  TSpeedButton* control = button();
  const bool enabled = control->Enabled();
  if (m_captionStale) prepareCaption();
  if (m_glyph.isNull() && m_captionSize.isEmpty()) return;
  const SpeedButtonLayout layout = layoutSpeedButton(rect().size(), m_glyph.size() / m_glyph.devicePixelRatio(),
                                                m_captionSize, control->Margin(), control->Spacing());
  // Pressed, the picture and the caption sink by one pixel.
  const QPoint offset = down ? QPoint(1, 1) : QPoint(0, 0);
  if (!m_glyph.isNull()) {
    if (!enabled) painter.setOpacity(0.5);
    painter.drawPixmap(layout.glyphPos + offset, m_glyph);
    painter.setOpacity(1.0);
  }
  if (!m_captionSize.isEmpty()) {
    painter.setFont(m_font);
    if (enabled) {
      painter.setPen(textColor);
    } else {
      // Greyed: an embossed caption, as disabled text is drawn.
      painter.setPen(toQColor(clBtnHighlight));
      painter.drawStaticText(layout.textPos + QPoint(1, 1), m_caption);
      painter.setPen(toQColor(clBtnShadow));
    }
    painter.drawStaticText(layout.textPos + offset, m_caption);
  }
}

bool SpeedButtonPeer::event(QEvent* e)
{
  if (routePeerInput(this, e, PeerMouse)) return true;
  return QAbstractButton::event(e);
}
// Never focused, so keys meant for the window are not the button's to take.
void SpeedButtonPeer::keyPressEvent(QKeyEvent* e) { QWidget::keyPressEvent(e); }
void SpeedButtonPeer::keyReleaseEvent(QKeyEvent* e) { QWidget::keyReleaseEvent(e); }

// Only an assistive tool's "press" reaches QAbstractButton::click(): mouse
// input never goes through the base class.
void SpeedButtonPeer::pressedByAccessibility()
{
  call(nullptr, [this] { button()->Click(); });
}

} // namespace quidlet
