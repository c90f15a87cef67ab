// SPDX-License-Identifier: MIT
// QuidletEdit's API as Qt's own widgets have theirs: slots reachable by
// name, editingFinished and returnPressed, errors by kind, the extra keys as
// one list, and resettable colours.

#include <quidlet/QuidletEdit.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include <quidlet/rtl/NumberText.h>
#include "support/QtTestSupport.h"
#include "WindowTest.h"

using quidlet_test::WaitFor;

namespace {

// Puts a plain line edit and a QuidletEdit in one active window and drives the box through keys,
// its meta-object and its setters. The box has the focus when a test begins, so a test can type at
// once; the line edit is there for the focus to move to. Most checks count signals with spies made
// inside the test, after SetUp, so that nothing from the set-up is counted. Keys go to the widget
// that has the focus, and events are processed after them before anything is checked.
class QuidletEditApiTest : public quidlet_test::WindowTest {
protected:
  void SetUp() override
  {
    WindowTest::SetUp();
    auto* layout = new QVBoxLayout(Window.get());
    Line = new QLineEdit;
    Edit = new QuidletEdit;
    layout->addWidget(Line);
    layout->addWidget(Edit);
    ASSERT_NO_FATAL_FAILURE(quidlet_test::Activate(Window.get()));
    Edit->setFocus();
    quidlet_test::ProcessEvents();
  }
  void TearDown() override
  {
    WindowTest::TearDown();
    // Emptied last, so that errors a test provoked but did not take are not found by the next one.
    quidlet_test::TakeShownErrors();
  }
  void Type(const QString& Keys)
  {
    QTest::keyClicks(QApplication::focusWidget(), Keys);
    quidlet_test::ProcessEvents();
  }
  void Key(Qt::Key K)
  {
    QTest::keyClick(QApplication::focusWidget(), K);
    quidlet_test::ProcessEvents();
  }

  QLineEdit* Line = nullptr;
  QuidletEdit* Edit = nullptr;
};

TEST_F(QuidletEditApiTest, EnterCompletesTheCalculationThenFinishesTheEdit)
{
  QSignalSpy returned(Edit, &QuidletEdit::returnPressed);
  QSignalSpy finished(Edit, &QuidletEdit::editingFinished);
  QString textAtReturn;
  // Keeps the text as it is while the signal is being sent: "15" there proves that the sum was
  // finished before returnPressed, not after it.
  QObject::connect(Edit, &QuidletEdit::returnPressed, [&] { textAtReturn = Edit->text(); });
  Type(QStringLiteral("12+3"));
  EXPECT_EQ(finished.count(), 0);
  Key(Qt::Key_Return);
  EXPECT_EQ(textAtReturn, QStringLiteral("15"));
  EXPECT_EQ(returned.count(), 1);
  EXPECT_EQ(finished.count(), 1);
  // No calculation is pending now, yet Enter still sends both signals. Key_Enter is the numeric
  // pad's key, Key_Return the main one.
  Key(Qt::Key_Enter);
  EXPECT_EQ(returned.count(), 2);
  EXPECT_EQ(finished.count(), 2);

  // A calculation that fails is no return: its error box comes instead.
  Type(QStringLiteral("5/0"));
  Key(Qt::Key_Return);
  // Still the two from before: the failed 5/0 added none.
  EXPECT_EQ(returned.count(), 2);
  EXPECT_EQ(quidlet_test::TakeShownErrors(), std::vector<String>{"Floating point division by zero."});
}

TEST_F(QuidletEditApiTest, FocusLeavingFinishesOnlyAfterAChangeAndNotForTheKeypad)
{
  QSignalSpy finished(Edit, &QuidletEdit::editingFinished);
  Line->setFocus();
  quidlet_test::ProcessEvents();
  EXPECT_EQ(finished.count(), 0); // nothing changed

  Edit->setFocus();
  quidlet_test::ProcessEvents();
  Type(QStringLiteral("7"));
  // The keypad takes the activation; the edit goes on there.
  Key(Qt::Key_F4);
  ASSERT_TRUE(WaitFor([&] { return Edit->isCalculatorOpen(); }));
  quidlet_test::ProcessEvents();
  EXPECT_EQ(finished.count(), 0);
  // While the keypad is active there may be no focus widget at all; the key then goes to the
  // active window.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow(),
                  Qt::Key_Escape);
  // Waits for both: the keypad can be gone before the inner edit has the focus back, and the next
  // step moves that focus on.
  ASSERT_TRUE(WaitFor([&] { return !Edit->isCalculatorOpen() && Edit->focusProxy()->hasFocus(); }));
  EXPECT_EQ(finished.count(), 0);

