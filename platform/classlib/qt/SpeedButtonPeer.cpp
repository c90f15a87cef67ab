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

SpeedButtonLayout LayoutSpeedButton(QSize Client, QSize Glyph, QSize Text, int Margin, int Spacing)
{
  const int GlyphWidth = Glyph.isEmpty() ? 0 : Glyph.width();
  const int GlyphHeight = Glyph.isEmpty() ? 0 : Glyph.height();
  if (GlyphWidth == 0 || Text.width() == 0) Spacing = 0;
  if (Margin == -1) Margin = (Client.width() - (GlyphWidth + Spacing + Text.width()) + 1) / 2;
  SpeedButtonLayout L;
  L.GlyphPos = QPoint(Margin, (Client.height() - GlyphHeight + 1) / 2);
  L.TextPos = QPoint(Margin + GlyphWidth + Spacing, (Client.height() - Text.height() + 1) / 2);
  return L;
}

QPixmap TransparentGlyph(const QImage& Image)
{
  if (Image.isNull()) return {};
  QImage Masked = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QRgb Key = Masked.pixel(0, Masked.height() - 1) & RGB_MASK;
  for (int Y = 0; Y < Masked.height(); ++Y) {
    auto* Line = reinterpret_cast<QRgb*>(Masked.scanLine(Y));
    for (int X = 0; X < Masked.width(); ++X)
      if (qAlpha(Line[X]) == 255 && (Line[X] & RGB_MASK) == Key) Line[X] = 0;
  }
  return QPixmap::fromImage(std::move(Masked));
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
  return glyphs().insert({image}, TransparentGlyph(image));
}

// A one-pixel edge just inside R: TopLeft along the top and left, BottomRight
// along the bottom and right (which own the two far corners).
void DrawEdge(QPainter& Painter, const QRect& R, const QColor& TopLeft, const QColor& BottomRight)
{
  if (R.width() < 2 || R.height() < 2) return;
  Painter.fillRect(R.x(), R.y(), R.width() - 1, 1, TopLeft);
  Painter.fillRect(R.x(), R.y() + 1, 1, R.height() - 2, TopLeft);
  Painter.fillRect(R.x(), R.bottom(), R.width(), 1, BottomRight);
  Painter.fillRect(R.right(), R.y(), 1, R.height() - 1, BottomRight);
}

} // namespace

SpeedButtonPeer::SpeedButtonPeer(TSpeedButton* Control, QWidget* Parent)
    : QAbstractButton(Parent), PeerOf(Control)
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
  m_font = ToQFont(*button()->Font());
  m_captionStale = true;
  update();
}

// Laid out once per change of caption or font, at the next paint; the layout
// itself is shared by every button with the same caption and font.
void SpeedButtonPeer::prepareCaption()
{
  m_captionStale = false;
  const QString Caption = text();
  const PreparedText& Prepared = PreparedTextFor(Caption, m_font);
  m_caption = Prepared.Text;
  m_captionSize = Caption.isEmpty() ? QSize(0, 0) : QSize(Prepared.Width, Prepared.Height);
}

void SpeedButtonPeer::GlyphChanged()
{
  if (!button()) return;
  m_glyph = cachedTransparentGlyph(BitmapImage(*button()->Glyph()));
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
  TSpeedButton* Button = button();
  if (!Button) return;
  QPainter Painter(this);
  const QRect R = rect();
  const bool Enabled = Button->Enabled();
  const bool Down = Button->State() == bsDown && Enabled;

  if (Button->Drawing() != bdClassic && paintStyledFace(Painter, Down)) {
    // A styled face lies in the widget's own palette, system colours too.
    paintGlyphAndCaption(Painter, Down, ToQColor(Button->Font()->Color(), palette()));
    return;
  }
  if (!Button->Flat()) {
    const QColor Highlight = ToQColor(clBtnHighlight), Shadow = ToQColor(clBtnShadow);
    const QColor DkShadow = ToQColor(cl3DDkShadow), Light = ToQColor(cl3DLight);
    if (Down) {
      DrawEdge(Painter, R, Shadow, Highlight);
      DrawEdge(Painter, R.adjusted(1, 1, -1, -1), DkShadow, Light);
    } else {
      DrawEdge(Painter, R, Highlight, DkShadow);
      DrawEdge(Painter, R.adjusted(1, 1, -1, -1), Light, Shadow);
    }
    const QRect Face = R.adjusted(2, 2, -2, -2);
    if (!Face.isEmpty()) Painter.fillRect(Face, ToQColor(clBtnFace));
  } else if (Down) {
    DrawEdge(Painter, R, ToQColor(clBtnShadow), ToQColor(clBtnHighlight));
  } else if (Button->MouseInControl() && Enabled) {
    DrawEdge(Painter, R, ToQColor(clBtnHighlight), ToQColor(clBtnShadow));
  }
  paintGlyphAndCaption(Painter, Down, ToQColor(Button->Font()->Color()));
}

