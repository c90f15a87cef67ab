// SPDX-License-Identifier: MIT
// GoogleTest main for tests that drive Qt: the Qt application on the
// offscreen platform, the library's application object, and a watchdog that
// fails a test which hangs instead of letting the run stall.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <QApplication>
#include <gtest/gtest.h>

#include <quidlet/classlib/Forms.h>
#include <quidlet/classlib/Platform.h>
#include "support/QtTestSupport.h"

namespace quidlet_test {
// Defined in QtTestSupport.cpp but kept out of its header, so these declarations must be changed
// together with the definitions.
void RecordShownError(const String& Text);
void ClearShownErrors();
void TakeActivationLikeAnErrorBox();
void ResetMouse();
} // namespace quidlet_test

namespace {

// The test thread arms and disarms a deadline, and FThread sleeps until it passes. FMutex guards
// the name, the deadline and both flags.
class Watchdog : public testing::EmptyTestEventListener {
public:
  explicit Watchdog(int Seconds) : FSeconds(Seconds), FThread([this] { Run(); }) {}
  ~Watchdog() override
  {
    {
      // The lock must be released before join, because Run needs the mutex to see FQuit and leave
      // its loop.
      std::lock_guard<std::mutex> lock(FMutex);
      FQuit = true;
    }
    FWake.notify_all();
    FThread.join();
  }

  void OnTestStart(const testing::TestInfo& Info) override
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FName = std::string(Info.test_suite_name()) + "." + Info.name();
    FDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(FSeconds);
    FArmed = true;
    // Wakes Run from its open-ended wait, or from waiting on an earlier test's deadline.
    FWake.notify_all();
  }

  void OnTestEnd(const testing::TestInfo&) override
  {
    {
      std::lock_guard<std::mutex> lock(FMutex);
      // No wake-up is needed: Run finds the flag cleared when the old deadline passes and goes
      // back to waiting. The cleanup below is not timed.
      FArmed = false;
    }
    // Each test starts from the same platform.
    quidlet_test::ClearShownErrors();
    quidlet_test::ResetMouse();
    ClearScreenHeightOverride();
    ClearCursorPosOverride();
    ClearSystemFontOverride();
    OverrideFontTextHeight({});
    quidlet_test::ProcessEvents();
  }

private:
  void Run()
  {
    std::unique_lock<std::mutex> lock(FMutex);
    while (!FQuit) {
      if (!FArmed) {
        FWake.wait(lock);
        continue;
      }
      // A timeout alone proves nothing: before the lock is regained, the test may have ended and
      // another set a later deadline. Hence the flags and the time are checked again.
      if (FWake.wait_until(lock, FDeadline) == std::cv_status::timeout && FArmed && !FQuit &&
          std::chrono::steady_clock::now() >= FDeadline) {
        std::fprintf(stderr, "\nWATCHDOG: test %s still running after %d s: failed.\n", FName.c_str(), FSeconds);
        std::fflush(stderr);
        // Ends the process from this thread without running destructors or exit handlers, which
        // could block on the hung test.
        std::_Exit(3);
      }
    }
  }

  int FSeconds;
  std::mutex FMutex;
  std::condition_variable FWake;
  std::string FName;
  std::chrono::steady_clock::time_point FDeadline;
  bool FArmed = false;
  bool FQuit = false;
  // Declared last because members are built in this order and Run uses the others at once.
  std::thread FThread;
};

} // namespace

int main(int argc, char** argv)
{
  // Must come before QApplication, which reads it; a platform already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  Application->Initialize();
  Application->OnShowException = [](const String& Text) {
    quidlet_test::RecordShownError(Text);
    quidlet_test::TakeActivationLikeAnErrorBox();
  };

  int seconds = 60;
  // Text that is not a number reads as 0 and is raised to 1 second.
  if (const char* s = std::getenv("QUIDLET_TEST_WATCHDOG_SECONDS")) seconds = std::max(1, std::atoi(s));
  // GoogleTest takes ownership of the listener and deletes it.
  testing::UnitTest::GetInstance()->listeners().Append(new Watchdog(seconds));

  const int result = RUN_ALL_TESTS();
  // Forms go while the QApplication still exists, and pending deletions are then carried out.
  Application->DestroyForms();
  quidlet_test::ProcessEvents();
  return result;
}
