// SPDX-License-Identifier: MIT
// A seeded random user at the demo window: long runs of real key and mouse
// input on the five boxes and their popups, with the control's promises
// checked after every step. Steps and seed come from QUIDLET_SOAK_STEPS and
// QUIDLET_SOAK_SEED for long runs; a failure names the seed and the step.

#include "Form1.h"
#include <quidlet/TabForm.h>

#include <quidlet/rtl/NumberText.h>
#include "support/QtTestSupport.h"
#include "classlib/qt/ControlPeer.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define QUIDLET_SOAK_ASAN 1
#endif

using namespace quidlet_test;

namespace {

// Small, fast and the same on every platform (std distributions are not).
class Rng {
public:
  // Mixed, so that neighbouring seeds are not the same stream one draw apart.
  explicit Rng(uint64_t Seed) : FState(Seed)
  {
    FState = Next() ^ 0xD1B54A32D192ED03ull;
    FState = Next();
  }
  uint64_t Next()
  {
    uint64_t Z = (FState += 0x9E3779B97F4A7C15ull);
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
    return Z ^ (Z >> 31);
  }
  int Below(int N) { return static_cast<int>(Next() % static_cast<uint64_t>(N)); }
  bool Chance(int PerMille) { return Below(1000) < PerMille; }

private:
  uint64_t FState;
};

struct BoxState {
  String Text;
  unsigned char Acc[10] = {};
  int32_t Pending = 0;
  bool NewEntry = false;
  bool operator==(const BoxState& O) const
  {
    return Text == O.Text && std::memcmp(Acc, O.Acc, 10) == 0 && Pending == O.Pending && NewEntry == O.NewEntry;
  }
};

BoxState StateOf(const TQuidlet* Box)
{
  BoxState S;
  S.Text = Box->Text();
  std::memcpy(S.Acc, &Box->Accumulator, 10);
  S.Pending = Box->PendingOperation;
  S.NewEntry = Box->NewEntry;
  return S;
}

std::string Describe(const BoxState& S)
{
  const Extended A = ExtFromBytes(S.Acc);
  std::ostringstream Out;
  Out << "text '" << S.Text << "' acc " << static_cast<double>(A) << " pending " << S.Pending << " new "
      << S.NewEntry;
  return Out.str();
}

bool IsNumberText(const String& Text)
{
  Extended V;
  return TryStrToFloat(Text, V);
}

// What a step asks of its target box, so the step's outcome can be judged.
enum class Effect {
  None,         // must leave every box's calculator state as it was
  Edit,         // may change the text of the target box, never raises
  Operator,     // + - * /: Evaluate, then arm Code
  Equals,       // Evaluate, accumulator := display, opNone
  Percent,      // display only; may overflow
  Extra,        // extra button: display only; the handler may raise
  ClearAll,     // typed C: "0", NewEntry, opNone
  ClearDisplay, // keypad C: "0" only
  Anything,     // destruction and the like: judged separately
};

struct Step {
  std::string What;
  Effect Kind = Effect::None;
  int Box = -1;     // the box the input went to, -1: none
  int32_t Code = 0; // for Effect::Operator
};

struct BoxTemplate {
  String Name;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::unique_ptr<TCalculatorLook> Look;
  std::unique_ptr<TExtraButtons> Extras;
  TExtraButtonClickEvent OnExtra;
};

// Read by the sanitizer's death callback: where a crash happened.
uint64_t GSeed = 0;
long GStep = -1;
std::deque<std::string>* GRecent = nullptr;

void PrintWhere()
{
  std::fprintf(stderr, "\nSOAK: seed %llu, step %ld. Recent steps, oldest first:\n",
               static_cast<unsigned long long>(GSeed), GStep);
  if (GRecent)
    for (const std::string& S : *GRecent) std::fprintf(stderr, "  %s\n", S.c_str());
  std::fflush(stderr);
}

long EnvLong(const char* Name, long Default)
{
  const char* S = std::getenv(Name);
  return S && *S ? std::strtol(S, nullptr, 10) : Default;
}

class Soak {
public:
  explicit Soak(uint64_t Seed) : FRng(Seed), FSeed(Seed) {}

