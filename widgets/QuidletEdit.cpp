#include "QuidletEdit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>
#include <limits>

#include "Quidlet.h"
#include "TabForm.h"
#include "classlib/qt/ControlPeer.h"
#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/HostWindow.h"
#include "rtl/NumberText.h"

// The widget itself stays a global Qt class (for .ui files and Designer);
// its insides speak the library.
using namespace quidlet;

namespace {

TColor FromQColor(const QColor& c)
{
  const QColor rgb = c.toRgb();
  return static_cast<TColor>(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

void AssignQFont(TFont& target, const QFont& source)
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

bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

const double NotANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

struct QuidletEdit::Private {
  QuidletEdit::Box* box = nullptr;
  ExtraKeyHandler extraHandler;
  TComponent* openPopup = nullptr; // the keypad announced as opened
  double lastValue = NotANumber;
  int observer = 0;
  bool ready = false;     // construction done: changes are announced
  bool destroying = false;
};

// The box, telling its widget of changes the library makes.
class QuidletEdit::Box : public TQuidlet {
public:
  explicit Box(QuidletEdit* Widget) : TQuidlet(nullptr), W(Widget) {}

  int MinHeight() { return GetMinHeight(); }

  void DropButtonClick(TObject* Sender) override
  {
    TQuidlet::DropButtonClick(Sender);
    W->popupMayHaveOpened();
  }

  void Notification(TComponent* AComponent, TOperation Operation) override
  {
    const bool closed = Operation == opRemove && AComponent != nullptr && AComponent == W->d->openPopup;
    TQuidlet::Notification(AComponent, Operation);
    if (closed) W->popupClosed();
  }

protected:
  void Change() override
  {
    TQuidlet::Change();
    W->boxChanged();
  }

  void WMKeyDown(TMessage& Message) override
  {
    TQuidlet::WMKeyDown(Message);
    W->popupMayHaveOpened();
  }

  void MemoryChanged() override
  {
    TQuidlet::MemoryChanged();
    if (W->d->ready && !W->d->destroying) emit W->memoryChanged(HasMemory());
  }

private:
  QuidletEdit* W;
};


QuidletEdit::QuidletEdit(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
  // Attaches to the program's QApplication (made before any widget).
  if (!Application->Initialized()) Application->Initialize();
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
  setAttribute(Qt::WA_InputMethodEnabled);

  d->box = new Box(this);
  TQuidlet* box = d->box;
  AssignQFont(*box->Font(), font());
  box->SetBounds(0, 0, std::max(width(), 1), std::max(height(), 1));
  box->OnExtraButtonClick = [this](TObject*, int Key, Extended& Value) {
    if (!d->extraHandler) return;
    const double before = static_cast<double>(Value);
    double v = before;
    d->extraHandler(Key, v);
    // Untouched, the box keeps its full precision.
    if (!SameValue(v, before)) Value = static_cast<Extended>(v);
  };
  box->SetParentWindow(HostWindowHandle(this));
  box->HandleNeeded();
  setFocusProxy(ControlPeer::of(box)->widget());
  // In a Qt program the waiting operation is in view unless turned off.
  box->SetShowPendingOperation(true);

  d->observer = Application->AddExceptionObserver([this](TObject* Sender, const std::exception& E) {
    // Only errors of this box: raised by it or by what it owns (its keypad and keys).
    bool ours = false;
    for (auto* c = dynamic_cast<TComponent*>(Sender); c && !ours; c = c->Owner()) ours = c == d->box;
    if (!ours) return;
    const auto* e = dynamic_cast<const Exception*>(&E);
    emit errorOccurred(QString::fromLatin1(e ? e->ClassName() : "Exception"),
                       QString::fromStdString(e ? e->Message() : String(E.what())));
  });
  d->lastValue = value();
  d->ready = true;
}

QuidletEdit::~QuidletEdit()
{
  d->destroying = true;
  if (Application) Application->RemoveExceptionObserver(d->observer);
  // The keypad, if open, goes with the box.
  delete d->box;
  d->box = nullptr;
}

void QuidletEdit::boxChanged()
{
  if (!d->ready || d->destroying) return;
  emit textChanged(text());
  const double v = value();
  if (SameValue(v, d->lastValue)) return;
  d->lastValue = v;
  emit valueChanged(v);
}

void QuidletEdit::popupMayHaveOpened()
{
  TComponent* popup = d->box->Popup();
  if (!popup || popup == d->openPopup || d->destroying) return;
  d->openPopup = popup;
  emit calculatorOpened();
}

void QuidletEdit::popupClosed()
{
  d->openPopup = nullptr;
  if (d->destroying) return;
  // The keypad took the activation; the library hands it back only to its
  // own forms, and bare platforms give it to nobody: our window takes it
  // back (the box there keeps the focus) unless another window has it.
  QTimer::singleShot(0, this, [this] {
    QWidget* w = window();
    if (!QApplication::activeWindow() && w->isVisible()) {
      w->activateWindow();
      QApplication::setActiveWindow(w);
    }
  });
  emit calculatorClosed();
}

QString QuidletEdit::text() const { return QString::fromStdString(d->box->Text()); }

void QuidletEdit::setText(const QString& text) { d->box->SetText(text.toStdString()); }

double QuidletEdit::value() const
{
  Extended v = 0;
  if (!TryStrToFloat(d->box->Text(), v)) return NotANumber;
  return static_cast<double>(v);
}

void QuidletEdit::setValue(double value)
{
  if (!std::isfinite(value)) {
    emit errorOccurred(QStringLiteral("EInvalidOp"), tr("%1 is not a finite number").arg(value));
    return;
  }
  d->box->SetText(FloatToStr(static_cast<Extended>(value)));
}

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
  if (!TryStrToFloat(t, v, '.')) {
    emit errorOccurred(QStringLiteral("EConvertError"), tr("'%1' is not a valid floating point value").arg(value));
    return;
  }
  QString shown = QString::fromStdString(t);
  shown.replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
  d->box->SetText(shown.toStdString());
}

bool QuidletEdit::editorEnabled() const { return d->box->EditorEnabled(); }
void QuidletEdit::setEditorEnabled(bool enabled) { d->box->SetEditorEnabled(enabled); }
bool QuidletEdit::isReadOnly() const { return d->box->ReadOnly(); }
void QuidletEdit::setReadOnly(bool readOnly) { d->box->SetReadOnly(readOnly); }

int QuidletEdit::keypadButtonWidth() const { return d->box->CalculatorLook()->ButtonWidth(); }
void QuidletEdit::setKeypadButtonWidth(int width) { d->box->CalculatorLook()->SetButtonWidth(std::max(0, width)); }
int QuidletEdit::keypadButtonHeight() const { return d->box->CalculatorLook()->ButtonHeight(); }
void QuidletEdit::setKeypadButtonHeight(int height)
{
  d->box->CalculatorLook()->SetButtonHeight(std::max(0, height));
}
bool QuidletEdit::keypadFlat() const { return d->box->CalculatorLook()->Flat(); }
void QuidletEdit::setKeypadFlat(bool flat) { d->box->CalculatorLook()->SetFlat(flat); }

QColor QuidletEdit::keypadColor() const { return ToQColor(d->box->CalculatorLook()->Color()); }
void QuidletEdit::setKeypadColor(const QColor& color)
{
  d->box->CalculatorLook()->SetColor(color.isValid() ? FromQColor(color) : TCalculatorLook().Color());
}
QColor QuidletEdit::keypadButtonColor() const { return ToQColor(d->box->CalculatorLook()->ButtonColor()); }
void QuidletEdit::setKeypadButtonColor(const QColor& color)
{
  d->box->CalculatorLook()->SetButtonColor(color.isValid() ? FromQColor(color) : TCalculatorLook().ButtonColor());
}
QFont QuidletEdit::keypadFont() const { return ToQFont(*d->box->CalculatorLook()->Font()); }
void QuidletEdit::setKeypadFont(const QFont& font) { AssignQFont(*d->box->CalculatorLook()->Font(), font); }

QString QuidletEdit::extraKey(int key) const
{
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

void QuidletEdit::setExtraKeyHandler(ExtraKeyHandler handler) { d->extraHandler = std::move(handler); }

bool QuidletEdit::isCalculatorOpen() const { return d->openPopup != nullptr; }

void QuidletEdit::openCalculator()
{
  if (isCalculatorOpen()) return;
  if (ControlPeer* peer = ControlPeer::of(d->box)) {
    // As the drop button's click: through the library's error report.
    peer->call(nullptr, [&] {
      d->box->ShowCalculator();
      popupMayHaveOpened();
    });
  }
}

QSize QuidletEdit::sizeHint() const
{
  const QFontMetrics fm(font());
  const int button = d->box->DropButton() ? d->box->DropButton()->Width() : 0;
  return {std::max(121, fm.horizontalAdvance(QLatin1Char('x')) * 17 + button), d->box->MinHeight()};
}

QSize QuidletEdit::minimumSizeHint() const
{
  const QFontMetrics fm(font());
  const int button = d->box->DropButton() ? d->box->DropButton()->Width() : 0;
  return {fm.horizontalAdvance(QLatin1Char('x')) * 4 + button + 4, d->box->MinHeight()};
}

void QuidletEdit::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  d->box->SetBounds(0, 0, event->size().width(), event->size().height());
}

void QuidletEdit::changeEvent(QEvent* event)
{
  QWidget::changeEvent(event);
  switch (event->type()) {
  case QEvent::EnabledChange: d->box->SetEnabled(isEnabled()); break;
  case QEvent::FontChange:
    AssignQFont(*d->box->Font(), font());
    updateGeometry(); // the minimum height follows the font
    break;
  default: break;
  }
}

bool QuidletEdit::event(QEvent* event)
{
  // Not a change event of QWidget's: the inner edit shows the tip itself.
  if (event->type() == QEvent::ToolTipChange) {
    d->box->SetHint(toolTip().toStdString());
    d->box->SetShowHint(!toolTip().isEmpty());
  }
  return QWidget::event(event);
}

// --- Decimals, limits, display format, memory, the pending operation ---

int QuidletEdit::decimals() const { return d->box->Decimals(); }

void QuidletEdit::setDecimals(int decimals)
{
  if (decimals < -1 || decimals > 18) {
    emit errorOccurred(QStringLiteral("EInvalidOperation"), tr("Decimals must be between -1 and 18"));
    return;
  }
  d->box->SetDecimals(decimals);
}

double QuidletEdit::minimum() const { return static_cast<double>(d->box->MinValue()); }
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

void QuidletEdit::boxAction(const std::function<void()>& action)
{
  if (ControlPeer* peer = ControlPeer::of(d->box)) peer->call(nullptr, action);
}

void QuidletEdit::memoryStore() { boxAction([this] { d->box->MemoryStore(); }); }
void QuidletEdit::memoryRecall() { boxAction([this] { d->box->MemoryRecall(); }); }
void QuidletEdit::memoryAdd() { boxAction([this] { d->box->MemoryAdd(); }); }
void QuidletEdit::memorySubtract() { boxAction([this] { d->box->MemorySubtract(); }); }
void QuidletEdit::memoryClear() { boxAction([this] { d->box->MemoryClear(); }); }
