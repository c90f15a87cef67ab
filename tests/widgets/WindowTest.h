// SPDX-License-Identifier: MIT
#pragma once
// The window the Qt widget tests put their widgets on.

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include <quidlet/rtl/NumberText.h>
#include "support/QtTestSupport.h"

namespace quidlet_test {

// Shows Window and waits until it is the active window.
inline void Activate(QWidget* Window)
{
  Window->show();
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
}

// A top-level window, with '.' as the decimal separator while the test runs;
// the window is taken down, and the user's separator given back, after it.
class WindowTest : public ::testing::Test {
protected:
  void SetUp() override { quidlet::SetDecimalSeparator('.'); }
  void TearDown() override
  {
    Window.reset();
    ProcessEvents();
    quidlet::SetDecimalSeparator(0);
  }
  std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
};

} // namespace quidlet_test