  ~Soak()
  {
    delete Form1;
    Form1 = nullptr;
    GRecent = nullptr;
  }

  void Start()
  {
    SetDecimalSeparator('.');
    // Qt makes a few process-wide widgets with the first window: count after them.
    Application->CreateForm(Form1);
    Form1->Show();
    Form1->Quidlet5->ShowCalculator();
    Settle();
    delete Form1;
    Form1 = nullptr;
    Settle();
    FWidgetsBefore = QApplication::allWidgets().size();
    Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    FBoxes = {Form1->Quidlet1, Form1->Quidlet2, Form1->Quidlet3, Form1->Quidlet4, Form1->Quidlet5};
    for (int I = 0; I < 5; ++I) {
      TQuidlet* B = FBoxes[I];
      ASSERT_NE(B, nullptr);
      BoxTemplate& T = FTemplates[I];
      T.Name = B->Name();
      T.Left = B->Left();
      T.Top = B->Top();
      T.Width = B->Width();
      T.Height = B->Height();
      T.Look = std::make_unique<TCalculatorLook>();
      T.Look->Assign(B->CalculatorLook());
      T.Extras = std::make_unique<TExtraButtons>();
      T.Extras->Assign(B->ExtraButtons());
      T.OnExtra = B->OnExtraButtonClick;
    }
    Form1->Show();
    ASSERT_TRUE(WaitFor([] { return Form1->Active(); }));
    FBoxes[0]->SetFocus();
    Settle();
    TakeShownErrors();
    GSeed = FSeed;
    GRecent = &FRecent;
  }

  // Runs Steps steps; false at the first broken promise (already reported).
  bool Run(long Steps)
  {
    for (long I = 0; I < Steps; ++I) {
      GStep = I;
      std::array<BoxState, 5> Before;
      for (int B = 0; B < 5; ++B)
        if (FBoxes[B]) Before[B] = StateOf(FBoxes[B]);
      const Step S = Act();
      if (std::getenv("QUIDLET_SOAK_TRACE")) std::printf("%ld: %s\n", I, S.What.c_str());
      FRecent.push_back(S.What);
      if (FRecent.size() > 40) FRecent.pop_front();
      Settle();
      if (!Check(S, Before)) return false;
    }
    return true;
  }

  // Closes everything and checks that nothing was left behind.
  void Finish()
  {
    delete Form1;
    Form1 = nullptr;
    FBoxes = {};
    Settle();
    EXPECT_TRUE(FLive.empty()) << FLive.size() << " popups outlived the window";
    EXPECT_EQ(FDestroyed, FSeen) << "popups seen and destroyed";
    // Every peer of the window, the boxes and the popups is gone. Qt keeps a
    // hidden helper window of its own after the first popups; that one may
    // stay, but nothing may pile up from run to run.
    static qsizetype LeftBefore = -1;
    qsizetype Left = 0;
    for (QWidget* W : QApplication::allWidgets()) {
      if (dynamic_cast<ControlPeer*>(W)) ADD_FAILURE() << "a control's window outlived it: " << W->metaObject()->className();
      if (W->isVisible()) ADD_FAILURE() << "a window is still shown: " << W->metaObject()->className();
      ++Left;
    }
    EXPECT_LE(Left, FWidgetsBefore + 1);
    if (LeftBefore >= 0) {
      EXPECT_EQ(Left, LeftBefore) << "widgets piled up";
    }
    LeftBefore = Left;
    EXPECT_TRUE(TakeShownErrors().empty());
  }

  long PopupsSeen() const { return FSeen; }
  long ErrorsSeen() const { return FErrors; }

private:
  static void Settle()
  {
    for (int I = 0; I < 3; ++I) ProcessEvents();
  }

  TTabForm* OpenPopup(int& BoxIndex)
  {
    for (int B = 0; B < 5; ++B)
      if (FBoxes[B] && FBoxes[B]->Popup()) {
        BoxIndex = B;
        return FBoxes[B]->Popup();
      }
    return nullptr;
  }

  int FocusedBox()
  {
    for (int B = 0; B < 5; ++B)
      if (FBoxes[B] && FBoxes[B]->Focused()) return B;
    return -1;
  }

