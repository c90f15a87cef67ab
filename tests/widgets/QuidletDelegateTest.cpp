// SPDX-License-Identifier: MIT
// QuidletDelegate in a table view, driven by real keys and clicks: what
// commits, what reverts, the keypad inside an edit, and the cells' text.

#include <quidlet/QuidletDelegate.h>
#include <quidlet/QuidletEdit.h>

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

#include <quidlet/Quidlet.h>
#include <quidlet/TabForm.h>
#include <quidlet/classlib/Buttons.h>
#include <quidlet/classlib/Forms.h>
#include <quidlet/rtl/NumberText.h>
#include "KeypadLookup.h"
#include "support/QtTestSupport.h"
#include "WindowTest.h"

using quidlet_test::KeypadKey;
using quidlet_test::OpenKeypad;
using quidlet_test::WaitFor;

namespace {

// One column of amounts: 12.5 and 3 as numbers, "7.10" as a text.
class QuidletDelegateTest : public quidlet_test::WindowTest {
protected:
  // View and Other get Window as their parent through the layout and go when it goes. Model and
  // Delegate are plain members: setModel and setItemDelegate take no ownership.
  void SetUp() override
  {
    WindowTest::SetUp();
    auto* layout = new QVBoxLayout(Window.get());
    Other = new QLineEdit;
    View = new QTableView;
    layout->addWidget(View);
    layout->addWidget(Other);
    // The rows must exist before the values are set: in an empty model index(0, 0) is invalid and
    // setData would write nothing.
    Model.appendRow(new QStandardItem);
    Model.appendRow(new QStandardItem);
    Model.appendRow(new QStandardItem);
    // The variants keep their types (double, QString, int), and the tests rely on that when they
    // check what a commit writes back.
    Model.setData(Model.index(0, 0), 12.5);
    Model.setData(Model.index(1, 0), QStringLiteral("7.10"));
    Model.setData(Model.index(2, 0), 3);
    View->setModel(&Model);
    View->setItemDelegate(&Delegate);
    Window->resize(320, 240);
    // A fatal failure inside Activate would only leave Activate; the wrapper ends SetUp too.
    // Without an active window no widget has the focus, and the keys below would have no target.
    ASSERT_NO_FATAL_FAILURE(quidlet_test::Activate(Window.get()));
  }

  // The open editor, or nullptr.
  QuidletEdit* Editor() const
  {
    // Looks through the whole tree, since a view parents its editors to its viewport. An editor
    // that has closed is hidden first and deleted later, so being found is not enough: it must be
    // visible.
    for (QuidletEdit* e : View->findChildren<QuidletEdit*>())
      if (e->isVisible()) return e;
    return nullptr;
  }
  // Returns nullptr if no editor came up, so callers check before typing. Otherwise it waits for
  // the inner edit, the focus proxy, to get the focus, because Type and Key send to the focus
  // widget. A wait that times out is not reported here.
  QuidletEdit* StartEditing(int Row)
  {
    const QModelIndex index = Model.index(Row, 0);
    View->setCurrentIndex(index);
    View->edit(index);
    quidlet_test::ProcessEvents();
    QuidletEdit* e = Editor();
    if (e) WaitFor([e] { return e->focusProxy()->hasFocus(); });
    return e;
  }
  // Goes to whatever has the focus at that moment, so after a Tab it types into the next cell's
  // editor.
  void Type(const QString& Keys)
  {
    QTest::keyClicks(QApplication::focusWidget(), Keys);
    quidlet_test::ProcessEvents();
  }
  void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier)
  {
    QTest::keyClick(QApplication::focusWidget(), K, M);
    quidlet_test::ProcessEvents();
  }
  // Reads the model, not the editor: what is typed but not committed does not show here.
  QVariant Cell(int Row) const { return Model.data(Model.index(Row, 0), Qt::EditRole); }
  bool EditorClosed() const
  {
    return WaitFor([this] { return Editor() == nullptr; });
  }

