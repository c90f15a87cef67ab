// SPDX-License-Identifier: MIT
// Posted messages, deferred release of forms and the exception boundary.

#include <QTimer>

#include "Fixture.h"
#include "classlib/qt/ControlPeer.h"
#include <quidlet/winapi/WinApi.h>

using namespace quidlet_test;

namespace {

constexpr uint32_t WM_TEST = WM_USER + 1;

class TLoggingForm : public TForm {
public:
  using TForm::TForm;
  std::vector<std::string> Log;

protected:
  void WndProc(TMessage& Message) override
  {
    if (Message.Msg == WM_TEST) Log.push_back("posted " + std::to_string(Message.WParam));
    TForm::WndProc(Message);
  }
};

// Closes and then releases itself, as a popup does.
class TSelfReleasingForm : public TForm {
public:
  using TForm::TForm;
  int Closes = 0;

protected:
  void WMClose(TMessage& Message) override
  {
    ++Closes;
    TForm::WMClose(Message);
    Release();
  }
};

TEST(PostMessage, IsHandledAfterTheCurrentHandlerReturns)
{
  auto* form = new TLoggingForm(nullptr);
  form->Show();
  form->OnKeyPress = [form](TObject*, Char&) {
    EXPECT_TRUE(PostMessageA(form->Handle(), WM_TEST, 7, 0));
    form->Log.push_back("handler done");
  };
  KeyClick(form, Qt::Key_A);
  EXPECT_EQ(form->Log, std::vector<std::string>{"handler done"});
  EXPECT_TRUE(WaitFor([&] { return form->Log.size() == 2; }));
  EXPECT_EQ(form->Log[1], "posted 7");
  delete form;
}

TEST(PostMessage, ToAWindowThatIsGoneDoesNothing)
{
  auto* form = new TLoggingForm(nullptr);
  HWND handle = form->Handle();
  EXPECT_TRUE(PostMessageA(handle, WM_TEST, 1, 0)); // queued, then its window goes
  delete form;
  EXPECT_FALSE(PostMessageA(handle, WM_TEST, 2, 0));
  EXPECT_EQ(SendMessageA(handle, WM_TEST, 3, 0), 0);
  ProcessEvents(); // the queued message finds no window (ASan would see a use after free)
  EXPECT_EQ(FindControl(handle), nullptr);
}

TEST(Release, DestroysTheFormOnceAfterTheHandler)
{
  TWatcher watcher;
  auto* form = new TForm(nullptr);
  form->FreeNotification(&watcher);
  form->Show();
  form->OnKeyPress = [form](TObject*, Char&) {
    form->Release();
    form->Release(); // harmless
    form->SetCaption("still here"); // the form lives until the handler has returned
  };
  KeyClick(form, Qt::Key_A);
  EXPECT_EQ(watcher.Freed, 0);
  EXPECT_TRUE(WaitFor([&] { return watcher.Freed == 1; }));
  ProcessEvents();
  EXPECT_EQ(watcher.Freed, 1);
}

TEST(Release, TwoCloseRequestsCloseAndDestroyOnce)
{
  TWatcher watcher;
  auto* form = new TSelfReleasingForm(nullptr);
  form->FreeNotification(&watcher);
  form->Show();
  HWND handle = form->Handle();
  int closes = 0;
  form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  PostMessageA(handle, WM_CLOSE, 0, 0);
  PostMessageA(handle, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return watcher.Freed == 1; }));
  ProcessEvents();
  EXPECT_EQ(watcher.Freed, 1);
  EXPECT_EQ(closes, 2); // both requests were handled before the release
}

TEST(Release, OfAFormBeingDestroyedIsHarmless)
{
  TWatcher watcher;
  auto* owner = new TComponent(nullptr);
  auto* form = new TForm(owner);
  form->FreeNotification(&watcher);
  form->Show();
  form->OnDestroy = [form](TObject*) { form->Release(); };
  form->Release();
  delete owner; // the owner frees the form before the queued release arrives
  EXPECT_EQ(watcher.Freed, 1);
  ProcessEvents();
  EXPECT_EQ(watcher.Freed, 1);
}

TEST(Release, WaitsWhileTheFormIsInsideItsOwnHandler)
{
  TWatcher watcher;
  auto* form = new TForm(nullptr);
  form->FreeNotification(&watcher);
  form->Show();
  bool aliveAfterNestedLoop = false;
  form->OnKeyPress = [&](TObject*, Char&) {
    form->Release();
    // A nested loop (a message box would run one) must not free the form under us.
    WaitFor([] { return false; }, 50);
    aliveAfterNestedLoop = watcher.Freed == 0;
  };
  KeyClick(form, Qt::Key_A);
  EXPECT_TRUE(aliveAfterNestedLoop);
  EXPECT_TRUE(WaitFor([&] { return watcher.Freed == 1; }));
}