  // Typed characters, with what each does in the box and in the popup.
  struct Key {
    Qt::Key Code;
    Qt::KeyboardModifiers Mods;
    QString Text; // null: the support's default for the key
    Effect InBox;
    Effect InPopup;
    int32_t Op;
    const char* Name;
  };

  static const std::vector<Key>& Keys()
  {
    static const std::vector<Key> K = [] {
      std::vector<Key> V;
      for (char D = '0'; D <= '9'; ++D) {
        static const char* Names[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int Weight = 0; Weight < 4; ++Weight)
          V.push_back({static_cast<Qt::Key>(D), {}, QString(QChar(D)), Effect::Edit, Effect::Edit, 0, Names[D - '0']});
      }
      for (int Weight = 0; Weight < 3; ++Weight) {
        V.push_back({Qt::Key_Period, {}, ".", Effect::Edit, Effect::Edit, 0, "."});
        V.push_back({Qt::Key_Backspace, {}, {}, Effect::Edit, Effect::Edit, 0, "Backspace"});
      }
      V.push_back({Qt::Key_Plus, {}, "+", Effect::Operator, Effect::Operator, opAdd, "+"});
      V.push_back({Qt::Key_Minus, {}, "-", Effect::Operator, Effect::Operator, opSubtract, "-"});
      V.push_back({Qt::Key_Asterisk, {}, "*", Effect::Operator, Effect::Operator, opMultiply, "*"});
      V.push_back({Qt::Key_Slash, {}, "/", Effect::Operator, Effect::Operator, opDivide, "/"});
      V.push_back({Qt::Key_Equal, {}, "=", Effect::Equals, Effect::Equals, 0, "="});
      // In the keypad, Enter and Space press the key an arrow focused, if any.
      V.push_back({Qt::Key_Return, {}, {}, Effect::Equals, Effect::Anything, 0, "Enter"});
      V.push_back({Qt::Key_Percent, {}, "%", Effect::Percent, Effect::Percent, 0, "%"});
      V.push_back({Qt::Key_C, {}, "c", Effect::ClearAll, Effect::ClearAll, 0, "c"});
      V.push_back({Qt::Key_C, Qt::ShiftModifier, "C", Effect::ClearAll, Effect::ClearAll, 0, "C"});
      V.push_back({Qt::Key_Delete, {}, {}, Effect::Edit, Effect::ClearDisplay, 0, "Delete"});
      V.push_back({Qt::Key_F4, {}, {}, Effect::None, Effect::None, 0, "F4"});
      V.push_back({Qt::Key_Escape, {}, {}, Effect::None, Effect::None, 0, "Esc"});
      V.push_back({Qt::Key_Tab, {}, {}, Effect::None, Effect::None, 0, "Tab"});
      V.push_back({Qt::Key_Backtab, Qt::ShiftModifier, {}, Effect::None, Effect::None, 0, "Shift+Tab"});
      V.push_back({Qt::Key_X, {}, "x", Effect::None, Effect::None, 0, "x"});
      V.push_back({Qt::Key_E, Qt::ShiftModifier, "E", Effect::None, Effect::None, 0, "E"});
      V.push_back({Qt::Key_Space, {}, " ", Effect::None, Effect::Anything, 0, "Space"});
      V.push_back({Qt::Key_Comma, {}, ",", Effect::None, Effect::None, 0, ","});
      V.push_back({Qt::Key_H, Qt::ControlModifier, {}, Effect::Edit, Effect::None, 0, "Ctrl+H"});
      V.push_back({Qt::Key_M, Qt::ControlModifier, {}, Effect::Anything, Effect::Anything, 0, "Ctrl+M"});
      V.push_back({Qt::Key_Z, Qt::ControlModifier, {}, Effect::Edit, Effect::None, 0, "Ctrl+Z"});
      V.push_back({Qt::Key_A, Qt::ControlModifier, {}, Effect::None, Effect::None, 0, "Ctrl+A"});
      V.push_back({Qt::Key_Left, {}, {}, Effect::None, Effect::None, 0, "Left"});
      V.push_back({Qt::Key_Right, {}, {}, Effect::None, Effect::None, 0, "Right"});
      V.push_back({Qt::Key_Home, {}, {}, Effect::None, Effect::None, 0, "Home"});
      V.push_back({Qt::Key_End, {}, {}, Effect::None, Effect::None, 0, "End"});
      V.push_back({Qt::Key_Left, Qt::ShiftModifier, {}, Effect::None, Effect::None, 0, "Shift+Left"});
      V.push_back({Qt::Key_Home, Qt::ShiftModifier, {}, Effect::None, Effect::None, 0, "Shift+Home"});
      V.push_back({Qt::Key_Up, {}, {}, Effect::None, Effect::None, 0, "Up"});
      return V;
    }();
    return K;
  }

