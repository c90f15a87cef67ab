// SPDX-License-Identifier: MIT
// The class library linked without any widget set: what needs no toolkit
// works, and whatever needs one fails with an error that says what to link,
// leaving the objects as they were.

#include <gtest/gtest.h>

#include <quidlet/classlib/Forms.h>
#include <quidlet/classlib/StdCtrls.h>
#include <quidlet/classlib/WidgetSet.h>

TEST(NoWidgetSet, AskingForItSaysWhatToLink)
{
  EXPECT_FALSE(HasWidgetSet());
  try {
    WidgetSet();
    FAIL() << "no error without a widget set";
  } catch (const EWidgetSetError& E) {
    EXPECT_NE(E.Message().find("quidlet::qt"), String::npos) << E.Message();
  }
}

TEST(NoWidgetSet, TheApplicationDoesNotStart)
{
  EXPECT_THROW(Application->Initialize(), EWidgetSetError);
  EXPECT_FALSE(Application->Initialized());
}

TEST(NoWidgetSet, AFormKeepsItsStateWhenItCannotBeShown)
{
  TForm Form(nullptr);
  Form.SetCaption("Totals");
  Form.SetBounds(10, 20, 300, 200);
  EXPECT_THROW(Form.Show(), EWidgetSetError);
  EXPECT_FALSE(Form.HandleAllocated());
  EXPECT_FALSE(Form.Visible());
  EXPECT_EQ(Form.Caption(), "Totals");
  EXPECT_EQ(Form.BoundsRect().Right, 310);
}

TEST(NoWidgetSet, AnEditNeedsItsFontMeasured)
{
  EXPECT_THROW(TEdit Edit(nullptr), EWidgetSetError);
}
