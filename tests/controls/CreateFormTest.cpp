// SPDX-License-Identifier: MIT
// CreateForm: an empty form, then its stored description loaded by class name.

#include "Fixture.h"
#include <quidlet/classlib/FormReader.h>
#include <quidlet/classlib/FormText.h>

// Application->CreateForm builds an empty form, then loads the description registered under its
// class name, which creates the components and connects them to the published fields and methods.
// One form has such a description and is checked from its caption to a click that reaches its
// handler. The other has none, so creating it must fail and leave nothing behind.
class TLoadedForm : public TForm {
  QUIDLET_OBJECT(TLoadedForm, TForm)

public:
  // The count is taken during construction, so the flag is true only if loading comes afterwards.
  explicit TLoadedForm(TComponent* AOwner) : TForm(AOwner) { ConstructedEmpty = ComponentCount() == 0; }
  TLabel* Label1 = nullptr;
  TEdit* Edit1 = nullptr;
  bool ConstructedEmpty = false;
  int Clicks = 0;
  void Edit1Click(TObject*) { ++Clicks; }
};

QUIDLET_PUBLISHED(TLoadedForm, B)
{
  // These names tie the description's objects and its OnClick entry to the members.
  B.Field("Label1", &TLoadedForm::Label1);
  B.Field("Edit1", &TLoadedForm::Edit1);
  B.Method("Edit1Click", &TLoadedForm::Edit1Click);
}

class TUndescribedForm : public TForm {
  QUIDLET_OBJECT(TUndescribedForm, TForm)

public:
  explicit TUndescribedForm(TComponent* AOwner) : TForm(AOwner) {}
};

QUIDLET_PUBLISHED(TUndescribedForm, B) {}

namespace {

TEST(CreateForm, LoadsTheDescriptionRegisteredUnderTheClassName)
{
  // The key is the class name in upper case.
  RegisterFormResource("TLOADEDFORM", ObjectTextToBinary(R"(object LoadedForm: TLoadedForm
  Left = 10
  Top = 20
  BorderStyle = bsDialog
  Caption = 'Loaded '
  ClientHeight = 100
  ClientWidth = 200
  object Label1: TLabel
    Left = 16
    Top = 24
    Caption = 'Custom functions'
  end
  object Edit1: TEdit
    Left = 100
    Top = 20
    TabOrder = 0
    OnClick = Edit1Click
  end
end
)"));
  TLoadedForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->ConstructedEmpty);
  EXPECT_EQ(form->Owner(), Application);
  EXPECT_EQ(form->Caption(), "Loaded ");
  EXPECT_EQ(form->BorderStyle(), bsDialog);
  EXPECT_EQ(form->ClientWidth(), 200);
  ASSERT_NE(form->Label1, nullptr);
  ASSERT_NE(form->Edit1, nullptr);
  EXPECT_EQ(form->Label1->Parent(), form);
  EXPECT_EQ(form->Label1->Caption(), "Custom functions");
  EXPECT_EQ(form->Edit1->Left(), 100);
  EXPECT_EQ(form->Edit1->Text(), ""); // csSetCaption does not act while loading
  form->Show();
  ASSERT_TRUE(quidlet_test::WaitFor([&] { return form->Edit1->Focused(); }));
  quidlet_test::MouseClick(form->Edit1, {3, 3});
  EXPECT_EQ(form->Clicks, 1);
  // Application owns the form, so without this it would outlive the test.
  delete form;
}

TEST(CreateForm, FailsCleanlyWithoutADescription)
{
  TUndescribedForm* form = nullptr;
  // Taken beforehand, this count exposes a failed form that stays in Application's list.
  const int before = Application->ComponentCount();
  EXPECT_THROW(Application->CreateForm(form), EResNotFound);
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(Application->ComponentCount(), before);
}

} // namespace