bool SpeedButtonPeer::paintStyledFace(QPainter& Painter, bool Down)
{
  TSpeedButton* Button = button();
  const bool Hover = Button->MouseInControl() && Button->Enabled();
  if (Button->Drawing() == bdStyledDropDown) {
    // A picture of the program's own wins over the style's arrow.
    QWidget* Field = parentWidget();
    if (!m_glyph.isNull() || !Field) return false;
    // The whole combo box as its edit field stands, drawn with this button
    // where its arrow goes: what shows here is what the style draws there.
    QStyleOptionComboBox Option;
    Option.initFrom(Field);
    Option.rect = Field->rect().translated(-pos());
    Option.editable = true;
    Option.frame = true;
    Option.subControls = QStyle::SC_All;
    Option.state &= ~QStyle::State_HasFocus;
    if (Down) {
      Option.state |= QStyle::State_Sunken | QStyle::State_On;
      Option.activeSubControls = QStyle::SC_ComboBoxArrow;
    } else if (Hover) {
      Option.state |= QStyle::State_MouseOver;
      Option.activeSubControls = QStyle::SC_ComboBoxArrow;
    }
    Painter.save();
    Painter.setClipRect(rect());
    style()->drawComplexControl(QStyle::CC_ComboBox, &Option, &Painter, Field);
    Painter.restore();
    return true;
  }
  QPalette Palette = palette();
  if (!Button->ParentColor()) Palette.setColor(QPalette::Button, ToQColor(Button->Color(), palette()));
  if (Button->Flat()) {
    QStyleOptionToolButton Option;
    Option.initFrom(this);
    Option.palette = Palette;
    Option.subControls = QStyle::SC_ToolButton;
    Option.state |= QStyle::State_AutoRaise;
    Option.state &= ~QStyle::State_HasFocus;
    if (Down) Option.state |= QStyle::State_Sunken;
    else if (Hover) Option.state |= QStyle::State_Raised;
    if (Down || Hover) Option.activeSubControls = QStyle::SC_ToolButton;
    style()->drawComplexControl(QStyle::CC_ToolButton, &Option, &Painter, this);
  } else {
    QStyleOptionButton Option;
    Option.initFrom(this);
    Option.palette = Palette;
    Option.state &= ~QStyle::State_HasFocus;
    Option.state |= Down ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &Option, &Painter, this);
  }
  return true;
}

void SpeedButtonPeer::paintGlyphAndCaption(QPainter& Painter, bool Down, const QColor& TextColor)
{
  TSpeedButton* Button = button();
  const bool Enabled = Button->Enabled();
  if (m_captionStale) prepareCaption();
  if (m_glyph.isNull() && m_captionSize.isEmpty()) return;
  const SpeedButtonLayout L = LayoutSpeedButton(rect().size(), m_glyph.size() / m_glyph.devicePixelRatio(),
                                                m_captionSize, Button->Margin(), Button->Spacing());
  // Pressed, the picture and the caption sink by one pixel.
  const QPoint Offset = Down ? QPoint(1, 1) : QPoint(0, 0);
  if (!m_glyph.isNull()) {
    if (!Enabled) Painter.setOpacity(0.5);
    Painter.drawPixmap(L.GlyphPos + Offset, m_glyph);
    Painter.setOpacity(1.0);
  }
  if (!m_captionSize.isEmpty()) {
    Painter.setFont(m_font);
    if (Enabled) {
      Painter.setPen(TextColor);
    } else {
      // Greyed: an embossed caption, as disabled text is drawn.
      Painter.setPen(ToQColor(clBtnHighlight));
      Painter.drawStaticText(L.TextPos + QPoint(1, 1), m_caption);
      Painter.setPen(ToQColor(clBtnShadow));
    }
    Painter.drawStaticText(L.TextPos + Offset, m_caption);
  }
}

bool SpeedButtonPeer::event(QEvent* Event)
{
  if (RoutePeerInput(this, Event, PeerMouse)) return true;
  return QAbstractButton::event(Event);
}
// Never focused, so keys meant for the window are not the button's to take.
void SpeedButtonPeer::keyPressEvent(QKeyEvent* Event) { QWidget::keyPressEvent(Event); }
void SpeedButtonPeer::keyReleaseEvent(QKeyEvent* Event) { QWidget::keyReleaseEvent(Event); }

// Only an assistive tool's "press" reaches QAbstractButton::click(): mouse
// input never goes through the base class.
void SpeedButtonPeer::pressedByAccessibility()
{
  call(nullptr, [this] { button()->Click(); });
}

} // namespace quidlet
