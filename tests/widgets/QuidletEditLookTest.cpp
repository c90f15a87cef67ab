// SPDX-License-Identifier: MIT
// QuidletEdit in the host's looks: the height of the style's line edits, the
// drop button as the style draws an editable combo box's, the keypad in the
// palette (at run time too), the program's own colours first, and the
// classic looks back on request.

#include <quidlet/QuidletEdit.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include <quidlet/Quidlet.h>
#include <quidlet/TabForm.h>
#include <quidlet/classlib/Forms.h>
#include <quidlet/classlib/Platform.h>
#include "classlib/qt/ControlPeer.h"
#include "KeypadLookup.h"
#include "support/QtTestSupport.h"
#include "WindowTest.h"

using quidlet_test::KeypadKey;
using quidlet_test::OpenKeypad;
using quidlet_test::WaitFor;

namespace {

// Opens the box's keypad and waits until it has painted.
bool OpenAndPaint(QuidletEdit* Box)
{
  Box->openCalculator();
  if (!WaitFor([] { return OpenKeypad() != nullptr; })) return false;
  quidlet_test::ProcessEvents();
  return true;
}

// Closes it and waits until it is gone (a keypad hidden but not yet
// released still counts as open).
bool CloseKeypad(QuidletEdit* Box)
{
  Box->closeCalculator();
  return WaitFor([Box] { return !Box->isCalculatorOpen(); });
}

QImage KeypadPicture()
{
  QWidget* w = ControlPeer::of(OpenKeypad())->widget();
  return w->grab().toImage();
}

// Inside the keypad's frame, at the empty position of column 5, row 1.
QColor KeypadBackground(const QImage& Picture) { return Picture.pixelColor(118, 14); }

QPalette Dark()
{
  QPalette p(QColor(53, 53, 53), QColor(40, 40, 48));
  p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  p.setColor(QPalette::Dark, QColor(20, 20, 20));
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  return p;
}

class QuidletEditLookTest : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override
  {
    Saved = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(GetParam())));
  }
  void TearDown() override
  {
    Window.reset();
    quidlet_test::ProcessEvents();
    QApplication::setStyle(QStyleFactory::create(Saved));
  }
  void Show() { quidlet_test::Activate(Window.get()); }
  QString Saved;
  std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
};

TEST_P(QuidletEditLookTest, AsTallAsTheStylesLineEditsInAForm)
{
  auto* form = new QFormLayout(Window.get());
  auto* line = new QLineEdit;
  auto* spin = new QDoubleSpinBox;
  auto* combo = new QComboBox;
  combo->setEditable(true);
  auto* box = new QuidletEdit;
  form->addRow(QStringLiteral("Line"), line);
  form->addRow(QStringLiteral("Spin"), spin);
  form->addRow(QStringLiteral("Combo"), combo);
  form->addRow(QStringLiteral("Box"), box);
  Show();
  EXPECT_EQ(box->height(), line->height());
  EXPECT_EQ(box->height(), combo->height());
  // Fusion's spin box stands a pixel taller than its line edit.
  EXPECT_NEAR(box->height(), spin->height(), 1);
  EXPECT_EQ(box->focusProxy()->geometry(), box->rect());

  // The classic box keeps its own, smaller, height; a bigger font grows both.
  box->setHostLook(false);
  quidlet_test::ProcessEvents();
  EXPECT_LT(box->height(), line->height());
  box->setHostLook(true);
  // Another style at run time: the box follows at once, drop button included.
  QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(GetParam()) == QLatin1String("Fusion")
                                                   ? QStringLiteral("Windows")
                                                   : QStringLiteral("Fusion")));
  quidlet_test::ProcessEvents();
  EXPECT_EQ(box->height(), line->height());
  QStyleOptionComboBox option;
  option.initFrom(box->focusProxy());
  option.editable = true;
  const QRect arrow =
      box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box->focusProxy());
  QWidget* dropButton = box->focusProxy()->childAt(arrow.center());
  ASSERT_NE(dropButton, nullptr);
  EXPECT_EQ(dropButton->geometry(), arrow);
  QFont big = Window->font();
  big.setPixelSize(26);
  Window->setFont(big);
  quidlet_test::ProcessEvents();
  EXPECT_EQ(box->height(), line->height());
}

// The drop button shows, pixel for pixel, what the style draws at the
// arrow of an editable combo box of the same size, enabled and disabled
// (only the frame around them is the line edit's).
TEST_P(QuidletEditLookTest, TheDropButtonIsTheStylesComboArrow)
{
  auto* box = new QuidletEdit(Window.get());
  auto* combo = new QComboBox(Window.get());
  combo->setEditable(true);
  combo->setFocusPolicy(Qt::NoFocus);
  box->setFocusPolicy(Qt::NoFocus);
  const QSize size(160, box->sizeHint().height());
  // Both away from the pointer, which the platform may leave at the window's corner.
  box->setGeometry(QRect(QPoint(20, 30), size));
  combo->setGeometry(QRect(QPoint(20, 70), size));
  Window->resize(200, 110);
  Show();

  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = true;
  const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
  ASSERT_FALSE(arrow.isEmpty());
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    box->setEnabled(enabled);
    combo->setEnabled(enabled);
    quidlet_test::ProcessEvents();
    // The face and its mark; the outer edge is the line edit's frame, not the combo box's.
    const QRect face = arrow.adjusted(1, 2, -3, -2);
    const QImage mine = box->grab(face).toImage();
    const QImage theirs = combo->grab(face).toImage();
    EXPECT_EQ(mine, theirs);

  }
  // Text never runs under the button.
  auto* inner = qobject_cast<QLineEdit*>(box->focusProxy());
  ASSERT_NE(inner, nullptr);
  EXPECT_GE(inner->textMargins().right(), box->width() - arrow.left());
}

