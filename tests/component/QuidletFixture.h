// SPDX-License-Identifier: MIT
#pragma once
// A shown form with one TQuidlet, driven by real key events through the
// shared Qt test support.

#include <quidlet/Quidlet.h>

#include "support/QtTestSupport.h"

#include <quidlet/classlib/Platform.h>
#include <quidlet/rtl/NumberText.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

using quidlet_test::WaitFor;

class QuidletFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    SetDecimalSeparator('.');
    // A fixed text height keeps the minimum height below the test sizes.
    OverrideFontTextHeight([](const TFont&) { return 13; });
    Form = new TForm(nullptr);
    Form->SetBounds(50, 50, 320, 200);
    Box = MakeBox();
    Form->Show();
    quidlet_test::ProcessEvents();
  }

  void TearDown() override
  {
    delete Form;
    quidlet_test::ProcessEvents();
    SetDecimalSeparator(0);
  }

  template <typename T = TQuidlet>
  T* MakeBox(int Top = 10)
  {
    auto* B = new T(Form);
    B->SetParent(Form);
    B->SetBounds(10, Top, 121, 21);
    return B;
  }

  // Typed into the box as real key presses (characters as the keyboard gives them).
  void Type(const QString& Keys) { quidlet_test::TypeKeys(Box, Keys); }
  void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
  {
    quidlet_test::KeyClick(Box, Key, Modifiers);
  }
  const std::vector<String>& Shown() const { return quidlet_test::ShownErrors(); }

  void SetCaret(int Pos)
  {
    Box->SetSelStart(Pos);
    Box->SetSelLength(0);
  }

  TForm* Form = nullptr;
  TQuidlet* Box = nullptr;
};
