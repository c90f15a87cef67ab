// SPDX-License-Identifier: MIT
#include "QuidletEditPrivate.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include <quidlet/Quidlet.h>
#include <quidlet/TabForm.h>
#include "classlib/qt/ControlPeer.h"
#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/HostWindow.h"
#include <quidlet/rtl/NumberText.h>
#include <quidlet/winapi/WinApi.h>

using namespace quidlet_edit;

// Wraps a TQuidlet box as a Qt widget: the public methods convert between Qt's types and the
// library's and pass the work to the box, which holds the text, limits, format and memory. News
// travels back through the box's callbacks, an exception observer and an event filter on the inner
// edit, and Private turns it into signals. The order here matters: the application comes first,
// and the inner widget is fetched after HandleNeeded. The ready flag is set last, so changes
// during construction emit nothing, and the destroying flag silences the callbacks during
// destruction.
QuidletEdit::QuidletEdit(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>(this))
{
  // Attaches to the program's QApplication (made before any widget).
  if (!Application->Initialized()) Application->Initialize();
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
  setAttribute(Qt::WA_InputMethodEnabled);

  // Held by a plain pointer and deleted in the destructor.
  d->box = new Private::Box(d.get());
  TQuidlet* box = d->box;
  AssignQFont(*box->Font(), font());
  // At least 1 by 1, even if the widget has no size yet; resizeEvent keeps the box in step
  // afterwards.
  box->SetBounds(0, 0, std::max(width(), 1), std::max(height(), 1));
  box->OnExtraButtonClick = [this](TObject*, int Key, Extended& Value) {
    if (!d->extraHandler) return;
    // The handler works on a double while the box holds an Extended, so the rounded starting value
    // is kept to tell afterwards whether the handler changed it.
    const double before = static_cast<double>(Value);
    double v = before;
    try {
      d->extraHandler(Key, v);
    } catch (...) {
      // Noted before the exception travels on, so that reportError names the failed extra key
      // instead of judging by the exception's type.
      d->errorContext = Error::ExtraKeyFailed;
      throw;
    }
    // Untouched, the box keeps its full precision.
    if (!SameValue(v, before)) Value = static_cast<Extended>(v);
  };
  box->OnDropDown = [this](TObject*) { d->popupOpened(); };
  box->OnCloseUp = [this](TObject*) { d->popupClosed(); };
  box->SetParentWindow(hostWindowHandle(this));
  box->HandleNeeded();
  QWidget* inner = ControlPeer::of(box)->widget();
  // Focus given to this widget goes on to the inner edit, and the filter below sees when that edit
  // loses it.
  setFocusProxy(inner);
  inner->installEventFilter(this);
  // In a Qt program the waiting operation is in view unless turned off.
  box->SetShowPendingOperation(true);
  d->applyLook();

  // The lambda holds this widget's pointer, so the destructor has to remove the observer by the id
  // kept here.
  d->observer = Application->AddExceptionObserver(
      [this](TObject* Sender, const std::exception& E) { d->reportError(Sender, E); });
  // The baseline for boxChanged: valueChanged is emitted once the value differs from this one.
  d->lastValue = value();
  d->ready = true;
}

QuidletEdit::~QuidletEdit()
{
  // Set before anything is taken down: deleting the box may still call back, and the handlers
  // return at once when they see it.
  d->destroying = true;
  if (Application) Application->RemoveExceptionObserver(d->observer);
  // The keypad, if open, goes with the box.
  delete d->box;
  d->box = nullptr;
}

// Called for exceptions anywhere in the application, so it first finds out whether the sender
// belongs to this box. A sender that is null or no component is ignored.
void QuidletEdit::Private::reportError(TObject* Sender, const std::exception& E)
{
  // Only errors of this box: raised by it or by what it owns (its keypad and keys).
  bool ours = false;
  // Climbs from the sender through its owners until it meets the box; an error from a key on the
  // keypad arrives here this way.
  for (auto* c = dynamic_cast<TComponent*>(Sender); c && !ours; c = c->Owner()) ours = c == box;
  // Taken and cleared before the ownership test, so a noted context serves one error at most and
  // cannot mislabel a later one.
  const std::optional<Error> context = std::exchange(errorContext, std::nullopt);
  if (!ours) return;
  Error kind = Error::UnknownError;
  if (context)
    kind = *context;
  else if (dynamic_cast<const EZeroDivide*>(&E))
    kind = Error::DivisionByZero;
  else if (dynamic_cast<const EOverflow*>(&E))
    kind = Error::Overflow;
  else if (dynamic_cast<const EInvalidOp*>(&E))
    kind = Error::InvalidOperation;
  else if (dynamic_cast<const EConvertError*>(&E))
    kind = Error::NotANumber;
  else if (dynamic_cast<const ERangeError*>(&E))
    kind = Error::OutOfRange;
  // The library's own exceptions carry their text in Message; others have just what().
  const auto* e = dynamic_cast<const Exception*>(&E);
  Q_EMIT q->errorOccurred(kind, QString::fromStdString(e ? e->Message() : String(E.what())));
}

