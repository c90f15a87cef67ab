// SPDX-License-Identifier: MIT
#pragma once
// A fresh main window per test, created as the program creates it.

#include "Form1.h"

#include <gtest/gtest.h>

#include <array>

class Form1Test : public testing::Test {
protected:
  void SetUp() override
  {
    Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
  }
  void TearDown() override
  {
    delete Form1;
    Form1 = nullptr;
  }

  static TQuidlet* Box(int N)
  {
    return std::array{Form1->Quidlet1, Form1->Quidlet2, Form1->Quidlet3, Form1->Quidlet4, Form1->Quidlet5}[N - 1];
  }
  static TLabel* Label(int N)
  {
    return std::array{Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4, Form1->Label5}[N - 1];
  }
};