  Line->setFocus();
  quidlet_test::ProcessEvents();
  // The 7 typed before the keypad opened still counts as a change when the focus really leaves.
  EXPECT_EQ(finished.count(), 1);
  Edit->setFocus();
  quidlet_test::ProcessEvents();
  Line->setFocus();
  quidlet_test::ProcessEvents();
  // The first finish used up the change, so coming back and leaving again without typing adds
  // nothing.
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(QuidletEditApiTest, SlotsAreInvokableByName)
{
  // invokeMethod returns false when no method of that name and argument list exists, so the
  // assertion tests the slot's presence as well as its effect.
  ASSERT_TRUE(QMetaObject::invokeMethod(Edit, "setText", Q_ARG(QString, QStringLiteral("12"))));
  EXPECT_EQ(Edit->text(), QStringLiteral("12"));
  ASSERT_TRUE(QMetaObject::invokeMethod(Edit, "setValue", Q_ARG(double, 2.5)));
  EXPECT_EQ(Edit->text(), QStringLiteral("2.5"));

  ASSERT_TRUE(QMetaObject::invokeMethod(Edit, "selectAll"));
  EXPECT_EQ(qobject_cast<QLineEdit*>(Edit->focusProxy())->selectedText(), QStringLiteral("2.5"));

  // clear() is the C key: the pending addition is gone with the display.
  Type(QStringLiteral("+"));
  ASSERT_TRUE(QMetaObject::invokeMethod(Edit, "clear"));
  EXPECT_EQ(Edit->text(), QStringLiteral("0"));
  Type(QStringLiteral("4="));
  // Had the pending 2.5 + survived clear(), the result would be 6.5.
  EXPECT_EQ(Edit->text(), QStringLiteral("4"));

  QSignalSpy opened(Edit, &QuidletEdit::calculatorOpened);
  QSignalSpy closed(Edit, &QuidletEdit::calculatorClosed);
  ASSERT_TRUE(QMetaObject::invokeMethod(Edit, "openCalculator"));
  ASSERT_TRUE(WaitFor([&] { return Edit->isCalculatorOpen(); }));
  ASSERT_TRUE(QMetaObject::invokeMethod(Edit, "closeCalculator"));
  EXPECT_TRUE(WaitFor([&] { return !Edit->isCalculatorOpen(); }));
  EXPECT_EQ(opened.count(), 1);
  EXPECT_EQ(closed.count(), 1);
  // Opening and closing the keypad without pressing a key leaves the display alone.
  EXPECT_EQ(Edit->text(), QStringLiteral("4"));
  // Closing a closed keypad does nothing.
  Edit->closeCalculator();
  quidlet_test::ProcessEvents();
  EXPECT_EQ(closed.count(), 1);

  const QMetaObject* meta = Edit->metaObject();
  for (const char* slot : {"setText(QString)", "setValue(double)", "clear()", "selectAll()", "openCalculator()",
                           "closeCalculator()"}) {
    const int index = meta->indexOfSlot(slot);
    ASSERT_GE(index, 0) << slot;
    // Checked apart from the calls above, since invokeMethod also reaches slots that are not
    // public.
    EXPECT_EQ(meta->method(index).access(), QMetaMethod::Public) << slot;
  }
}

TEST_F(QuidletEditApiTest, ErrorsArriveWithTheirKind)
{
  using E = QuidletEdit::Error;
  // Do runs only when the loop reaches its row, so the table can be built before anything is
  // typed. An empty Message means that the text is not checked.
  struct Case {
    const char* What;
    std::function<void()> Do;
    E Kind;
    QString Message;
  };
  const Case cases[] = {
      {"division by zero", [&] { Type(QStringLiteral("5/0=")); }, E::DivisionByZero,
       QStringLiteral("Floating point division by zero")},
      {"0 / 0", [&] { Type(QStringLiteral("0/0=")); }, E::InvalidOperation,
       QStringLiteral("Invalid floating point operation")},
      {"overflow",
       [&] {
         // Both factors are set as text; their product, 1E8000, is beyond even an 80-bit extended,
         // which ends near 1.2E4932.
         Edit->setText(QStringLiteral("1E4000"));
         Type(QStringLiteral("*"));
         Edit->setText(QStringLiteral("1E4000"));
         Type(QStringLiteral("="));
       },
       E::Overflow, QStringLiteral("Floating point overflow")},
      {"display no number",
       [&] {
         // A lone minus is accepted as text; the error comes only when the plus key needs a number
         // from it.
         Edit->setText(QStringLiteral("-"));
         Type(QStringLiteral("+"));
       },
       E::NotANumber, QStringLiteral("'-' is not a valid floating point value")},
      {"refused paste",
       [&] {
         QApplication::clipboard()->setText(QStringLiteral("twelve"));
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
         quidlet_test::ProcessEvents();
       },
       E::PasteRefused, QStringLiteral("'twelve' is not an amount")},
      {"value not finite", [&] { Edit->setValue(std::numeric_limits<double>::infinity()); }, E::Overflow, {}},
      {"value NaN", [&] { Edit->setValue(std::nan("")); }, E::NotANumber, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Drops the operation a previous row may have left pending, such as the overflow's
    // multiplication, so that each row starts from a plain 8.
    Edit->clear();
    Edit->setText(QStringLiteral("8"));
    // Made after the display is set, so that only errors from Do are counted.
    QSignalSpy errors(Edit, &QuidletEdit::errorOccurred);
    c.Do();
    // Must be fatal: the lines below read entry 0, which an empty spy does not have.
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).value<E>(), c.Kind);
    if (!c.Message.isEmpty()) {
      EXPECT_EQ(errors.at(0).at(1).toString(), c.Message);
    }
    // Clears the error report after each row, so that reports do not pile up over the loop.
    quidlet_test::TakeShownErrors();
  }
  // After a refused paste, a plain calculation error is not taken for one.
  QSignalSpy errors(Edit, &QuidletEdit::errorOccurred);
  Edit->clear();
  Type(QStringLiteral("1/0="));
  ASSERT_EQ(errors.count(), 1);
  EXPECT_EQ(errors.at(0).at(0).value<E>(), E::DivisionByZero);
}