// For values turned down before they reach the box: it emits the signal and throws nothing, so the
// caller simply carries on with the old state.
void QuidletEdit::Private::refuse(Error Error, const QString& Message) { Q_EMIT q->errorOccurred(Error, Message); }

// Emits textChanged for each change but valueChanged just when the number differs: "5" becoming
// "5.0" is a new text with the same value.
void QuidletEdit::Private::boxChanged()
{
  if (!ready || destroying) return;
  // Remembered for focusLeft, which reports the end of editing just when something has changed
  // since the last report.
  edited = true;
  Q_EMIT q->textChanged(q->text());
  // Read after textChanged, whose handler may have set another text; the nested call has then
  // updated lastValue already, and this one finds nothing new.
  const double v = q->value();
  if (SameValue(v, lastValue)) return;
  // Stored before the signal, so a handler that changes the box again is compared with the current
  // value.
  lastValue = v;
  Q_EMIT q->valueChanged(v);
}

void QuidletEdit::Private::popupOpened()
{
  if (destroying) return;
  // Runs before the signal, so handlers of calculatorOpened find the keypad already prepared.
  keypadShown();
  Q_EMIT q->calculatorOpened();
}

void QuidletEdit::Private::popupClosed()
{
  if (destroying) return;
  // The keypad took the activation; the library hands it back only to its
  // own forms, and bare platforms give it to nobody: our window takes it
  // back (the box there keeps the focus) unless another window has it.
  QTimer::singleShot(0, q, [this] {
    // Runs from the event loop, when another window has had its chance to become active. With q as
    // the timer's context, the call is dropped if the widget is deleted first.
    QWidget* w = q->window();
    if (!QApplication::activeWindow() && w->isVisible()) {
      w->activateWindow();
      QApplication::setActiveWindow(w);
    }
  });
  Q_EMIT q->calculatorClosed();
}

void QuidletEdit::Private::returnPressed()
{
  if (destroying) return;
  // A handler may delete the widget (an item view closing its editor does so later).
  const QPointer<QuidletEdit> alive(q);
  // Comes before editingFinished; the guard above is tested in between because d is gone too once
  // the widget is deleted.
  Q_EMIT q->returnPressed();
  if (!alive) return;
  // Cleared before the signal, so losing the focus afterwards does not report the same edit twice.
  edited = false;
  Q_EMIT q->editingFinished();
}

// Ends an edit by loss of focus, the counterpart of Enter in returnPressed. Without a change since
// the last report it stays silent.
void QuidletEdit::Private::focusLeft()
{
  // The box's own keypad taking the activation ends nothing.
  if (destroying || !edited || box->Popup()) return;
  edited = false;
  Q_EMIT q->editingFinished();
}

bool QuidletEdit::eventFilter(QObject* watched, QEvent* event)
{
  // Just listens: the event goes on to the inner edit, which needs it for its own focus handling.
  if (event->type() == QEvent::FocusOut && watched == focusProxy()) d->focusLeft();
  return QWidget::eventFilter(watched, event);
}

QString QuidletEdit::text() const { return QString::fromStdString(d->box->Text()); }

void QuidletEdit::setText(const QString& text) { d->box->SetText(text.toStdString()); }

// Reads the number from the text on each call. A text that does not parse, such as "x", gives
// NotANumber, and digits beyond a double's precision are lost; exactValue keeps them.
double QuidletEdit::value() const
{
  Extended v = 0;
  if (!TryStrToFloat(d->box->Text(), v)) return NotANumber;
  return static_cast<double>(v);
}

void QuidletEdit::setValue(double value)
{
  // NaN is reported as NotANumber and an infinity as Overflow; either way the box keeps its text.
  if (!std::isfinite(value)) {
    d->refuse(std::isnan(value) ? Error::NotANumber : Error::Overflow, tr("%1 is not a finite number").arg(value));
    return;
  }
  d->box->SetText(FloatToStr(static_cast<Extended>(value)));
}

