// SPDX-License-Identifier: MIT
#pragma once
// A shown host window with one TQuidlet, and the means to reach its popup
// through real Qt input: key presses into the popup's window, mouse clicks
// on the drop button and on keypad keys, grabs of the popup's pixels.

#include <quidlet/Quidlet.h>
#include <quidlet/TabForm.h>

#include <quidlet/classlib/Canvas.h>
#include <quidlet/classlib/Platform.h>
#include "classlib/qt/ControlPeer.h"
#include <quidlet/rtl/NumberText.h>
#include "support/QtTestSupport.h"
#include <quidlet/winapi/WinApi.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using quidlet_test::WaitFor;

// Lets everything already posted run, and what that posts in turn.
inline void Settle()
{
  for (int I = 0; I < 5; ++I) quidlet_test::ProcessEvents();
}

inline QWidget* WidgetOf(TControl* Control)
{
  if (auto* Win = dynamic_cast<TWinControl*>(Control)) Win->HandleNeeded();
  ControlPeer* Peer = ControlPeer::of(Control);
  return Peer ? Peer->widget() : nullptr;
}

// The colour a TColor ($00BBGGRR) shows as on screen.
inline QRgb Rgb(TColor Color) { return qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF); }

// The keypad button of a popup carrying Tag, or nullptr.
inline TSpeedButton* KeyOf(TTabForm* Popup, int Tag)
{
  for (int I = 0; I < Popup->ComponentCount(); ++I)
    if (auto* Key = dynamic_cast<TSpeedButton*>(Popup->Components(I)); Key && Key->Tag() == Tag) return Key;
  return nullptr;
}

inline int KeyCount(TTabForm* Popup)
{
  int Count = 0;
  for (int I = 0; I < Popup->ComponentCount(); ++I)
    if (dynamic_cast<TSpeedButton*>(Popup->Components(I))) ++Count;
  return Count;
}

// Counts its own destructions through the popup's OnDestroy.
struct DestroyCounter {
  int Count = 0;
  void Watch(TForm* Form)
  {
    Form->OnDestroy = [this](TObject*) { ++Count; };
  }
};

class PopupFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    SetDecimalSeparator('.');
    // A fixed text height keeps the box's minimum height below its 21 pixels.
    OverrideFontTextHeight([](const TFont&) { return 13; });
    Host = new TForm(nullptr);
    Host->SetBounds(40, 40, 320, 200);
    Box = new TQuidlet(Host);
    Box->SetParent(Host);
    Box->SetBounds(10, 10, 121, 21);
    Host->Show();
    ASSERT_TRUE(WaitFor([this] { return Host->Active(); }));
    // The platform's own activation of the new window arrives queued.
    Settle();
  }

  void TearDown() override
  {
    delete Host;
    Settle();
    ClearScreenHeightOverride();
    ClearCursorPosOverride();
    OverrideFontTextHeight(nullptr);
    SetDecimalSeparator(0);
  }

  // Opens the calculator as F4 would and waits until it is the active window.
  TTabForm* Open()
  {
    Box->ShowCalculator();
    TTabForm* Popup = Box->Popup();
    EXPECT_NE(Popup, nullptr);
    if (Popup) {
      Settle();
      EXPECT_EQ(Box->Popup(), Popup);
      EXPECT_TRUE(Popup->Active());
    }
    return Popup;
  }

  bool WaitClosed() { return WaitFor([this] { return Box->Popup() == nullptr; }); }

  // Real presses and releases on the drop button, as the window system delivers them.
  void PressDropButton() { quidlet_test::MousePress(Box->DropButton(), Point(7, 8)); }
  void ReleaseDropButton() { quidlet_test::MouseRelease(Box->DropButton(), Point(7, 8)); }
  void ClickDropButton()
  {
    PressDropButton();
    Settle();
    ReleaseDropButton();
    Settle();
  }

  void ClickKey(TTabForm* Popup, int Tag)
  {
    TSpeedButton* Key = KeyOf(Popup, Tag);
    ASSERT_NE(Key, nullptr) << "no key with tag " << Tag;
    quidlet_test::MouseClick(Key, Point(4, 4));
  }

  // Real key presses while the popup is the active window.
  void PressInPopup(TTabForm* Popup, Qt::Key Key) { quidlet_test::KeyClick(Popup, Key); }
  void TypeInPopup(TTabForm* Popup, const QString& Keys) { quidlet_test::TypeKeys(Popup, Keys); }

  // Moves the host so that the box's client area starts at screen row Y.
  void PlaceBoxClientTop(int Y)
  {
    const TPoint P = Box->ClientToScreen(Point(0, 0));
    Host->SetTop(Host->Top() + (Y - P.Y));
    Settle();
  }

  TForm* Host = nullptr;
  TQuidlet* Box = nullptr;
};
