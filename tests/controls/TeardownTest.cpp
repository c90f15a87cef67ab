// SPDX-License-Identifier: MIT
// Taking a window down: nothing of it is left behind, whether the window is
// freed at once, released from a handler or taken apart piece by piece, and
// whoever asked for a free notification hears of every control it watched.

#include <QApplication>
#include <QWidget>

#include <gmock/gmock.h>

#include "Fixture.h"
#include <quidlet/classlib/Buttons.h>
#include "classlib/qt/ControlPeer.h"

using namespace quidlet_test;

namespace {

struct TWidgetCount {
  qsizetype All = 0;
  int OfControls = 0;
  int Shown = 0;
};

TWidgetCount CountWidgets()
{
  TWidgetCount C;
  for (QWidget* W : QApplication::allWidgets()) {
    ++C.All;
    if (dynamic_cast<ControlPeer*>(W)) ++C.OfControls;
    if (W->isVisible()) ++C.Shown;
  }
  return C;
}

// A shown window holding a panel with an edit and a speed button in it, and
// a label and an edit of its own; the focus is in the panel's edit.
struct TNestedWindow {
  TForm* Form = new TForm(nullptr);
  TWinControl* Panel = new TWinControl(Form);
  TEdit* Inner = new TEdit(Form);
  TSpeedButton* Button = new TSpeedButton(Form);
  TLabel* Label = new TLabel(Form);
  TEdit* Outer = new TEdit(Form);

  TNestedWindow()
  {
    Form->SetBounds(100, 100, 300, 200);
    Panel->SetParent(Form);
    Panel->SetBounds(10, 10, 200, 100);
    Inner->SetParent(Panel);
    Inner->SetBounds(5, 5, 121, 21);
    Button->SetParent(Panel);
    Button->SetBounds(5, 40, 23, 22);
    Label->SetParent(Form);
    Label->SetBounds(10, 120, 60, 13);
    Label->SetCaption("Label");
    Outer->SetParent(Form);
    Outer->SetBounds(10, 140, 121, 21);
    Form->Show();
    Inner->SetFocus();
  }
};

struct TTeardownCase {
  const char* Name;
  // Frees the window; Freed is set by whatever frees it.
  void (*Free)(TNestedWindow& W, bool& Freed);
};

const TTeardownCase TeardownCases[] = {
    {"by code outside", [](TNestedWindow& W, bool& Freed) {
       // Top-down: a nested widget goes after its window has left the screen.
       QWidget* Top = PeerWidget(W.Form);
       bool TopShownWhenInnerWent = true;
       QObject::connect(PeerWidget(W.Inner), &QObject::destroyed,
                        [&] { TopShownWhenInnerWent = Top->isVisible(); });
       delete W.Form;
       EXPECT_FALSE(TopShownWhenInnerWent);
       Freed = true;
     }},
    {"released from a click of its speed button", [](TNestedWindow& W, bool& Freed) {
       W.Button->OnClick = [&W](TObject*) { W.Form->Release(); };
       W.Form->OnDestroy = [&Freed](TObject*) { Freed = true; };
       MousePress(W.Button, {5, 5});
       MouseRelease(W.Button, {5, 5});
       WaitFor([&] { return Freed; });
     }},
    {"a panel first, while the window is shown", [](TNestedWindow& W, bool& Freed) {
       delete W.Panel;
       EXPECT_EQ(W.Form->ControlCount(), 2);
       EXPECT_EQ(PeerWidget(W.Form)->findChildren<QWidget*>().size(), 2);
       EXPECT_TRUE(PeerWidget(W.Outer)->isVisible());
       delete W.Form;
       Freed = true;
     }},
};

TEST(Teardown, WindowLeavesNoWidgetBehind)
{
  // Qt makes a few widgets of its own with the first window: count after them.
  { TNestedWindow Warm; delete Warm.Form; }
  ProcessEvents();
  const TWidgetCount Before = CountWidgets();
  for (const TTeardownCase& Case : TeardownCases) {
    SCOPED_TRACE(Case.Name);
    TNestedWindow W;
    ASSERT_TRUE(WaitFor([&] { return W.Form->Active() && W.Inner->Focused(); }));
    EXPECT_EQ(CountWidgets().OfControls, Before.OfControls + 6);
    bool Freed = false;
    Case.Free(W, Freed);
    ASSERT_TRUE(Freed);
    ProcessEvents();
    const TWidgetCount After = CountWidgets();
    EXPECT_EQ(After.OfControls, Before.OfControls);
    EXPECT_EQ(After.Shown, Before.Shown);
    EXPECT_EQ(After.All, Before.All);
    EXPECT_TRUE(TakeShownErrors().empty());
  }
}

// Watches through a free notification and keeps what it heard.
class TEar : public TComponent {
public:
  TEar(TComponent* AOwner, std::vector<TComponent*>& Heard) : TComponent(AOwner), FHeard(Heard) {}
  void Notification(TComponent* AComponent, TOperation Operation) override
  {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent->Owner() != this) FHeard.push_back(AComponent);
  }

private:
  std::vector<TComponent*>& FHeard;
};

TEST(Teardown, FreeNotificationsArriveWhenTheWindowTakesItsControlsDown)
{
  std::vector<TComponent*> Outside, Sibling;
  TEar Watcher(nullptr, Outside);
  TNestedWindow W;
  // A component of the window itself, watching controls nested in it.
  auto* OwnEar = new TEar(W.Form, Sibling);
  const std::vector<TComponent*> Watched{W.Inner, W.Button, W.Label, W.Form};
  for (TComponent* C : Watched) C->FreeNotification(&Watcher);
  W.Inner->FreeNotification(OwnEar);
  W.Button->FreeNotification(OwnEar);

  delete W.Form;
  ProcessEvents();
  EXPECT_THAT(Outside, testing::UnorderedElementsAreArray(Watched));
  EXPECT_THAT(Sibling, testing::UnorderedElementsAre(W.Inner, W.Button));
}

} // namespace
