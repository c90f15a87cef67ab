// SPDX-License-Identifier: MIT
// QuidletEdit as a Qt program uses it: in layouts, in the focus chain with
// other widgets, with its keypad opened inside scroll areas and dialogs, and
// with signals, errors and teardown as Qt programmers expect.

#include <quidlet/QuidletEdit.h>

#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <quidlet/Quidlet.h>
#include <quidlet/TabForm.h>
#include <quidlet/classlib/Buttons.h>
#include <quidlet/classlib/Forms.h>
#include "classlib/qt/ControlPeer.h"
#include <quidlet/rtl/NumberText.h>
#include "KeypadLookup.h"
#include "support/QtTestSupport.h"
#include "WindowTest.h"
#include "ui_TwoBoxes.h"

using quidlet_test::Activate;
using quidlet_test::KeypadKey;
using quidlet_test::OpenKeypad;
using quidlet_test::WaitFor;

namespace {

void PressTab(bool Forward = true)
{
  QWidget* f = QApplication::focusWidget();
  ASSERT_NE(f, nullptr);
  QTest::keyClick(f, Forward ? Qt::Key_Tab : Qt::Key_Backtab, Forward ? Qt::NoModifier : Qt::ShiftModifier);
  quidlet_test::ProcessEvents();
}

// The widget whose focus chain entry holds the focus (a box's inner edit counts as the box).
bool HasFocus(QWidget* W)
{
  QWidget* f = QApplication::focusWidget();
  return f && (f == W || W->isAncestorOf(f));
}

using QuidletEditTest = quidlet_test::WindowTest;

TEST_F(QuidletEditTest, LayoutsGiveTheBoxItsGeometry)
{
  auto* layout = new QVBoxLayout(Window.get());
  auto* edit = new QuidletEdit;
  layout->addWidget(edit);
  layout->addStretch();
  Window->resize(300, 200);
  Activate(Window.get());

  // Height: the box's own minimum, which a fixed vertical policy keeps.
  EXPECT_GT(edit->sizeHint().height(), 0);
  EXPECT_EQ(edit->height(), edit->sizeHint().height());
  EXPECT_EQ(edit->minimumSizeHint().height(), edit->sizeHint().height());
  QWidget* inner = edit->focusProxy();
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(edit->isAncestorOf(inner));
  for (int width : {300, 460, 180}) {
    Window->resize(width, 200);
    quidlet_test::ProcessEvents();
    EXPECT_EQ(edit->width(), width - 2 * layout->contentsMargins().left()) << width;
    EXPECT_EQ(inner->geometry(), QRect(QPoint(0, 0), edit->size())) << width;
  }

  // A bigger font makes a taller box, and the layout follows.
  const int before = edit->height();
  QFont big = edit->font();
  big.setPixelSize(30);
  edit->setFont(big);
  quidlet_test::ProcessEvents();
  EXPECT_GT(edit->sizeHint().height(), before);
  EXPECT_EQ(edit->height(), edit->sizeHint().height());
  EXPECT_EQ(inner->height(), edit->height());
}

TEST_F(QuidletEditTest, TabWalksThroughLineEditAndBoxesBothWays)
{
  auto* layout = new QFormLayout(Window.get());
  auto* line = new QLineEdit;
  auto* a = new QuidletEdit;
  auto* b = new QuidletEdit;
  auto* button = new QPushButton(QStringLiteral("OK"));
  layout->addRow(QStringLiteral("Name"), line);
  layout->addRow(QStringLiteral("B"), b); // b first in the layout: setTabOrder decides
  layout->addRow(QStringLiteral("A"), a);
  layout->addRow(button);
  QWidget::setTabOrder(line, a);
  QWidget::setTabOrder(a, b);
  QWidget::setTabOrder(b, button);
  b->setText(QStringLiteral("123"));
  Activate(Window.get());

  line->setFocus();
  quidlet_test::ProcessEvents();
  PressTab();
  EXPECT_TRUE(HasFocus(a));
  EXPECT_TRUE(a->hasFocus()); // through its focus proxy
  // Typing goes into the box that has the focus.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
  EXPECT_EQ(a->text(), QStringLiteral("42"));
  PressTab();
  EXPECT_TRUE(HasFocus(b));
  // Entering the box by Tab selects its text, as a line edit's is.
  auto* inner = qobject_cast<QLineEdit*>(b->focusProxy());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->selectedText(), QStringLiteral("123"));
  PressTab();
  EXPECT_TRUE(HasFocus(button));
  PressTab(false);
  EXPECT_TRUE(HasFocus(b));
  PressTab(false);
  EXPECT_TRUE(HasFocus(a));
  PressTab(false);
  EXPECT_TRUE(HasFocus(line));

