// SPDX-License-Identifier: MIT
// QuidletEdit's decimals, limits, display format, memory and pending
// operation, as a Qt program sets and uses them.

#include <quidlet/QuidletEdit.h>

#include <QLineEdit>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

#include <quidlet/Quidlet.h>
#include <quidlet/classlib/Forms.h>
#include <quidlet/rtl/NumberText.h>
#include "support/QtTestSupport.h"
#include "WindowTest.h"

using quidlet_test::WaitFor;

namespace {

// Drives a QuidletEdit by its setters and by typed keys, then reads the outcome from its getters,
// from signal spies and from grabbed pixels. SetUp puts the box on a window beside a plain line
// edit, which serves as the other place for the focus to go, and activates the window because the
// focus needs that. Keys go to whichever widget has the focus, so a test calls FocusBox before
// Type. The decimal separator is '.' throughout, as the expected texts assume.
class QuidletEditValueTest : public quidlet_test::WindowTest {
protected:
  void SetUp() override
  {
    WindowTest::SetUp();
    auto* layout = new QVBoxLayout(Window.get());
    Line = new QLineEdit(Window.get());
    Box = new QuidletEdit(Window.get());
    layout->addWidget(Line);
    layout->addWidget(Box);
    // A failed ASSERT in a helper leaves just that helper; the wrapper makes SetUp stop as well.
    ASSERT_NO_FATAL_FAILURE(quidlet_test::Activate(Window.get()));
  }
  void FocusBox()
  {
    Box->setFocus();
    // The box hands its focus to the edit inside it, so focus on a descendant counts too.
    ASSERT_TRUE(WaitFor([&] { return Box->hasFocus() || Box->isAncestorOf(QApplication::focusWidget()); }));
  }
  void Type(const char* keys)
  {
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(keys));
    quidlet_test::ProcessEvents();
  }

  QLineEdit* Line = nullptr;
  QuidletEdit* Box = nullptr;
};

TEST_F(QuidletEditValueTest, PropertiesAreDeclaredForDesignerWithTheirDefaults)
{
  struct Case {
    const char* name;
    QVariant fresh;
    // Differs from fresh in each row, so reading it back proves that the write took effect.
    QVariant set;
  } cases[] = {
      {"decimals", -1, 2},
      {"minimum", 0.0, -5.5},
      {"maximum", 0.0, 100.0},
      {"groupSeparatorShown", false, true},
      {"prefix", QString(), QStringLiteral("$")},
      {"suffix", QString(), QStringLiteral(" EUR")},
      {"negativeInParentheses", false, true},
      {"pendingOperationShown", true, false},
      {"keypadMemoryKeys", false, true},
  };
  const QMetaObject* meta = Box->metaObject();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int index = meta->indexOfProperty(c.name);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(meta->property(index).isWritable());
    EXPECT_TRUE(meta->property(index).isDesignable());
    EXPECT_EQ(Box->property(c.name), c.fresh);
    EXPECT_TRUE(Box->setProperty(c.name, c.set));
    EXPECT_EQ(Box->property(c.name), c.set);
  }
  // For these three the test asks just that they exist, not that they can be written.
  for (const char* name : {"displayText", "acceptableInput", "hasMemory"}) EXPECT_GE(meta->indexOfProperty(name), 0) << name;
}

TEST_F(QuidletEditValueTest, DecimalsRoundAndAnOutOfRangeSettingIsAnnounced)
{
  QSignalSpy errors(Box, &QuidletEdit::errorOccurred);
  Box->setDecimals(2);
  FocusBox();
  // 3.333... is rounded to the two decimals set above.
  Type("10/3=");
  EXPECT_EQ(Box->text(), QStringLiteral("3.33"));
  // One above the highest setting, 18: setDecimals refuses it before touching the box, so 2 stays
  // in force.
  Box->setDecimals(19);
  ASSERT_EQ(errors.count(), 1);
  EXPECT_EQ(errors.at(0).at(0).value<QuidletEdit::Error>(), QuidletEdit::Error::OutOfRange);
  EXPECT_EQ(Box->decimals(), 2);
}

