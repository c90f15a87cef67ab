// SPDX-License-Identifier: MIT
// Start-up as the program's main block does it, and the end of the program
// when the main window closes.

#include "Form1.h"

#include <quidlet/TabForm.h>
#include <quidlet/classlib/Forms.h>
#include <quidlet/winapi/WinApi.h>

#include <QFont>
#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Ends the process if the message loop never returns.
class Watchdog {
public:
  explicit Watchdog(std::chrono::seconds Limit)
      : FThread([this, Limit] {
          std::unique_lock<std::mutex> Lock(FMutex);
          if (!FDone.wait_for(Lock, Limit, [this] { return FStopped; })) {
            std::fprintf(stderr, "watchdog: the message loop did not end\n");
            std::_Exit(1);
          }
        })
  {
  }
  ~Watchdog()
  {
    {
      std::lock_guard<std::mutex> Lock(FMutex);
      FStopped = true;
    }
    FDone.notify_one();
    FThread.join();
  }

private:
  std::mutex FMutex;
  std::condition_variable FDone;
  bool FStopped = false;
  std::thread FThread;
};

// The library starts the application here, so what Qt draws on its own (a
// line edit's first layout, menus, hints, message boxes) takes the controls'
// default face instead of loading a second one.
TEST(DemoStartUp, TheApplicationTakesTheControlsDefaultFace)
{
  Application->Initialize();
  const QFont Font = QGuiApplication::font();
  EXPECT_EQ(Font.family().toStdString(), "MS Sans Serif");
  EXPECT_EQ(Font.pixelSize(), 11);
}

TEST(DemoStartUp, ClosingTheMainWindowEndsTheMessageLoop)
{
  Application->Initialize();
  Application->CreateForm(Form1);
  ASSERT_NE(Form1, nullptr);
  EXPECT_EQ(Application->MainForm(), Form1);

  // Once the loop runs: open the fifth box's calculator, then close the
  // window while the calculator is still open.
  bool PopupWasOpen = false;
  QTimer::singleShot(0, [&] {
    Form1->Quidlet5->ShowCalculator();
    PopupWasOpen = Form1->Quidlet5->Popup() && Form1->Quidlet5->Popup()->Visible();
    PostMessageA(Form1->Handle(), WM_CLOSE, 0, 0);
  });
  {
    Watchdog Guard(std::chrono::seconds(60));
    Application->Run();
  }
  EXPECT_TRUE(PopupWasOpen);
  EXPECT_TRUE(Application->Terminated());
  // The main window stays until the program's end frees it; nothing else is open.
  for (int I = 0; I < Screen->FormCount(); ++I)
    if (Screen->Forms(I) != Form1) {
      EXPECT_FALSE(Screen->Forms(I)->Visible()) << Screen->Forms(I)->ClassName() << " still open";
    }
  Application->DestroyForms();
  EXPECT_EQ(Screen->FormCount(), 0);
}

}  // namespace