  // A disabled box is left out of the chain; setFocus reaches the inner edit.
  b->setEnabled(false);
  a->setFocus();
  quidlet_test::ProcessEvents();
  EXPECT_TRUE(HasFocus(a));
  PressTab();
  EXPECT_TRUE(HasFocus(button));
  b->setEnabled(true);
  b->setFocus();
  quidlet_test::ProcessEvents();
  EXPECT_TRUE(HasFocus(b));
  EXPECT_TRUE(b->focusProxy()->isEnabled());
}

// The keypad opens just under the box, wherever Qt put the box on screen.
void ExpectKeypadUnder(QuidletEdit* Edit)
{
  QSignalSpy opened(Edit, &QuidletEdit::calculatorOpened);
  Edit->setFocus();
  quidlet_test::ProcessEvents();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
  ASSERT_TRUE(WaitFor([] { return OpenKeypad() != nullptr; }));
  EXPECT_EQ(opened.count(), 1);
  TTabForm* keypad = OpenKeypad();
  const QPoint boxBottomLeft = Edit->mapToGlobal(QPoint(0, Edit->height()));
  // The box's client area starts inside its border.
  EXPECT_NEAR(keypad->Left(), boxBottomLeft.x(), 3);
  EXPECT_NEAR(keypad->Top(), boxBottomLeft.y(), 3);
  QSignalSpy closed(Edit, &QuidletEdit::calculatorClosed);
  quidlet_test::KeyClick(keypad, Qt::Key_Escape);
  EXPECT_TRUE(WaitFor([&] { return closed.count() == 1 && !OpenKeypad(); }));
  EXPECT_FALSE(Edit->isCalculatorOpen());
  // The box's window has the keyboard again, with the box in it.
  EXPECT_TRUE(WaitFor([&] { return HasFocus(Edit); }));
}

TEST_F(QuidletEditTest, KeypadOpensUnderABoxInAScrolledArea)
{
  auto* layout = new QVBoxLayout(Window.get());
  auto* area = new QScrollArea;
  layout->addWidget(area);
  auto* content = new QWidget;
  content->resize(250, 900);
  auto* edit = new QuidletEdit(content);
  edit->setGeometry(20, 600, 150, edit->sizeHint().height());
  area->setWidget(content);
  Window->setGeometry(40, 30, 300, 250);
  Activate(Window.get());
  area->ensureWidgetVisible(edit);
  quidlet_test::ProcessEvents();
  ASSERT_GT(area->verticalScrollBar()->value(), 0);
  ExpectKeypadUnder(edit);
}

TEST_F(QuidletEditTest, KeypadOpensUnderABoxInADialog)
{
  Window->setGeometry(10, 10, 400, 300);
  Activate(Window.get());
  QDialog dialog(Window.get());
  auto* layout = new QFormLayout(&dialog);
  layout->addRow(QStringLiteral("Name"), new QLineEdit);
  auto* edit = new QuidletEdit;
  layout->addRow(QStringLiteral("Amount"), edit);
  dialog.setGeometry(120, 90, 260, 120);
  Activate(&dialog);
  ExpectKeypadUnder(edit);
  EXPECT_TRUE(dialog.isVisible()); // closing the keypad leaves the dialog open
}