  Step Act()
  {
    Step S;
    int PopupBox = -1;
    TTabForm* Popup = OpenPopup(PopupBox);
    const int Roll = FRng.Below(1000);

    if (Roll < 4) {
      // Destroy a box, preferably the one whose popup is open, and make it anew.
      const int B = Popup ? PopupBox : FRng.Below(5);
      S.What = "recreate box " + std::to_string(B + 1) + (Popup ? " (popup open)" : "");
      S.Kind = Effect::Anything;
      S.Box = B;
      Recreate(B);
      return S;
    }
    if (Popup && Roll < 700) {
      // The popup is the active window: keys and clicks go to it.
      S.Box = PopupBox;
      if (FRng.Below(5) < 3) {
        // A keypad key, clicked like a user would.
        std::vector<TSpeedButton*> Buttons;
        for (int I = 0; I < Popup->ComponentCount(); ++I)
          if (auto* Btn = dynamic_cast<TSpeedButton*>(Popup->Components(I))) Buttons.push_back(Btn);
        if (Buttons.empty()) {
          S.What = "popup without keys";
          return S;
        }
        TSpeedButton* Btn = Buttons[FRng.Below(static_cast<int>(Buttons.size()))];
        const int Tag = Btn->Tag();
        S.What = "keypad tag " + std::to_string(Tag) + " of box " + std::to_string(PopupBox + 1);
        S.Kind = Tag < 10 || Tag == 14 || Tag == 15 ? Effect::Edit
                 : Tag <= 13                        ? Effect::Operator
                 : Tag == 16                        ? Effect::ClearDisplay
                 : Tag == 17                        ? Effect::Equals
                 : Tag == 18                        ? Effect::Percent
                                                    : Effect::Extra;
        static const int32_t Codes[] = {opAdd, opSubtract, opMultiply, opDivide};
        if (Tag >= 10 && Tag <= 13) S.Code = Codes[Tag - 10];
        MouseClick(Btn, {1 + FRng.Below(std::max(1, Btn->Width() - 2)), 1 + FRng.Below(std::max(1, Btn->Height() - 2))});
        return S;
      }
      const Key& K = Keys()[FRng.Below(static_cast<int>(Keys().size()))];
      S.What = std::string("popup key ") + K.Name + " of box " + std::to_string(PopupBox + 1);
      S.Kind = K.InPopup;
      S.Code = K.Op;
      KeyClick(Popup, K.Code, K.Mods, K.Text);
      return S;
    }
    if (Roll < 700) {
      // A key typed wherever the keyboard focus is.
      const Key& K = Keys()[FRng.Below(static_cast<int>(Keys().size()))];
      const int B = FocusedBox();
      S.What = std::string("key ") + K.Name + (B >= 0 ? " in box " + std::to_string(B + 1) : " in window");
      S.Box = B;
      S.Kind = B >= 0 ? K.InBox : Effect::None;
      S.Code = K.Op;
      KeyClick(B >= 0 ? static_cast<TControl*>(FBoxes[B]) : Form1, K.Code, K.Mods, K.Text);
      return S;
    }
    const int B = FRng.Below(5);
    TQuidlet* Box = FBoxes[B];
    S.Box = B;
    const std::string Which = " box " + std::to_string(B + 1);
    if (Roll < 800) {
      S.What = "drop button of" + Which;
      MouseClick(Box->DropButton(), {Box->DropButton()->Width() / 2, Box->DropButton()->Height() / 2});
    } else if (Roll < 860) {
      const TPoint P{FRng.Below(std::max(1, Box->ClientWidth())), FRng.Below(std::max(1, Box->ClientHeight()))};
      S.What = "click at " + std::to_string(P.X) + "," + std::to_string(P.Y) + " in" + Which;
      if (FRng.Below(4) == 0) {
        S.What = "double-" + S.What;
        MouseDoubleClick(Box, P);
      } else {
        MouseClick(Box, P);
      }
    } else if (Roll < 920) {
      const TPoint P{FRng.Below(Form1->ClientWidth()), FRng.Below(Form1->ClientHeight())};
      S.What = "click at " + std::to_string(P.X) + "," + std::to_string(P.Y) + " in the window";
      S.Box = -1;
      MouseClick(Form1, P);
    } else if (Roll < 960) {
      S.What = "focus to" + Which;
      Box->SetFocus();
    } else {
      // A caret move or selection made through the control's own interface.
      const int Len = static_cast<int>(Box->Text().size());
      const int Start = FRng.Below(Len + 2);
      const int Length = FRng.Below(Len + 2);
      S.What = "select " + std::to_string(Start) + "+" + std::to_string(Length) + " in" + Which;
      Box->SetSelStart(Start);
      Box->SetSelLength(Length);
    }
    return S;
  }