TEST_F(QuidletEditValueTest, ALimitErrorIsAnnouncedAndTheEntryIsNotAcceptable)
{
  QSignalSpy errors(Box, &QuidletEdit::errorOccurred);
  Box->setMinimum(0);
  Box->setMaximum(1000);
  FocusBox();
  Type("2000");
  // Typing past the maximum raises no error yet; the entry is merely not acceptable until "=" asks
  // for a result.
  EXPECT_FALSE(Box->hasAcceptableInput());
  Type("=");
  ASSERT_EQ(errors.count(), 1);
  EXPECT_EQ(errors.at(0).at(0).value<QuidletEdit::Error>(), QuidletEdit::Error::OutOfRange);
  EXPECT_EQ(errors.at(0).at(1).toString(), QStringLiteral("Value must be between 0 and 1,000"));
  EXPECT_EQ(Box->text(), QStringLiteral("2000")) << "left for correction";
  quidlet_test::TakeShownErrors();
}

TEST_F(QuidletEditValueTest, DisplayTextIsTheFormatWhileUnfocusedAndTheTextOtherwise)
{
  Box->setGroupSeparatorShown(true);
  Box->setDecimals(2);
  Box->setPrefix(QStringLiteral("$"));
  Box->setText(QStringLiteral("1234.5"));
  // The format is in view just while the box lacks the focus, so the focus has to be elsewhere
  // first.
  Line->setFocus();
  ASSERT_TRUE(WaitFor([&] { return Line->hasFocus(); }));
  EXPECT_EQ(Box->displayText(), QStringLiteral("$1,234.50"));
  EXPECT_EQ(Box->text(), QStringLiteral("1234.5"));
  EXPECT_EQ(Box->value(), 1234.5);
  FocusBox();
  EXPECT_EQ(Box->displayText(), QStringLiteral("1234.5"));
}

TEST_F(QuidletEditValueTest, MemorySlotsAndTheSignal)
{
  QSignalSpy changes(Box, &QuidletEdit::memoryChanged);
  EXPECT_FALSE(Box->hasMemory());
  Box->setText(QStringLiteral("12"));
  Box->memoryStore();
  EXPECT_TRUE(Box->hasMemory());
  Box->setText(QStringLiteral("3"));
  Box->memoryAdd();
  Box->setText(QStringLiteral("5"));
  Box->memorySubtract();
  Box->setText(QStringLiteral("0"));
  // 12 stored, plus 3, minus 5 leaves 10, which replaces the "0" in the box.
  Box->memoryRecall();
  EXPECT_EQ(Box->text(), QStringLiteral("10"));
  Box->memoryClear();
  EXPECT_FALSE(Box->hasMemory());
  // Five slots were called but four signals are expected: recall reads the memory without changing
  // it.
  ASSERT_EQ(changes.count(), 4);
  EXPECT_TRUE(changes.at(0).at(0).toBool());
  EXPECT_FALSE(changes.at(3).at(0).toBool());

  // A failed slot goes to the error report like a key, never out of the slot.
  QSignalSpy errors(Box, &QuidletEdit::errorOccurred);
  Box->setText(QStringLiteral("x"));
  Box->memoryStore();
  EXPECT_EQ(errors.count(), 1);
  EXPECT_FALSE(Box->hasMemory());
  quidlet_test::TakeShownErrors();
}

TEST_F(QuidletEditValueTest, ThePendingOperationIsInViewByDefault)
{
  FocusBox();
  Type("12+");
  quidlet_test::ProcessEvents();
  // The left edge, where the right-aligned "12" never reaches.
  const QRect edge(0, 0, 30, Box->height());
  const QImage shown = Box->grab(edge).toImage();
  Box->setPendingOperationShown(false);
  quidlet_test::ProcessEvents();
  const QImage hidden = Box->grab(edge).toImage();
  EXPECT_NE(shown, hidden);
  // Switched on again so that the match below comes from "=" ending the operation, not from the
  // setting.
  Box->setPendingOperationShown(true);
  Type("3=");
  quidlet_test::ProcessEvents();
  EXPECT_EQ(Box->grab(edge).toImage(), hidden) << "nothing waits after =";
}

} // namespace