TEST_F(QuidletEditApiTest, ExtraKeysAsOneListAndOneByOne)
{
  // The empty caption in the middle holds its place, so EUR lands on the third key, not the
  // second.
  Edit->setExtraKeys({QStringLiteral("x2"), QString(), QStringLiteral("EUR")});
  EXPECT_EQ(Edit->extraKey1(), QStringLiteral("x2"));
  EXPECT_EQ(Edit->extraKey2(), QString());
  EXPECT_EQ(Edit->extraKey3(), QStringLiteral("EUR"));
  // The unused fourth key is left off the end of the list: three entries, not four.
  EXPECT_EQ(Edit->extraKeys(), (QStringList{QStringLiteral("x2"), QString(), QStringLiteral("EUR")}));

  // The old properties still write, and the list follows.
  EXPECT_TRUE(Edit->setProperty("extraKey4", QStringLiteral("%")));
  EXPECT_EQ(Edit->property("extraKeys").toStringList(),
            (QStringList{QStringLiteral("x2"), QString(), QStringLiteral("EUR"), QStringLiteral("%")}));

  // A fifth caption has no key to go on: refused whole.
  Edit->setExtraKeys({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                      QStringLiteral("e")});
  // The first and the last key show that nothing was taken over in part: no "a" and no "d".
  EXPECT_EQ(Edit->extraKey1(), QStringLiteral("x2"));
  EXPECT_EQ(Edit->extraKey4(), QStringLiteral("%"));

  Edit->setExtraKeys({});
  EXPECT_TRUE(Edit->extraKeys().isEmpty());
  EXPECT_EQ(Edit->extraKey3(), QString());

  // Designer offers the list, not the four single ones.
  const QMetaObject* meta = Edit->metaObject();
  EXPECT_TRUE(meta->property(meta->indexOfProperty("extraKeys")).isDesignable());
  for (const char* name : {"extraKey1", "extraKey2", "extraKey3", "extraKey4"}) {
    const QMetaProperty p = meta->property(meta->indexOfProperty(name));
    EXPECT_TRUE(p.isWritable()) << name;
    EXPECT_FALSE(p.isDesignable()) << name;
  }
}

TEST_F(QuidletEditApiTest, ColoursResetToTheDefaults)
{
  // The defaults are read from the box rather than written out, so the test does not depend on
  // which colours they are.
  const QColor color = Edit->keypadColor(), buttonColor = Edit->keypadButtonColor();
  Edit->setKeypadColor(Qt::red);
  Edit->setKeypadButtonColor(Qt::blue);
  // Without this, a setter that did nothing would let the reset checks pass.
  ASSERT_NE(Edit->keypadColor(), color);
  ASSERT_NE(Edit->keypadButtonColor(), buttonColor);
  const QMetaObject* meta = Edit->metaObject();
  for (const char* name : {"keypadColor", "keypadButtonColor"}) {
    const QMetaProperty p = meta->property(meta->indexOfProperty(name));
    // True only if the property declares a RESET function; reset() then calls it through the
    // meta-object, by the property's name.
    ASSERT_TRUE(p.isResettable()) << name;
    EXPECT_TRUE(p.reset(Edit)) << name;
  }
  EXPECT_EQ(Edit->keypadColor(), color);
  EXPECT_EQ(Edit->keypadButtonColor(), buttonColor);
}

TEST_F(QuidletEditApiTest, IsGettersBesideTheOldOnes)
{
  // One setter, three ways to read it back: the new getter, the old getter and the property must
  // agree.
  Edit->setEditorEnabled(false);
  Edit->setKeypadFlat(true);
  EXPECT_FALSE(Edit->isEditorEnabled());
  EXPECT_FALSE(Edit->editorEnabled());
  EXPECT_TRUE(Edit->isKeypadFlat());
  EXPECT_TRUE(Edit->keypadFlat());
  EXPECT_TRUE(Edit->property("keypadFlat").toBool());
  EXPECT_FALSE(Edit->property("editorEnabled").toBool());
}

} // namespace