  void Recreate(int B)
  {
    delete FBoxes[B];
    FBoxes[B] = nullptr;
    Settle();
    const BoxTemplate& T = FTemplates[B];
    auto* Box = new TQuidlet(Form1);
    Box->SetParent(Form1);
    Box->SetBounds(T.Left, T.Top, T.Width, T.Height);
    Box->SetCalculatorLook(T.Look.get());
    Box->SetExtraButtons(T.Extras.get());
    Box->OnExtraButtonClick = T.OnExtra;
    Box->SetName(T.Name);
    FBoxes[B] = Box;
    ++FRecreated;
  }

  // Notes every popup once, and counts its destruction.
  void Watch(TTabForm* Popup)
  {
    if (FLive.count(static_cast<TObject*>(Popup))) return;
    FLive.insert(Popup);
    ++FSeen;
    Popup->OnDestroy = [this](TObject* Sender) {
      // Called from the form's destructor: the object is no TTabForm any more.
      if (!FLive.erase(Sender)) ++FDoubleDestroyed;
      ++FDestroyed;
    };
  }

  bool Fail(const Step& S, const std::string& Why)
  {
    PrintWhere();
    ADD_FAILURE() << "seed " << FSeed << ", step " << GStep << " (" << S.What << "): " << Why;
    return false;
  }

  static bool IsArithmeticError(const String& Text)
  {
    return Text == "Floating point overflow." || Text == "Floating point division by zero." ||
           Text == "Invalid floating point operation.";
  }

