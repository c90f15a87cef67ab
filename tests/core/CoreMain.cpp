// SPDX-License-Identifier: MIT
// Bitmaps are decoded by Qt, which needs an application object.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