TEST(Release, GoesAheadAsSoonAsTheHandlerReturns)
{
  TWatcher watcher;
  auto* form = new TForm(nullptr);
  form->FreeNotification(&watcher);
  form->Show();
  form->OnKeyPress = [&](TObject*, Char&) {
    form->Release();
    WaitFor([] { return false; }, 20);
  };
  KeyClick(form, Qt::Key_A);
  EXPECT_EQ(watcher.Freed, 0);
  // Only what is already posted runs: no timer fires here, so a release that
  // waited by polling would still be pending.
  for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
  EXPECT_EQ(watcher.Freed, 1);
}

TEST(ExceptionBoundary, ReachesTheApplicationAndTheLoopGoesOn)
{
  TForm* main = nullptr;
  Application->CreateForm(main);
  ASSERT_EQ(Application->MainForm(), main);
  main->OnKeyPress = [](TObject*, Char& Key) {
    if (Key == u'x') throw EOverflow("Floating point overflow");
    if (Key == u'y') throw std::runtime_error("done.");
  };
  int ticks = 0;
  QTimer::singleShot(0, [&] {
    KeyClick(main, Qt::Key_X);
    KeyClick(main, Qt::Key_Y);
    // Still running: a posted close request is handled and ends the loop.
    QTimer::singleShot(0, [&] {
      ++ticks;
      PostMessageA(main->Handle(), WM_CLOSE, 0, 0);
    });
  });
  Application->Run();
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(TakeShownErrors(), (std::vector<String>{"Floating point overflow.", "done."}));
  delete main;
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(ExceptionBoundary, OnExceptionReplacesTheBox)
{
  auto* form = new TForm(nullptr);
  form->Show();
  std::string seen;
  TObject* sender = nullptr;
  Application->OnException = [&](TObject* Sender, const std::exception& E) {
    sender = Sender;
    seen = E.what();
  };
  form->OnKeyPress = [](TObject*, Char&) { throw EConvertError("'a' is not a valid floating point value"); };
  KeyClick(form, Qt::Key_A);
  Application->OnException = nullptr;
  EXPECT_EQ(seen, "'a' is not a valid floating point value");
  EXPECT_EQ(sender, form);
  EXPECT_TRUE(ShownErrors().empty());
  delete form;
}

TEST(ExceptionBoundary, AFailingPaintIsReportedAfterThePaintAndOnlyOnce)
{
  auto* form = new TForm(nullptr);
  form->SetBounds(10, 10, 120, 80);
  form->Show();
  ASSERT_TRUE(WaitFor([&] { return form->Active(); }));
  ProcessEvents();
  QWidget* w = ControlPeer::of(form)->widget();
  bool fail = true;
  int paints = 0;
  form->OnPaint = [&](TObject*) {
    ++paints;
    if (fail) throw EInvalidOp("Invalid floating point operation");
  };
  w->repaint();
  ASSERT_EQ(paints, 1);
  // Not from inside the paint: a message box there would run its loop mid-paint.
  EXPECT_TRUE(ShownErrors().empty());
  ProcessEvents();
  EXPECT_EQ(TakeShownErrors(), std::vector<String>{"Invalid floating point operation."});
  // The same failure again and again (a window dragged over the form): no new box.
  for (int i = 0; i < 3; ++i) w->repaint();
  ProcessEvents();
  EXPECT_EQ(paints, 4);
  EXPECT_TRUE(ShownErrors().empty());
  // After a paint that succeeds, a new failure is news.
  fail = false;
  w->repaint();
  fail = true;
  w->repaint();
  ProcessEvents();
  EXPECT_EQ(TakeShownErrors(), std::vector<String>{"Invalid floating point operation."});
  form->OnPaint = nullptr;
  delete form;
  ProcessEvents();
  EXPECT_TRUE(ShownErrors().empty());
}

TEST(ExceptionBoundary, FullStopIsAddedOnlyWhenMissing)
{
  EXPECT_EQ(TApplication::ExceptionText(Exception("Invalid floating point operation")),
            "Invalid floating point operation.");
  EXPECT_EQ(TApplication::ExceptionText(Exception("Ends.")), "Ends.");
  EXPECT_EQ(TApplication::ExceptionText(Exception("")), "");
}

} // namespace