  QStandardItemModel Model;
  QuidletDelegate Delegate;
  QTableView* View = nullptr;
  QLineEdit* Other = nullptr;
};

TEST_F(QuidletDelegateTest, EnterCompletesTheCalculationAndCommits)
{
  QuidletEdit* e = StartEditing(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->text(), QStringLiteral("12.5"));
  // The view selects the whole text: the first digit starts a new number.
  Type(QStringLiteral("12+3"));
  Key(Qt::Key_Return);
  EXPECT_TRUE(EditorClosed());
  EXPECT_EQ(Cell(0).typeId(), QMetaType::Double);
  EXPECT_EQ(Cell(0).toDouble(), 15.0);
}

TEST_F(QuidletDelegateTest, AnEntryOutsideTheEditorsLimitsIsNotCommitted)
{
  QuidletEdit* e = StartEditing(0);
  ASSERT_NE(e, nullptr);
  // The limit is set on this one open editor, not on the delegate; 500 is then over the maximum of
  // 100.
  e->setMaximum(100);
  Type(QStringLiteral("500"));
  EXPECT_FALSE(e->hasAcceptableInput());
  Key(Qt::Key_Tab);
  // The result is dropped on purpose: the test does not settle whether the refusal shows an error,
  // only that the cell stays 12.5.
  quidlet_test::TakeShownErrors();
  EXPECT_EQ(Cell(0).toDouble(), 12.5);
}

TEST_F(QuidletDelegateTest, EscapeLeavesTheCellAsItWas)
{
  ASSERT_NE(StartEditing(0), nullptr);
  Type(QStringLiteral("99+1"));
  Key(Qt::Key_Escape);
  EXPECT_TRUE(EditorClosed());
  // Neither 99 nor the finished sum, 100, has reached the model.
  EXPECT_EQ(Cell(0).toDouble(), 12.5);
}

TEST_F(QuidletDelegateTest, TabAndBacktabCommitAndMoveOn)
{
  ASSERT_NE(StartEditing(0), nullptr);
  Type(QStringLiteral("4"));
  Key(Qt::Key_Tab);
  EXPECT_EQ(Cell(0).toDouble(), 4.0);
  // With a single column, the cell after row 0 is row 1. Both conditions are needed: the row alone
  // could change before its editor is open.
  ASSERT_TRUE(WaitFor([this] { return Editor() != nullptr && View->currentIndex().row() == 1; }));
  // A text cell comes back as a text, exactly as shown.
  EXPECT_EQ(Editor()->text(), QStringLiteral("7.10"));
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  // Nothing was typed here, so the text keeps its last zero; a trip through a number would have
  // made it 7.1.
  EXPECT_EQ(Cell(1).typeId(), QMetaType::QString);
  EXPECT_EQ(Cell(1).toString(), QStringLiteral("7.10"));
  ASSERT_TRUE(WaitFor([this] { return Editor() != nullptr && View->currentIndex().row() == 0; }));
  Type(QStringLiteral("0.5"));
  Key(Qt::Key_Tab);
  EXPECT_EQ(Cell(0).toDouble(), 0.5);
  ASSERT_TRUE(WaitFor([this] { return Editor() != nullptr && View->currentIndex().row() == 1; }));
  Type(QStringLiteral("2.25"));
  Key(Qt::Key_Tab);
  EXPECT_EQ(Cell(1).toString(), QStringLiteral("2.25"));
}

