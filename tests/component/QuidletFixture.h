#pragma once
// A shown form with one TQuidlet, real Qt key events into its window, and the
// messages the application object would have shown.

#include "Quidlet.h"

#include "classlib/Platform.h"
#include "classlib/qt/ControlPeer.h"
#include "rtl/NumberText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Runs the event loop until Done holds or the time is up.
inline bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 3000)
{
  QElapsedTimer Timer;
  Timer.start();
  while (!Done()) {
    if (Timer.elapsed() > Milliseconds)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

inline QWidget* WidgetOf(TControl* Control)
{
  if (auto* Win = dynamic_cast<TWinControl*>(Control))
    Win->HandleNeeded();
  return Control->Peer() ? Control->Peer()->widget() : nullptr;
}

class QuidletFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    SetDecimalSeparator('.');
    // A fixed text height keeps the minimum height below the test sizes.
    OverrideFontTextHeight([](const TFont&) { return 13; });
    Application->OnShowException = [this](const String& Text) { Shown.push_back(Text); };
    Form = new TForm(nullptr);
    Form->SetBounds(50, 50, 320, 200);
    Box = MakeBox();
    Form->Show();
    QCoreApplication::processEvents();
  }

  void TearDown() override
  {
    delete Form;
    QCoreApplication::processEvents();
    Application->OnShowException = nullptr;
    OverrideFontTextHeight(nullptr);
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
  void Type(const QString& Keys) { QTest::keyClicks(WidgetOf(Box), Keys); }
  void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
  {
    QTest::keyClick(WidgetOf(Box), Key, Modifiers);
  }

  void SetCaret(int Pos)
  {
    Box->SetSelStart(Pos);
    Box->SetSelLength(0);
  }

  TForm* Form = nullptr;
  TQuidlet* Box = nullptr;
  std::vector<String> Shown;
};