// The style's drop button can be wider than the classic strip (Fusion's
// is): a keypad that
// loses the activation to a press anywhere on it, its left edge too, must
// not open again on the click that follows.
TEST_P(QuidletEditLookTest, APressAnywhereOnTheDropButtonOnlyCloses)
{
  auto* edit = new QuidletEdit(Window.get());
  edit->setGeometry(10, 10, 160, edit->sizeHint().height());
  Window->resize(200, 60);
  Show();
  auto* box = dynamic_cast<TQuidlet*>(ControlPeer::of(edit->focusProxy())->control());
  ASSERT_NE(box, nullptr);
  TDropCalculatorButton* button = box->DropButton();
  for (int x : {0, button->Width() / 2, button->Width() - 1}) {
    SCOPED_TRACE(x);
    edit->openCalculator();
    ASSERT_TRUE(WaitFor([] { return OpenKeypad() != nullptr; }));
    OverrideCursorPos(button->ClientToScreen(Point(x, button->Height() / 2)));
    box->CalculatorDeactivate(OpenKeypad());
    EXPECT_TRUE(box->SuppressReopen());
    ASSERT_TRUE(WaitFor([edit] { return !edit->isCalculatorOpen(); }));
    // The click that follows the press: nothing opens.
    box->DropButtonClick(button);
    quidlet_test::ProcessEvents();
    EXPECT_EQ(OpenKeypad(), nullptr);
  }
  // Left of the button, in the text: the next click opens.
  edit->openCalculator();
  ASSERT_TRUE(WaitFor([] { return OpenKeypad() != nullptr; }));
  OverrideCursorPos(button->ClientToScreen(Point(-3, button->Height() / 2)));
  box->CalculatorDeactivate(OpenKeypad());
  EXPECT_FALSE(box->SuppressReopen());
  ClearCursorPosOverride();
}

TEST_P(QuidletEditLookTest, TheKeypadTakesThePaletteAndFollowsItsChanges)
{
  auto* box = new QuidletEdit(Window.get());
  box->resize(160, box->sizeHint().height());
  Window->setPalette(Dark());
  Show();
  ASSERT_TRUE(OpenAndPaint(box));
  QImage picture = KeypadPicture();
  EXPECT_EQ(KeypadBackground(picture), Dark().color(QPalette::Window));
  EXPECT_EQ(picture.pixelColor(0, 0), Dark().color(QPalette::Dark));

  // The arrow keys ring a key in the highlight colour.
  quidlet_test::KeyClick(OpenKeypad(), Qt::Key_Right);
  quidlet_test::ProcessEvents();
  const TControl* focused = OpenKeypad()->KeyWithTag(OpenKeypad()->FocusedKey());
  ASSERT_NE(focused, nullptr);
  picture = KeypadPicture();
  EXPECT_EQ(picture.pixelColor(focused->Left() - 1, focused->Top() + 5), Dark().color(QPalette::Highlight));

  // A new palette reaches the open keypad at once.
  QPalette light(QColor(230, 230, 220), QColor(250, 250, 240));
  light.setColor(QPalette::Dark, QColor(120, 120, 110));
  Window->setPalette(light);
  EXPECT_TRUE(WaitFor([&] { return KeypadBackground(KeypadPicture()) == light.color(QPalette::Window); }));
  picture = KeypadPicture();
  EXPECT_EQ(picture.pixelColor(picture.width() - 1, picture.height() - 1), light.color(QPalette::Dark));

  // So does a new style: the keys are drawn again, the other style's way.
  const QImage before = KeypadPicture();
  QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(GetParam()) == QLatin1String("Fusion")
                                                   ? QStringLiteral("Windows")
                                                   : QStringLiteral("Fusion")));
  EXPECT_TRUE(WaitFor([&] { return KeypadPicture() != before; }));
  EXPECT_EQ(KeypadBackground(KeypadPicture()), light.color(QPalette::Window));
  ASSERT_TRUE(CloseKeypad(box));

  // The program's own colour wins over the palette; reset, the palette is back.
  box->setKeypadColor(QColor(0, 90, 0));
  ASSERT_TRUE(OpenAndPaint(box));
  EXPECT_EQ(KeypadBackground(KeypadPicture()), QColor(0, 90, 0));
  ASSERT_TRUE(CloseKeypad(box));
  box->resetKeypadColor();
  ASSERT_TRUE(OpenAndPaint(box));
  EXPECT_EQ(KeypadBackground(KeypadPicture()), light.color(QPalette::Window));
}

TEST_P(QuidletEditLookTest, TheClassicLooksOnRequest)
{
  auto* box = new QuidletEdit(Window.get());
  box->setHostLook(false);
  box->resize(160, box->sizeHint().height());
  Window->setPalette(Dark());
  Show();
  ASSERT_TRUE(OpenAndPaint(box));
  const QImage picture = KeypadPicture();
  EXPECT_EQ(KeypadBackground(picture), QColor(Qt::white));
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(box->keypadColor(), QColor(Qt::white));
  EXPECT_EQ(box->keypadButtonColor(), QColor(192, 192, 192));
}

INSTANTIATE_TEST_SUITE_P(Styles, QuidletEditLookTest, ::testing::Values("Fusion", "Windows"));

} // namespace