// The text itself with '.' as separator, so no digits are lost to a double: with ',' in use,
// "1234,5" comes out as "1234.5". It is empty when the text is no number, which QuidletDelegate
// uses to keep a cell's value.
QString QuidletEdit::exactValue() const
{
  const String t = d->box->Text();
  Extended v = 0;
  if (!TryStrToFloat(t, v)) return {};
  QString s = QString::fromStdString(t);
  if (DecimalSeparator() != '.') s.replace(QLatin1Char(DecimalSeparator()), QLatin1Char('.'));
  return s;
}

void QuidletEdit::setExactValue(const QString& value)
{
  const String t = value.trimmed().toStdString();
  Extended v = 0;
  // Parsed with '.' whatever separator is in use, matching what exactValue returns.
  if (!TryStrToFloat(t, v, '.')) {
    d->refuse(Error::NotANumber, tr("'%1' is not a valid floating point value").arg(value));
    return;
  }
  // The text goes in as written, not as a reformatted number, so long fractions stay whole; with
  // ',' in use "0.1" is shown as "0,1".
  QString shown = QString::fromStdString(t);
  shown.replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
  d->box->SetText(shown.toStdString());
}

bool QuidletEdit::isEditorEnabled() const { return d->box->EditorEnabled(); }
void QuidletEdit::setEditorEnabled(bool enabled) { d->box->SetEditorEnabled(enabled); }
bool QuidletEdit::isReadOnly() const { return d->box->ReadOnly(); }
void QuidletEdit::setReadOnly(bool readOnly) { d->box->SetReadOnly(readOnly); }

int QuidletEdit::keypadButtonWidth() const { return d->box->CalculatorLook()->ButtonWidth(); }
// A negative width is taken as 0.
void QuidletEdit::setKeypadButtonWidth(int width) { d->box->CalculatorLook()->SetButtonWidth(std::max(0, width)); }
int QuidletEdit::keypadButtonHeight() const { return d->box->CalculatorLook()->ButtonHeight(); }
void QuidletEdit::setKeypadButtonHeight(int height)
{
  d->box->CalculatorLook()->SetButtonHeight(std::max(0, height));
}
bool QuidletEdit::isKeypadFlat() const { return d->box->CalculatorLook()->Flat(); }
void QuidletEdit::setKeypadFlat(bool flat) { d->box->CalculatorLook()->SetFlat(flat); }

QColor QuidletEdit::keypadColor() const { return toQColor(d->box->CalculatorLook()->Color()); }
void QuidletEdit::setKeypadColor(const QColor& color)
{
  // An invalid color means no color of one's own, which is how resetKeypadColor gets here;
  // applyLook then runs with the flag cleared.
  d->colorSet = color.isValid();
  if (d->colorSet) d->box->CalculatorLook()->SetColor(FromQColor(color));
  d->applyLook();
}
void QuidletEdit::resetKeypadColor() { setKeypadColor(QColor()); }

QColor QuidletEdit::keypadButtonColor() const { return toQColor(d->box->CalculatorLook()->ButtonColor()); }
void QuidletEdit::setKeypadButtonColor(const QColor& color)
{
  // Works as for the keypad color, with a flag of its own, so either can be reset alone.
  d->buttonColorSet = color.isValid();
  if (d->buttonColorSet) d->box->CalculatorLook()->SetButtonColor(FromQColor(color));
  d->applyLook();
}
void QuidletEdit::resetKeypadButtonColor() { setKeypadButtonColor(QColor()); }

QFont QuidletEdit::keypadFont() const { return toQFont(*d->box->CalculatorLook()->Font()); }
void QuidletEdit::setKeypadFont(const QFont& font)
{
  AssignQFont(*d->box->CalculatorLook()->Font(), font);
  // While set, a later change of the widget's font leaves the keypad's look alone; see
  // changeEvent.
  d->fontSet = true;
  d->applyLook();
}
void QuidletEdit::resetKeypadFont()
{
  d->fontSet = false;
  d->applyLook();
}

bool QuidletEdit::hasHostLook() const { return d->hostLook; }

void QuidletEdit::setHostLook(bool on)
{
  // Setting the same look again skips the new layout and repaint.
  if (d->hostLook == on) return;
  d->hostLook = on;
  d->applyLook();
  // The drop button goes where this look puts it.
  d->box->Perform(WM_SIZE);
  // The size hints depend on the drop button's width, which the new look may change.
  updateGeometry();
  update();
}