TEST_F(QuidletDelegateTest, TheKeypadNeverEndsTheEditAndFocusLeavingCommits)
{
  QuidletEdit* e = StartEditing(2);
  ASSERT_NE(e, nullptr);
  Type(QStringLiteral("2"));
  Key(Qt::Key_F4);
  ASSERT_TRUE(WaitFor([] { return OpenKeypad() != nullptr; }));
  // The typed 2 replaced the cell's 3, so the keys make 2 + 3 = 5.
  for (int tag : {int(ktAdd), 3, int(ktEquals)}) {
    quidlet_test::MouseClick(KeypadKey(OpenKeypad(), tag), Point(4, 4));
    quidlet_test::ProcessEvents();
  }
  // The same pointer as before: the edit went on, rather than closing and opening anew.
  EXPECT_EQ(Editor(), e);
  EXPECT_EQ(e->text(), QStringLiteral("5"));
  // The editor shows 5 while the model still holds its first value; the equals key calculates but
  // does not commit.
  EXPECT_EQ(Cell(2).toInt(), 3);
  // Esc in the keypad closes only the keypad.
  ASSERT_NE(OpenKeypad(), nullptr);
  quidlet_test::KeyClick(OpenKeypad(), Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([e] { return !e->isCalculatorOpen() && e->focusProxy()->hasFocus(); }));
  EXPECT_EQ(Editor(), e);
  EXPECT_EQ(Cell(2).toInt(), 3);

  QTest::mouseClick(Other, Qt::LeftButton);
  // Makes sure the focus moves, whether or not the click has moved it already; that move is what
  // commits.
  Other->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(EditorClosed());
  EXPECT_EQ(Cell(2).toDouble(), 5.0);
}

TEST_F(QuidletDelegateTest, AFailedCalculationKeepsTheEditOpen)
{
  QuidletEdit* e = StartEditing(0);
  ASSERT_NE(e, nullptr);
  Type(QStringLiteral("5/0"));
  Key(Qt::Key_Return);
  EXPECT_EQ(quidlet_test::TakeShownErrors(), std::vector<String>{"Floating point division by zero."});
  // Gives a close that is still queued the chance to happen, so that the next check means
  // something.
  quidlet_test::ProcessEvents();
  EXPECT_EQ(Editor(), e);
  EXPECT_EQ(Cell(0).toDouble(), 12.5);

  // Left holding no number, the edit commits nothing.
  e->setText(QStringLiteral("-"));
  Other->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(EditorClosed());
  EXPECT_EQ(Cell(0).toDouble(), 12.5);
}

TEST_F(QuidletDelegateTest, CellsShowAmountsInTheLocaleWithTheDecimals)
{
  const QLocale german(QLocale::German, QLocale::Germany), english(QLocale::English, QLocale::UnitedStates);
  struct Case {
    QVariant Value;
    int Decimals;
    QString German, English;
  };
  const Case cases[] = {
      {1234.5, 2, QStringLiteral("1.234,50"), QStringLiteral("1,234.50")},
      {QStringLiteral("7.1"), 2, QStringLiteral("7,10"), QStringLiteral("7.10")},
      {-3, 0, QStringLiteral("-3"), QStringLiteral("-3")},
      {0.125, 3, QStringLiteral("0,125"), QStringLiteral("0.125")},
      {QStringLiteral("n/a"), 2, QStringLiteral("n/a"), QStringLiteral("n/a")},
  };
  for (const Case& c : cases) {
    // The decimals are state of the one shared delegate, so they are set anew for each row of the
    // table. With 2, the text "7.1" is read as a number and filled up to "7.10", while "n/a" is no
    // number and passes unchanged.
    Delegate.setDecimals(c.Decimals);
    EXPECT_EQ(Delegate.displayText(c.Value, german), c.German) << c.Value.toString().toStdString();
    EXPECT_EQ(Delegate.displayText(c.Value, english), c.English) << c.Value.toString().toStdString();
  }
  // Amounts stand at the right of their cells.
  QStyleOptionViewItem option;
  option.initFrom(View);
  Delegate.setDecimals(2);
  struct Probe : QuidletDelegate {
    using QuidletDelegate::initStyleOption;
  };
  static_cast<const Probe&>(static_cast<const QuidletDelegate&>(Delegate)).initStyleOption(&option, Model.index(0, 0));
  EXPECT_EQ(option.displayAlignment, Qt::AlignRight | Qt::AlignVCenter);
  // The expected text is built with the default locale, not written out, so the test holds
  // wherever it runs; in an English locale it is "12.50".
  EXPECT_EQ(option.text, QLocale().toString(12.5, 'f', 2));
}

} // namespace