TEST_F(QuidletEditTest, SignalsFireOncePerChange)
{
  auto* edit = new QuidletEdit(Window.get());
  edit->resize(150, edit->sizeHint().height());
  Activate(Window.get());
  edit->setFocus();
  quidlet_test::ProcessEvents();
  QSignalSpy text(edit, &QuidletEdit::textChanged);
  QSignalSpy value(edit, &QuidletEdit::valueChanged);

  struct Step {
    const char* What;
    std::function<void()> Do;
    QString Text;
    int TextSignals;
    int ValueSignals;
  };
  const Step steps[] = {
      {"set text", [&] { edit->setText(QStringLiteral("12")); }, QStringLiteral("12"), 1, 1},
      {"same text again", [&] { edit->setText(QStringLiteral("12")); }, QStringLiteral("12"), 0, 0},
      {"typed point: same value", [&] { QTest::keyClick(QApplication::focusWidget(), '.'); },
       QStringLiteral("12."), 1, 0},
      {"typed digit", [&] { QTest::keyClick(QApplication::focusWidget(), '5'); }, QStringLiteral("12.5"), 1, 1},
      {"set value", [&] { edit->setValue(0.1); }, QStringLiteral("0.1"), 1, 1},
      {"exact value", [&] { edit->setExactValue(QStringLiteral("0.100")); }, QStringLiteral("0.100"), 1, 0},
      {"not a number", [&] { edit->setText(QStringLiteral("abc")); }, QStringLiteral("abc"), 1, 1},
  };
  for (const Step& s : steps) {
    text.clear();
    value.clear();
    s.Do();
    quidlet_test::ProcessEvents();
    EXPECT_EQ(edit->text(), s.Text) << s.What;
    EXPECT_EQ(text.count(), s.TextSignals) << s.What;
    EXPECT_EQ(value.count(), s.ValueSignals) << s.What;
    if (!text.isEmpty()) {
      EXPECT_EQ(text.last().at(0).toString(), s.Text) << s.What;
    }
  }
  EXPECT_TRUE(std::isnan(edit->value()));
  EXPECT_TRUE(edit->exactValue().isEmpty());

  // Refused input changes nothing and says why.
  QSignalSpy errors(edit, &QuidletEdit::errorOccurred);
  text.clear();
  edit->setValue(std::nan(""));
  edit->setExactValue(QStringLiteral("1,5"));
  EXPECT_EQ(edit->text(), QStringLiteral("abc"));
  EXPECT_EQ(text.count(), 0);
  ASSERT_EQ(errors.count(), 2);
  EXPECT_EQ(errors.at(0).at(0).value<QuidletEdit::Error>(), QuidletEdit::Error::NotANumber);
  EXPECT_EQ(errors.at(1).at(0).value<QuidletEdit::Error>(), QuidletEdit::Error::NotANumber);
}

TEST_F(QuidletEditTest, ExactValueUsesAPointWhateverTheLocale)
{
  SetDecimalSeparator(',');
  QuidletEdit edit;
  edit.setExactValue(QStringLiteral("1234.125"));
  EXPECT_EQ(edit.text(), QStringLiteral("1234,125"));
  EXPECT_EQ(edit.exactValue(), QStringLiteral("1234.125"));
  EXPECT_DOUBLE_EQ(edit.value(), 1234.125);
  edit.setValue(2.5);
  EXPECT_EQ(edit.text(), QStringLiteral("2,5"));
}

// An extra key's handler that throws: the widget says so, the library's
// error report shows it, the text stays, and Qt's loop never sees it.
TEST_F(QuidletEditTest, ExtraKeyErrorsReachTheSignalAndTheErrorReport)
{
  for (bool withHandler : {false, true}) {
    SCOPED_TRACE(withHandler ? "OnException set" : "error box");
    std::vector<String> handled;
    if (withHandler)
      Application->OnException = [&](TObject*, const std::exception& E) { handled.push_back(E.what()); };
    auto* edit = new QuidletEdit(Window.get());
    edit->resize(150, edit->sizeHint().height());
    edit->setExtraKey1(QStringLiteral("Tax"));
    edit->setText(QStringLiteral("7"));
    int calls = 0;
    edit->setExtraKeyHandler([&](int key, double& value) {
      ++calls;
      EXPECT_EQ(key, 1);
      EXPECT_EQ(value, 7.0);
      value = 99;
      throw EConvertError("Rate table missing");
    });
    QSignalSpy errors(edit, &QuidletEdit::errorOccurred);
    Activate(Window.get());
    edit->openCalculator();
    ASSERT_TRUE(WaitFor([] { return OpenKeypad() != nullptr; }));
    TSpeedButton* key = KeypadKey(OpenKeypad(), 19);
    ASSERT_NE(key, nullptr);
    quidlet_test::MouseClick(key, Point(4, 4));
    quidlet_test::ProcessEvents();

    EXPECT_EQ(calls, 1);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).value<QuidletEdit::Error>(), QuidletEdit::Error::ExtraKeyFailed);
    EXPECT_EQ(errors.at(0).at(1).toString(), QStringLiteral("Rate table missing"));
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    if (withHandler) {
      EXPECT_EQ(handled, std::vector<String>{"Rate table missing"});
      EXPECT_TRUE(quidlet_test::ShownErrors().empty());
    } else {
      EXPECT_EQ(quidlet_test::TakeShownErrors(), std::vector<String>{"Rate table missing."});
    }
    Application->OnException = nullptr;
    delete edit;
    quidlet_test::ProcessEvents();
  }
}