QString QuidletEdit::extraKey(int key) const
{
  // Keys count from 1 to 4; other numbers give an empty caption, and setExtraKey ignores them.
  if (key < 1 || key > 4) return {};
  return QString::fromStdString(d->box->ExtraButtons()->Extra(key));
}

void QuidletEdit::setExtraKey(int key, const QString& caption)
{
  TExtraButtons* e = d->box->ExtraButtons();
  const String c = caption.toStdString();
  switch (key) {
  case 1: e->SetExtra1(c); break;
  case 2: e->SetExtra2(c); break;
  case 3: e->SetExtra3(c); break;
  case 4: e->SetExtra4(c); break;
  default: break;
  }
}

QStringList QuidletEdit::extraKeys() const
{
  // Trailing empty captions are dropped but inner ones stay, as position decides the key: "A", "",
  // "B", "" gives three entries.
  QStringList captions;
  for (int key = 1; key <= 4; ++key) captions << extraKey(key);
  while (!captions.isEmpty() && captions.last().isEmpty()) captions.removeLast();
  return captions;
}

void QuidletEdit::setExtraKeys(const QStringList& captions)
{
  // Too many captions change nothing at all, instead of setting the first four.
  if (captions.size() > 4) {
    qWarning("QuidletEdit::setExtraKeys: the keypad has four extra keys, %d captions given; keys unchanged",
             int(captions.size()));
    return;
  }
  // value() gives an empty string past the end, so a list of one caption clears keys 2 to 4.
  for (int key = 1; key <= 4; ++key) setExtraKey(key, captions.value(key - 1));
}

void QuidletEdit::setExtraKeyHandler(ExtraKeyHandler handler) { d->extraHandler = std::move(handler); }

bool QuidletEdit::isCalculatorOpen() const { return d->box->DroppedDown(); }

void QuidletEdit::clear()
{
  // Goes through the peer's call, as openCalculator does, so an exception ends in the error report
  // instead of reaching the caller.
  if (ControlPeer* peer = ControlPeer::of(d->box)) peer->call(nullptr, [&] { d->box->ClearAll(); });
}

void QuidletEdit::selectAll() { d->box->SelectAll(); }

void QuidletEdit::openCalculator()
{
  if (isCalculatorOpen()) return;
  if (ControlPeer* peer = ControlPeer::of(d->box)) {
    // As the drop button's click: through the library's error report.
    peer->call(nullptr, [&] { d->box->ShowCalculator(); });
  }
}

void QuidletEdit::closeCalculator()
{
  // The close request the keypad's own keys make: handled after this call returns.
  if (TTabForm* popup = d->box->Popup(); popup && popup->HandleAllocated())
    PostMessageA(popup->Handle(), WM_CLOSE, 0, 0);
}

QSize QuidletEdit::sizeHint() const
{
  const QFontMetrics fm(font());
  const int button = d->box->DropButton() ? d->box->DropButton()->Width() : 0;
  // Room for 17 letters and the button, but at least 121: with an x of 7 pixels and a button of 17
  // that is 7 * 17 + 17 = 136.
  return {std::max(121, fm.horizontalAdvance(QLatin1Char('x')) * 17 + button), d->height()};
}

QSize QuidletEdit::minimumSizeHint() const
{
  const QFontMetrics fm(font());
  const int button = d->box->DropButton() ? d->box->DropButton()->Width() : 0;
  return {fm.horizontalAdvance(QLatin1Char('x')) * 4 + button + 4, d->height()};
}

void QuidletEdit::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  // The box is placed by hand because no Qt layout manages it; it fills the whole widget.
  d->box->SetBounds(0, 0, event->size().width(), event->size().height());
}

void QuidletEdit::changeEvent(QEvent* event)
{
  QWidget::changeEvent(event);
  switch (event->type()) {
  // Also arrives when a parent is disabled, and isEnabled() takes that into account.
  case QEvent::EnabledChange: d->box->SetEnabled(isEnabled()); break;
  case QEvent::FontChange:
    AssignQFont(*d->box->Font(), font());
    // The keypad follows the widget's font just in the host look and when setKeypadFont has given
    // it none of its own.
    if (d->hostLook && !d->fontSet) d->applyLook();
    updateGeometry(); // the minimum height follows the font
    break;
  case QEvent::PaletteChange:
    if (d->hostLook) d->keypadShown();
    break;
  case QEvent::StyleChange:
    if (d->hostLook) {
      // The style may place the drop button differently, so the box is laid out again, as in
      // setHostLook.
      d->box->Perform(WM_SIZE);
      updateGeometry();
    }
    break;
  default: break;
  }
}