  bool Check(const Step& S, const std::array<BoxState, 5>& Before)
  {
    std::vector<String> Errors = TakeShownErrors();
    FErrors += static_cast<long>(Errors.size());
    if (FDoubleDestroyed) return Fail(S, "a popup was destroyed twice");

    for (int B = 0; B < 5; ++B) {
      TQuidlet* Box = FBoxes[B];
      if (!Box) return Fail(S, "box " + std::to_string(B + 1) + " is missing");
      if (Form1->FindComponent(FTemplates[B].Name) != Box) return Fail(S, "the window lost box " + std::to_string(B + 1));
      const BoxState Now = StateOf(Box);
      if (Now.Pending < opNone || Now.Pending > opDivide)
        return Fail(S, "pending operation " + std::to_string(Now.Pending) + " in box " + std::to_string(B + 1));
      for (char C : Now.Text)
        if (!std::strchr("0123456789.-+E", C) || C == 0)
          return Fail(S, "box " + std::to_string(B + 1) + " shows '" + Now.Text + "'");
      const int Len = static_cast<int>(Now.Text.size());
      if (Box->SelStart() < 0 || Box->SelStart() > Len || Box->SelLength() < 0 ||
          Box->SelStart() + Box->SelLength() > Len)
        return Fail(S, "selection out of the text in box " + std::to_string(B + 1));

      // At most one popup, and the one there is is a live, shown, active window.
      int Popups = 0;
      for (int I = 0; I < Box->ComponentCount(); ++I)
        if (auto* P = dynamic_cast<TTabForm*>(Box->Components(I))) {
          ++Popups;
          Watch(P);
          if (P != Box->Popup()) return Fail(S, "box " + std::to_string(B + 1) + " owns a popup it forgot");
        }
      if (Popups > 1) return Fail(S, std::to_string(Popups) + " popups in box " + std::to_string(B + 1));
      if (TTabForm* P = Box->Popup()) {
        if (!Popups) return Fail(S, "box " + std::to_string(B + 1) + " names a popup it does not own");
        // An error box took the activation inside a keypad handler: the popup
        // closed, and goes once its handler has returned (a retried release).
        if (!Errors.empty() && !P->Visible() && WaitFor([&] { return Box->Popup() != P; }, 1000)) continue;
        QWidget* W = PeerWidget(P);
        if (!W || !W->isWindow() || !W->isVisible()) return Fail(S, "the popup of box " + std::to_string(B + 1) + " is not a shown window");
        // Losing activation posts the close; once events have run it is gone.
        if (!P->Active()) return Fail(S, "the popup of box " + std::to_string(B + 1) + " stays open inactive");
      }
    }
    int PopupBox = -1;
    if (OpenPopup(PopupBox)) {
      for (int B = PopupBox + 1; B < 5; ++B)
        if (FBoxes[B]->Popup()) return Fail(S, "two boxes have their popups open");
    }

    std::array<BoxState, 5> After;
    for (int B = 0; B < 5; ++B) After[B] = StateOf(FBoxes[B]);

    if (!Errors.empty()) {
      // An error is reported once, by a step that changed nothing.
      if (Errors.size() > 1) return Fail(S, std::to_string(Errors.size()) + " errors from one step: " + Errors[0]);
      if (S.Kind == Effect::Anything) return true;
      for (int B = 0; B < 5; ++B)
        if (!(After[B] == Before[B]))
          return Fail(S, "error '" + Errors[0] + "' but box " + std::to_string(B + 1) + " changed from " +
                             Describe(Before[B]) + " to " + Describe(After[B]));
      if (S.Box < 0) return Fail(S, "error '" + Errors[0] + "' from a step on no box");
      const String& Old = Before[S.Box].Text;
      const bool Valid = Old.empty() || IsNumberText(Old);
      switch (S.Kind) {
      case Effect::Operator:
      case Effect::Equals:
      case Effect::Percent:
      case Effect::Extra:
        // Number text fails only in the arithmetic; anything else in the reading.
        if (Valid ? !IsArithmeticError(Errors[0]) : Errors[0] != "'" + Old + "' is not a valid floating point value.")
          return Fail(S, "error '" + Errors[0] + "' on " + Describe(Before[S.Box]));
        break;
      default:
        return Fail(S, "error '" + Errors[0] + "' from a step that reads no number");
      }
      return true;
    }

    if (S.Kind == Effect::Anything) {
      if (S.What.rfind("recreate", 0) == 0) {
        const BoxState& Fresh = After[S.Box];
        if (Fresh.Text != "0" || Fresh.Pending != opAdd || Fresh.NewEntry || FBoxes[S.Box]->Accumulator != 0)
          return Fail(S, "a new box starts with " + Describe(Fresh));
        for (int B = 0; B < 5; ++B)
          if (B != S.Box && !(After[B] == Before[B])) return Fail(S, "another box changed");
      }
      return true;
    }
    // Boxes other than the target never change.
    for (int B = 0; B < 5; ++B)
      if (B != S.Box && !(After[B] == Before[B]))
        return Fail(S, "box " + std::to_string(B + 1) + " changed from " + Describe(Before[B]) + " to " +
                           Describe(After[B]));
    if (S.Box < 0) return true;
    const BoxState& Old = Before[S.Box];
    const BoxState& Now = After[S.Box];
    const bool WasValid = Old.Text.empty() || IsNumberText(Old.Text);
    auto SameCalc = [&] {
      return std::memcmp(Old.Acc, Now.Acc, 10) == 0 && Old.Pending == Now.Pending && Old.NewEntry == Now.NewEntry;
    };
    switch (S.Kind) {
    case Effect::None:
      if (!(Now == Old)) return Fail(S, "changed from " + Describe(Old) + " to " + Describe(Now));
      break;
    case Effect::Edit:
      if (std::memcmp(Old.Acc, Now.Acc, 10) != 0 || Old.Pending != Now.Pending)
        return Fail(S, "editing changed the calculation: " + Describe(Old) + " to " + Describe(Now));
      break;
    case Effect::Operator:
    case Effect::Equals:
      if (!WasValid) return Fail(S, "'" + Old.Text + "' was taken as a number");
      if (!IsNumberText(Now.Text) || !Now.NewEntry) return Fail(S, "operator left " + Describe(Now));
      if (S.Kind == Effect::Operator && Now.Pending != S.Code) return Fail(S, "operator armed " + Describe(Now));
      if (S.Kind == Effect::Equals) {
        Extended Shown = 0;
        TryStrToFloat(Now.Text, Shown);
        if (Now.Pending != opNone || FBoxes[S.Box]->Accumulator != Shown)
          return Fail(S, "equals left " + Describe(Now));
      }
      break;
    case Effect::Percent:
    case Effect::Extra:
      if (!WasValid) return Fail(S, "'" + Old.Text + "' was taken as a number");
      if (!IsNumberText(Now.Text) || !SameCalc()) return Fail(S, "from " + Describe(Old) + " to " + Describe(Now));
      break;
    case Effect::ClearAll:
      if (Now.Text != "0" || !Now.NewEntry || Now.Pending != opNone || std::memcmp(Old.Acc, Now.Acc, 10) != 0)
        return Fail(S, "clear left " + Describe(Now));
      break;
    case Effect::ClearDisplay:
      if (Now.Text != "0" || !SameCalc()) return Fail(S, "keypad clear left " + Describe(Now));
      break;
    case Effect::Anything: break;
    }
    return true;
  }