TEST_F(QuidletEditTest, ErrorsOfOtherBoxesAreNotAnnounced)
{
  auto* a = new QuidletEdit(Window.get());
  auto* b = new QuidletEdit(Window.get());
  b->move(0, 40);
  a->setExtraKey1(QStringLiteral("X"));
  a->setExtraKeyHandler([](int, double&) { throw Exception("Boom"); });
  QSignalSpy errorsA(a, &QuidletEdit::errorOccurred);
  QSignalSpy errorsB(b, &QuidletEdit::errorOccurred);
  Activate(Window.get());
  a->openCalculator();
  ASSERT_TRUE(WaitFor([] { return OpenKeypad() != nullptr; }));
  quidlet_test::MouseClick(KeypadKey(OpenKeypad(), 19), Point(4, 4));
  quidlet_test::ProcessEvents();
  EXPECT_EQ(errorsA.count(), 1);
  EXPECT_EQ(errorsB.count(), 0);
  EXPECT_EQ(quidlet_test::TakeShownErrors(), std::vector<String>{"Boom."});
}

TEST_F(QuidletEditTest, DestroyedWhileItsKeypadIsOpen)
{
  auto* layout = new QVBoxLayout(Window.get());
  auto* edit = new QuidletEdit;
  layout->addWidget(edit);
  Activate(Window.get());
  edit->openCalculator();
  ASSERT_TRUE(WaitFor([] { return OpenKeypad() != nullptr; }));
  int closedAfterDeath = 0;
  QObject::connect(edit, &QuidletEdit::calculatorClosed, [&] { ++closedAfterDeath; });
  delete edit;
  quidlet_test::ProcessEvents();
  EXPECT_EQ(OpenKeypad(), nullptr);
  EXPECT_EQ(closedAfterDeath, 0);

  // The whole window going with an open keypad in it.
  auto* second = new QuidletEdit;
  layout->addWidget(second);
  quidlet_test::ProcessEvents();
  second->openCalculator();
  ASSERT_TRUE(WaitFor([] { return OpenKeypad() != nullptr; }));
  Window.reset();
  quidlet_test::ProcessEvents();
  EXPECT_EQ(OpenKeypad(), nullptr);
}

TEST_F(QuidletEditTest, FormFromUiFile)
{
  Ui::TwoBoxes ui;
  ui.setupUi(Window.get());
  EXPECT_EQ(ui.first->text(), QStringLiteral("12.5"));
  EXPECT_DOUBLE_EQ(ui.first->value(), 12.5);
  EXPECT_EQ(ui.first->extraKey1(), QStringLiteral("+10%"));
  EXPECT_TRUE(ui.first->keypadFlat());
  EXPECT_EQ(ui.first->keypadButtonWidth(), 30);
  EXPECT_TRUE(ui.second->isReadOnly());
  EXPECT_FALSE(ui.first->isReadOnly());

  // The .ui's tab stops: second, name, first.
  Activate(Window.get());
  ui.second->setFocus();
  quidlet_test::ProcessEvents();
  PressTab();
  EXPECT_TRUE(HasFocus(ui.name));
  PressTab();
  EXPECT_TRUE(HasFocus(ui.first));
}

QPalette TwoColours(const QColor& Base, const QColor& Text)
{
  QPalette p;
  p.setColor(QPalette::Base, Base);
  p.setColor(QPalette::Text, Text);
  return p;
}

// What the inner edit shows: the colour of its middle left (inside the frame,
// before the right-aligned digits) and whether some pixel has the text colour.
struct Shown {
  QColor Background;
  bool HasText = false;
};

Shown ShownBy(QWidget* Inner, const QColor& Text)
{
  const QImage image = Inner->grab().toImage();
  Shown s{image.pixelColor(4, image.height() / 2), false};
  for (int y = 0; y < image.height() && !s.HasText; ++y)
    for (int x = 0; x < image.width() && !s.HasText; ++x) s.HasText = image.pixelColor(x, y) == Text;
  return s;
}

