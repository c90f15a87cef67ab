// SPDX-License-Identifier: MIT
#pragma once
// A shown form with an edit box on it: what most control tests start from.

#include <memory>

#include <gtest/gtest.h>

#include <quidlet/classlib/Forms.h>
#include <quidlet/classlib/StdCtrls.h>
#include "support/QtTestSupport.h"

// An edit window made with style bits besides its own (ES_MULTILINE, ...).
template <uint32_t ExtraStyle>
class TEditWithStyle : public TEdit {
public:
  using TEdit::TEdit;

protected:
  void CreateParams(TCreateParams& Params) override
  {
    TEdit::CreateParams(Params);
    Params.Style |= ExtraStyle;
  }
};

// Counts the destruction of the components it watches.
class TWatcher : public TComponent {
public:
  TWatcher() : TComponent(nullptr) {}
  void Notification(TComponent* AComponent, TOperation Operation) override
  {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) ++Freed;
  }
  int Freed = 0;
};

class FormFixture : public testing::Test {
protected:
  void SetUp() override
  {
    Form = new TForm(nullptr);
    Form->SetBounds(100, 100, 300, 200);
    Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 121, 21);
    Form->Show();
    ASSERT_TRUE(quidlet_test::WaitFor([&] { return Form->Active() && Edit->Focused(); }));
  }

  void TearDown() override
  {
    delete Form;
    quidlet_test::ProcessEvents();
  }

  TForm* Form = nullptr;
  TEdit* Edit = nullptr;
};
