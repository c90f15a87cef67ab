// SPDX-License-Identifier: MIT
#pragma once
// Private: QuidletEdit's state and the box inside it, shared by the widget's
// source files. Not installed.

#include <quidlet/QuidletEdit.h>

#include <QColor>
#include <QFont>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <functional>
#include <optional>

#include <quidlet/Quidlet.h>

// The widget itself stays a global Qt class (for .ui files and Designer);
// its insides speak the library.
using namespace quidlet;

namespace quidlet_edit {

inline TColor FromQColor(const QColor& c)
{
  const QColor rgb = c.toRgb();
  return static_cast<TColor>(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

inline void AssignQFont(TFont& target, const QFont& source)
{
  target.SetName(source.family().toStdString());
  if (source.pixelSize() > 0)
    target.SetHeight(-source.pixelSize());
  else
    target.SetSize(std::max(1, qRound(source.pointSizeF())));
  TFontStyles style;
  if (source.bold()) style += fsBold;
  if (source.italic()) style += fsItalic;
  if (source.underline()) style += fsUnderline;
  if (source.strikeOut()) style += fsStrikeOut;
  target.SetStyle(style);
}

inline bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

inline const double NotANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace quidlet_edit

struct QuidletEdit::Private {
  class Box;

  explicit Private(QuidletEdit* Widget) : q(Widget) {}

  void boxChanged();
  void popupOpened();
  void popupClosed();
  void returnPressed();
  void focusLeft();
  void reportError(TObject* Sender, const std::exception& E);
  void refuse(QuidletEdit::Error Error, const QString& Message);
  // Runs a box action as a key would: errors go to the box's error report.
  void boxAction(const std::function<void()>& action);
  // The host look (QuidletEditLook.cpp).
  void applyLook();
  void placeDropButton();
  void keypadShown();
  // The height layouts give the box.
  int height() const;

  QuidletEdit* q;
  Box* box = nullptr;
  ExtraKeyHandler extraHandler;
  double lastValue = quidlet_edit::NotANumber;
  int observer = 0;
  // What the box was doing when an error left it: a paste or the extra-key
  // handler tell more than the exception's class.
  std::optional<QuidletEdit::Error> errorContext;
  bool edited = false;    // changed since the last editingFinished
  bool hostLook = true;
  // Set by the program: kept whatever the look.
  bool colorSet = false, buttonColorSet = false, fontSet = false;
  bool ready = false;     // construction done: changes are announced
  bool destroying = false;
};

// The box, telling its widget of changes the library makes.
class QuidletEdit::Private::Box : public TQuidlet {
public:
  explicit Box(QuidletEdit::Private* Owner) : TQuidlet(nullptr), D(Owner) {}

  int MinHeight() { return GetMinHeight(); }
  void EditRectChanged() { UpdateEditRect(); }

protected:
  void Change() override
  {
    TQuidlet::Change();
    D->boxChanged();
  }

  void WMSize(TMessage& Message) override
  {
    TQuidlet::WMSize(Message);
    if (D->hostLook) D->placeDropButton();
  }

  void KeyPress(Char& Key) override
  {
    const bool enter = Key == '\r';
    TQuidlet::KeyPress(Key);
    // Keys reach the box only while its keypad is closed; a calculation that
    // failed has left by now, with its error.
    if (enter) D->returnPressed();
  }

  void MemoryChanged() override
  {
    TQuidlet::MemoryChanged();
    if (D->ready && !D->destroying) Q_EMIT D->q->memoryChanged(HasMemory());
  }

  void WMPaste(TMessage& Message) override
  {
    try {
      TQuidlet::WMPaste(Message);
    } catch (...) {
      D->errorContext = QuidletEdit::Error::PasteRefused;
      throw;
    }
  }

private:
  QuidletEdit::Private* D;
};