// While the box keeps its default colours it shows the host's, and follows
// the host's palette as it changes; colours the box is given stay its own.
TEST_F(QuidletEditTest, ColoursFollowTheHostUnlessTheBoxSetsItsOwn)
{
  const QColor paleBase(250, 240, 200), paleText(120, 0, 0);
  const QColor darkBase(30, 30, 40), darkText(230, 230, 120);
  const QColor ownBase(0, 128, 255), ownText(255, 255, 255);
  Window->setPalette(TwoColours(paleBase, paleText));
  auto* edit = new QuidletEdit(Window.get());
  edit->setText(QStringLiteral("8888"));
  Window->resize(200, 60);
  edit->setGeometry(0, 0, 200, 30);
  Activate(Window.get());
  QWidget* inner = edit->focusProxy();
  ASSERT_NE(inner, nullptr);
  auto* box = dynamic_cast<TQuidlet*>(ControlPeer::of(inner)->control());
  ASSERT_NE(box, nullptr);

  Shown s = ShownBy(inner, paleText);
  EXPECT_EQ(s.Background, paleBase);
  EXPECT_TRUE(s.HasText);

  Window->setPalette(TwoColours(darkBase, darkText));
  quidlet_test::ProcessEvents();
  s = ShownBy(inner, darkText);
  EXPECT_EQ(s.Background, darkBase);
  EXPECT_TRUE(s.HasText);

  // The widget's own palette counts as the host's too.
  edit->setPalette(TwoColours(paleBase, paleText));
  quidlet_test::ProcessEvents();
  EXPECT_EQ(ShownBy(inner, paleText).Background, paleBase);

  box->SetColor(static_cast<TColor>(ownBase.red() | ownBase.green() << 8 | ownBase.blue() << 16));
  box->Font()->SetColor(static_cast<TColor>(ownText.red() | ownText.green() << 8 | ownText.blue() << 16));
  quidlet_test::ProcessEvents();
  s = ShownBy(inner, ownText);
  EXPECT_EQ(s.Background, ownBase);
  EXPECT_TRUE(s.HasText);
  Window->setPalette(TwoColours(darkBase, darkText));
  edit->setPalette(QPalette());
  quidlet_test::ProcessEvents();
  s = ShownBy(inner, ownText);
  EXPECT_EQ(s.Background, ownBase);
  EXPECT_TRUE(s.HasText);

  // Back to the default colours: the host's again, not the application's.
  box->SetColor(clWindow);
  box->Font()->SetColor(clWindowText);
  quidlet_test::ProcessEvents();
  s = ShownBy(inner, darkText);
  EXPECT_EQ(s.Background, darkBase);
  EXPECT_TRUE(s.HasText);

  // The application's palette reaches a host without one of its own.
  Window->setPalette(QPalette());
  const QPalette saved = QApplication::palette();
  QApplication::setPalette(TwoColours(paleBase, paleText));
  quidlet_test::ProcessEvents();
  s = ShownBy(inner, paleText);
  QApplication::setPalette(saved);
  EXPECT_EQ(s.Background, paleBase);
  EXPECT_TRUE(s.HasText);
}

// The program's QApplication came first (as in the test main): the box
// leaves its quit rule, palette and font as the program set them.
TEST_F(QuidletEditTest, AttachesWithoutTakingOverTheHost)
{
  const QPalette palette = QApplication::palette();
  const QFont font = QApplication::font();
  auto* edit = new QuidletEdit(Window.get());
  edit->openCalculator();
  Activate(Window.get());
  EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
  EXPECT_EQ(QApplication::palette(), palette);
  EXPECT_EQ(QApplication::font(), font);
  // The inner edit shows the host's font, not the library's default one.
  EXPECT_EQ(edit->focusProxy()->font().family(), font.family());
}

TEST_F(QuidletEditTest, EnabledAndToolTipReachTheBox)
{
  auto* edit = new QuidletEdit(Window.get());
  edit->setToolTip(QStringLiteral("Amount"));
  EXPECT_EQ(edit->focusProxy()->toolTip(), QStringLiteral("Amount"));
  Window->setEnabled(false);
  EXPECT_FALSE(edit->focusProxy()->isEnabled());
  Window->setEnabled(true);
  EXPECT_TRUE(edit->focusProxy()->isEnabled());
  edit->setEnabled(false);
  EXPECT_FALSE(edit->focusProxy()->isEnabled());
}

} // namespace
