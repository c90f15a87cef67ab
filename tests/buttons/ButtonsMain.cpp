// Test main used when the shared Qt test support is not built: the class
// library's application object starts Qt (offscreen under ctest).
#include <gtest/gtest.h>

#include "classlib/Forms.h"

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  Application->Initialize();
  return RUN_ALL_TESTS();
}
