// SPDX-License-Identifier: MIT
// QuidletEdit's host look: the box sized and framed as the style's line
// edit, its drop button where an editable combo box has its arrow, and the
// keypad in the host's palette with the style's buttons. What the program set
// itself (keypad colours, font) is kept in either look.

#include "QuidletEditPrivate.h"

#include <QStyle>
#include <QStyleOptionComboBox>

#include <quidlet/TabForm.h>
#include "classlib/qt/ControlPeer.h"

using namespace quidlet_edit;

void QuidletEdit::Private::applyLook()
{
  box->SetStyledLook(hostLook);
  TCalculatorLook& look = *box->CalculatorLook();
  const TCalculatorLook classic;
  if (!colorSet) look.SetColor(hostLook ? clBackground : classic.Color()); // the palette's Window
  if (!buttonColorSet) look.SetButtonColor(hostLook ? clBtnFace : classic.ButtonColor());
  if (!fontSet) {
    if (hostLook)
      AssignQFont(*look.Font(), q->font());
    else
      look.Font()->Assign(classic.Font());
  }
  look.Font()->SetColor(hostLook ? clBtnText : classic.Font()->Color());
}

int QuidletEdit::Private::height() const
{
  const int boxHeight = box->MinHeight();
  if (!hostLook) return boxHeight;
  // The inner edit is a framed line edit in the host's style and font: its
  // height is that of any line edit beside the box.
  const QWidget* inner = q->focusProxy();
  return inner ? std::max(boxHeight, inner->sizeHint().height()) : boxHeight;
}

void QuidletEdit::Private::placeDropButton()
{
  TDropCalculatorButton* button = box->DropButton();
  ControlPeer* peer = ControlPeer::of(box);
  if (!button || !peer) return;
  QWidget* field = peer->widget();
  QStyleOptionComboBox option;
  option.initFrom(field);
  option.editable = true;
  option.frame = true;
  const QRect arrow = field->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, field);
  // Library coordinates start inside the edit's border.
  const int border = box->BorderWidth();
  button->SetBounds(arrow.x() - border, arrow.y() - border, arrow.width(), arrow.height());
  box->EditRectChanged();
}

void QuidletEdit::Private::keypadShown()
{
  if (!hostLook) return;
  // The keypad is a window of its own: it takes every colour the box has
  // here, whether set on the box, its window or the application (a change of
  // any of them comes back here).
  ControlPeer* popup = ControlPeer::of(box->Popup());
  if (!popup) return;
  QPalette palette = q->palette();
  palette.setResolveMask(~QPalette::ResolveMask(0));
  popup->widget()->setPalette(palette);
}