bool QuidletEdit::event(QEvent* event)
{
  // Not a change event of QWidget's: the inner edit shows the tip itself.
  if (event->type() == QEvent::ToolTipChange) {
    d->box->SetHint(toolTip().toStdString());
    // An empty tool tip turns the hint off.
    d->box->SetShowHint(!toolTip().isEmpty());
  }
  return QWidget::event(event);
}

// --- Decimals, limits, display format, memory, the pending operation ---

int QuidletEdit::decimals() const { return d->box->Decimals(); }

void QuidletEdit::setDecimals(int decimals)
{
  // The range is checked here, so 19 reaches the caller as an OutOfRange signal and the earlier
  // setting stays.
  if (decimals < -1 || decimals > 18) {
    d->refuse(Error::OutOfRange, tr("Decimals must be between -1 and 18"));
    return;
  }
  d->box->SetDecimals(decimals);
}

double QuidletEdit::minimum() const { return static_cast<double>(d->box->MinValue()); }
// Stored without looking at the current text; an entry that now lies outside the limits shows up
// in hasAcceptableInput.
void QuidletEdit::setMinimum(double minimum) { d->box->SetMinValue(static_cast<Extended>(minimum)); }
double QuidletEdit::maximum() const { return static_cast<double>(d->box->MaxValue()); }
void QuidletEdit::setMaximum(double maximum) { d->box->SetMaxValue(static_cast<Extended>(maximum)); }
bool QuidletEdit::hasAcceptableInput() const { return d->box->HasAcceptableInput(); }

bool QuidletEdit::isGroupSeparatorShown() const { return d->box->GroupSeparatorShown(); }
void QuidletEdit::setGroupSeparatorShown(bool shown) { d->box->SetGroupSeparatorShown(shown); }
QString QuidletEdit::prefix() const { return QString::fromStdString(d->box->Prefix()); }
void QuidletEdit::setPrefix(const QString& prefix) { d->box->SetPrefix(prefix.toStdString()); }
QString QuidletEdit::suffix() const { return QString::fromStdString(d->box->Suffix()); }
void QuidletEdit::setSuffix(const QString& suffix) { d->box->SetSuffix(suffix.toStdString()); }
bool QuidletEdit::negativeInParentheses() const { return d->box->NegativeInParentheses(); }
void QuidletEdit::setNegativeInParentheses(bool enabled) { d->box->SetNegativeInParentheses(enabled); }

// What the user sees: the formatted text, such as "$1,234.50", while the box is unfocused, and the
// plain text during editing or when the box has no formatted one.
QString QuidletEdit::displayText() const
{
  const String& shown = d->box->ShownText();
  return shown.empty() || d->box->Focused() ? text() : QString::fromStdString(shown);
}

bool QuidletEdit::isPendingOperationShown() const { return d->box->ShowPendingOperation(); }
void QuidletEdit::setPendingOperationShown(bool shown) { d->box->SetShowPendingOperation(shown); }
bool QuidletEdit::keypadMemoryKeys() const { return d->box->CalculatorLook()->MemoryKeys(); }
void QuidletEdit::setKeypadMemoryKeys(bool shown) { d->box->CalculatorLook()->SetMemoryKeys(shown); }
bool QuidletEdit::hasMemory() const { return d->box->HasMemory(); }

// Runs an action of the box under the peer's error handling, so a memory slot called on a text
// like "x" ends in errorOccurred and does not throw at the caller. Without a peer nothing happens.
void QuidletEdit::Private::boxAction(const std::function<void()>& action)
{
  if (ControlPeer* peer = ControlPeer::of(box)) peer->call(nullptr, action);
}

void QuidletEdit::memoryStore() { d->boxAction([this] { d->box->MemoryStore(); }); }
void QuidletEdit::memoryRecall() { d->boxAction([this] { d->box->MemoryRecall(); }); }
void QuidletEdit::memoryAdd() { d->boxAction([this] { d->box->MemoryAdd(); }); }
void QuidletEdit::memorySubtract() { d->boxAction([this] { d->box->MemorySubtract(); }); }
void QuidletEdit::memoryClear() { d->boxAction([this] { d->box->MemoryClear(); }); }