  Rng FRng;
  uint64_t FSeed;
  std::array<TQuidlet*, 5> FBoxes{};
  std::array<BoxTemplate, 5> FTemplates;
  std::set<TObject*> FLive;
  long FSeen = 0, FDestroyed = 0, FDoubleDestroyed = 0, FErrors = 0, FRecreated = 0;
  qsizetype FWidgetsBefore = 0;
  std::deque<std::string> FRecent;
};

// Three seeds of this many steps: about 20,000 in every run of the suite,
// sanitizer builds included (a few seconds each, some 2,000 steps/s there).
constexpr long DefaultSteps = 7000;

class SoakTest : public testing::TestWithParam<uint64_t> {};

TEST_P(SoakTest, RandomInputKeepsEveryBoxSound)
{
#if defined(QUIDLET_SOAK_ASAN)
  __sanitizer_set_death_callback(PrintWhere);
#endif
  const long Steps = EnvLong("QUIDLET_SOAK_STEPS", DefaultSteps);
  uint64_t Seed = GetParam();
  if (const char* S = std::getenv("QUIDLET_SOAK_SEED"); S && *S) {
    // One chosen seed: the first instance runs it, the others stand aside.
    if (GetParam() != 1) GTEST_SKIP() << "QUIDLET_SOAK_SEED runs once";
    Seed = std::strtoull(S, nullptr, 10);
  }
  const auto T0 = std::chrono::steady_clock::now();
  Soak Run(Seed);
  ASSERT_NO_FATAL_FAILURE(Run.Start());
  const bool Ok = Run.Run(Steps);
  const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
  std::printf("seed %llu: %ld steps in %.1f s (%.0f steps/s), %ld popups, %ld errors shown\n",
              static_cast<unsigned long long>(Seed), Steps, Seconds, Steps / Seconds, Run.PopupsSeen(),
              Run.ErrorsSeen());
  ASSERT_TRUE(Ok);
  Run.Finish();
  // A run that never opened a popup or met an error proves little.
  EXPECT_GT(Run.PopupsSeen(), 0);
  EXPECT_GT(Run.ErrorsSeen(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, testing::Values(1, 2, 3));

} // namespace
