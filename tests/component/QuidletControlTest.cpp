// SPDX-License-Identifier: MIT
// The edit box around the calculator: construction, published interface,
// drop-button placement, formatting rectangle, minimum height, focus entry,
// the editing gate and form streams.

#include "QuidletFixture.h"

#include <quidlet/classlib/FormReader.h>
#include <quidlet/classlib/FormText.h>
#include <quidlet/classlib/StdCtrls.h>
#include <quidlet/TabForm.h>
#include <quidlet/winapi/WinApi.h>

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Adds nothing to the fixture and only gives these tests a suite name of their own. Tests that
// delete Box or Form set the fixture's pointer to null afterwards, so that it does not dangle.
class QuidletControlTest : public QuidletFixture {};

TEST_F(QuidletControlTest, NewControl)
{
  // No owner, parent or window: these are the values that the constructor alone leaves.
  auto Q = std::make_unique<TQuidlet>(nullptr);
  EXPECT_EQ("0", Q->Text());
  EXPECT_TRUE(Q->EditorEnabled());
  EXPECT_FALSE(Q->ReadOnly());
  EXPECT_TRUE(Q->AutoSelect());
  EXPECT_TRUE(Q->Enabled());
  EXPECT_FALSE(Q->NewEntry);
  const Extended Zero = 0.0L;
  // Only the first ten bytes are compared, the size of an x87 extended value; what a long double
  // holds beyond them is padding. A byte comparison also tells zero from negative zero, which ==
  // would not.
  EXPECT_EQ(0, std::memcmp(&Zero, &Q->Accumulator, 10));
  EXPECT_EQ(opAdd, Q->PendingOperation);
  EXPECT_EQ(nullptr, Q->Popup());
  EXPECT_FALSE(Q->SuppressReopen());
  EXPECT_FALSE(Q->OnClickBtn);
  EXPECT_FALSE(Q->OnExtraButtonClick);
  // Without this style flag the control does not take its name as its text, which the renaming
  // test relies on.
  EXPECT_FALSE(Q->ControlStyle().Contains(csSetCaption));

  const TCalculatorLook* Look = Q->CalculatorLook();
  ASSERT_NE(nullptr, Look);
  EXPECT_EQ(24, Look->ButtonWidth());
  EXPECT_EQ(24, Look->ButtonHeight());
  EXPECT_EQ(12632256, Look->ButtonColor());
  EXPECT_EQ(16777215, Look->Color());
  EXPECT_FALSE(Look->Flat());
  EXPECT_TRUE(Look->ButtonBkg()->Empty());
  EXPECT_TRUE(Look->Font()->Equals(TFont()));
  for (int I = 1; I <= 4; ++I)
    EXPECT_EQ("", Q->ExtraButtons()->Extra(I));

  TDropCalculatorButton* Button = Q->DropButton();
  ASSERT_NE(nullptr, Button);
  EXPECT_EQ(Q.get(), Button->Owner());
  EXPECT_EQ(Q.get(), Button->Parent());
  EXPECT_EQ(Q.get(), Button->FocusControl());
  // The size before any layout. Once the box has a window and a size, the button is placed by
  // border and Ctl3D, as the formatting rectangle test shows.
  EXPECT_EQ(Rect(0, 0, 15, 17), Button->BoundsRect());
  EXPECT_TRUE(Button->Visible());
  EXPECT_EQ(crArrow, Button->Cursor());
  EXPECT_EQ(0, Button->Margin());
  EXPECT_EQ(0, Button->Spacing());
  EXPECT_TRUE(Button->Glyph()->Empty());
  EXPECT_EQ(Button->Glyph(), Q->ButtonGlyph());
}

TEST_F(QuidletControlTest, PublishedInterface)
{
  const TClassInfo* Info = TQuidlet::StaticClassInfo();
  const TClassInfo* Base = TCustomEdit::StaticClassInfo();
  auto Published = [](const TClassInfo* C, const String& Name) {
    return std::any_of(C->Props.begin(), C->Props.end(), [&](const TPropInfo& P) { return P.Name == Name; });
  };
  // The base's published properties first, in the base's order...
  ASSERT_GE(Info->Props.size(), Base->Props.size());
  // The size check above keeps the index within both lists.
  for (size_t I = 0; I < Base->Props.size(); ++I)
    EXPECT_EQ(Base->Props[I].Name, Info->Props[I].Name);
  // ...with TabStop, then the control's own, in declaration order.
  const std::vector<String> Declared = {"AutoSelect", "AutoSize", "BorderStyle", "CalculatorLook", "Color",
    "Ctl3D", "DragCursor", "DragMode", "EditorEnabled", "Enabled", "ExtraButtons", "Font", "ButtonGlyph",
    "MaxLength", "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ReadOnly", "ShowHint",
    "TabOrder", "Visible", "Height", "Width", "OnChange", "OnClick", "OnDblClick", "OnDragDrop",
    "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
    "OnMouseMove", "OnMouseUp", "OnStartDrag", "OnClickBtn", "OnExtraButtonClick", "OnDropDown", "OnCloseUp", "Decimals", "MinValue",
    "MaxValue", "ShowPendingOperation", "GroupSeparatorShown", "Prefix", "Suffix", "NegativeInParentheses"};
  std::vector<String> Expected;
  // A property that the base already publishes keeps the base's place in the list, so here and in
  // the loop below only names new to the control are expected in the tail.
  if (!Published(Base, "TabStop"))
    Expected.push_back("TabStop");
  for (const String& Name : Declared)
    if (!Published(Base, Name))
      Expected.push_back(Name);
  std::vector<String> Own;
  for (size_t I = Base->Props.size(); I < Info->Props.size(); ++I)
    Own.push_back(Info->Props[I].Name);
  EXPECT_EQ(Expected, Own);
  // Text is not published, so a form stream can neither carry nor set it. The stream test below
  // checks that reading it fails.
  EXPECT_EQ(nullptr, Info->FindProp("Text"));
  EXPECT_NE(nullptr, GetClass("TQuidlet"));
  EXPECT_NE(nullptr, GetClass("TDropCalculatorButton"));

  auto Q = std::make_unique<TQuidlet>(nullptr);
  const TPropInfo* Editor = Info->FindProp("EditorEnabled");
  ASSERT_NE(nullptr, Editor);
  EXPECT_TRUE(IsDefaultPropValue(Q.get(), *Editor));
  Q->SetEditorEnabled(false);
  EXPECT_FALSE(IsDefaultPropValue(Q.get(), *Editor));
  // A new control's values are the defaults: none of them is written.
  auto Fresh = std::make_unique<TQuidlet>(nullptr);
  for (const char* Name : {"TabStop", "AutoSelect", "AutoSize", "BorderStyle", "Color", "DragCursor", "DragMode",
         "EditorEnabled", "Enabled", "MaxLength", "ParentColor", "ParentCtl3D", "ParentFont",
         "ParentShowHint", "PopupMenu", "ReadOnly", "TabOrder", "Visible"}) {
    const TPropInfo* Prop = Info->FindProp(Name);
    ASSERT_NE(nullptr, Prop) << Name;
    // Either condition keeps a property out of the stream: it is not stored at all, or its value
    // equals the default.
    EXPECT_TRUE(!IsStoredProp(Fresh.get(), *Prop) || IsDefaultPropValue(Fresh.get(), *Prop)) << Name;
  }
  // For these three a matching default is not enough: they must report themselves as not stored.
  for (const char* Name : {"Ctl3D", "Font", "ShowHint"})
    EXPECT_FALSE(IsStoredProp(Fresh.get(), *Info->FindProp(Name))) << Name;

  const TClassInfo* ButtonInfo = TDropCalculatorButton::StaticClassInfo();
  ASSERT_FALSE(ButtonInfo->Props.empty());
  EXPECT_EQ("FocusControl", ButtonInfo->Props.back().Name);
}

// Records the formatting rectangles the control sends to its window.
class TRectWatcher : public TQuidlet {
public:
  using TQuidlet::TQuidlet;
  std::vector<TRect> Rects;
  void WndProc(TMessage& Message) override
  {
    // LParam is a pointer that is good only while the message is handled, so the rectangle is
    // copied. The message then goes on to the inherited handler, which leaves the control's
    // behaviour unchanged.
    if (Message.Msg == EM_SETRECTNP && Message.WParam == 0)
      Rects.push_back(*reinterpret_cast<const TRect*>(Message.LParam));
    inherited::WndProc(Message);
  }
};

TEST_F(QuidletControlTest, DropButtonAndFormattingRectangle)
{
  // Button is the expected place in a box of 121 by 21. RectOrigin serves as both the left and the
  // top of the formatting rectangle.
  struct TCase {
    TBorderStyle Border;
    bool Ctl3D;
    TRect Button;
    int RectOrigin;
  };
  // The button is 15 wide in all four rows. Without Ctl3D it ends flush with the box at 121, while
  // with it the right edge moves in to 116 or 119, depending on the border.
  const TCase Cases[] = {
    {bsSingle, true, {101, 0, 116, 16}, 1},
    {bsNone, true, {104, 0, 119, 19}, 2},
    {bsSingle, false, {106, 1, 121, 19}, 1},
    {bsNone, false, {106, 1, 121, 19}, 2},
  };
  int Top = 40;
  for (const TCase& C : Cases) {
    auto* Q = new TRectWatcher(Form);
    Q->SetBorderStyle(C.Border);
    Q->SetCtl3D(C.Ctl3D);
    Q->SetParent(Form);
    Q->SetBounds(10, Top, 121, 21);
    Top += 30;
    // Border and Ctl3D are set before the window is created, so it gets its final style from the
    // start.
    Q->HandleNeeded();
    quidlet_test::ProcessEvents();
    SCOPED_TRACE(testing::Message() << "border " << C.Border << " ctl3d " << C.Ctl3D);
    EXPECT_EQ(21, Q->Height());
    EXPECT_EQ(C.Button, Q->DropButton()->BoundsRect());
    ASSERT_FALSE(Q->Rects.empty());
    // Creation and resizing can send several rectangles, and the last one is what counts. The 18
    // taken off the right leave room for the 15 wide button and 3 more: a client area of 121 by 21
    // gives a right edge of 103 and a bottom of 22.
    EXPECT_EQ(Rect(C.RectOrigin, C.RectOrigin, Q->ClientWidth() - 18, Q->ClientHeight() + 1), Q->Rects.back());
  }
}

TEST_F(QuidletControlTest, MinimumHeightFromTheTwoFonts)
{
  TFont System;
  System.SetName("System");
  OverrideSystemFont(System);
  // Gives both fonts known heights: 16 for the system font, and for others the negated Height, so
  // that -13 measures 13.
  OverrideFontTextHeight([](const TFont& F) { return F.Name() == "System" ? 16 : -F.Height(); });

  Box->Font()->SetHeight(-13);
  Box->SetHeight(12);
  quidlet_test::ProcessEvents();
  // The request for 12 is raised to 16. Both minimums in this test fit the font's height plus a
  // quarter of the smaller of the two heights, rounded down: 13 + 13/4 = 16 here, and 20 + 16/4 =
  // 24 below.
  EXPECT_EQ(16, Box->Height());
  // The button follows the raised height and not the requested one. Its bottom lies 5 above the
  // box's: 11 for 16, and 19 for 24.
  EXPECT_EQ(Rect(101, 0, 116, 11), Box->DropButton()->BoundsRect());

  Box->SetHeight(16); // equal to the minimum: accepted
  EXPECT_EQ(16, Box->Height());

  Box->Font()->SetHeight(-20);
  Box->SetHeight(21);
  quidlet_test::ProcessEvents();
  EXPECT_EQ(24, Box->Height());
  EXPECT_EQ(Rect(101, 0, 116, 19), Box->DropButton()->BoundsRect());
  // The override outlives this test's objects, so it has to be taken back for the tests that
  // follow.
  ClearSystemFontOverride();
}

TEST_F(QuidletControlTest, FocusByTabSelectsByClickDoesNot)
{
  auto* Edit = new TEdit(Form);
  Edit->SetParent(Form);
  Edit->SetBounds(10, 60, 100, 21);
  // Puts the edit ahead of the box in the tab order, so a single Tab moves the focus from one to
  // the other.
  Edit->SetTabOrder(0);
  Box->SetText("1234");
  // The -1 can only remain if OnEnter never ran, which keeps that apart from running with nothing
  // selected.
  int SelectedOnEnter = -1;
  Box->OnEnter = [&](TObject*) { SelectedOnEnter = Box->SelLength(); };

  Edit->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Edit->Focused(); }));
  quidlet_test::KeyClick(Edit, Qt::Key_Tab);
  ASSERT_TRUE(WaitFor([&] { return Box->Focused(); }));
  EXPECT_EQ(4, Box->SelLength());
  EXPECT_EQ(4, SelectedOnEnter) << "OnEnter finds the text already selected";

  Edit->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Edit->Focused(); }));
  // Clears the selection left by the Tab before. Otherwise the zero after the click would not show
  // that entering by mouse selects nothing.
  SetCaret(0);
  quidlet_test::MouseClick(Box, {40, 10});
  ASSERT_TRUE(WaitFor([&] { return Box->Focused(); }));
  EXPECT_EQ(0, Box->SelLength());

  Box->SetAutoSelect(false);
  Edit->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Edit->Focused(); }));
  SetCaret(0);
  quidlet_test::KeyClick(Edit, Qt::Key_Tab);
  ASSERT_TRUE(WaitFor([&] { return Box->Focused(); }));
  EXPECT_EQ(0, Box->SelLength());
}

TEST_F(QuidletControlTest, DropButtonFocusesItsControlFirst)
{
  auto* Edit = new TEdit(Form);
  Edit->SetParent(Form);
  Edit->SetBounds(10, 60, 100, 21);
  // A button beside the box, not the box's own, so the focus control has to be set by hand.
  auto* Button = new TDropCalculatorButton(Form);
  Button->SetParent(Form);
  Button->SetBounds(200, 10, 15, 17);
  Button->SetFocusControl(Box);
  int Enters = 0;
  Box->OnEnter = [&](TObject*) { ++Enters; };
  // Records focus and selection at the moment the handler runs. Checked after Click they would not
  // show that the focus moved first.
  std::vector<std::pair<bool, int>> AtClick;
  Button->OnClick = [&](TObject* Sender) {
    EXPECT_EQ(Button, Sender);
    AtClick.emplace_back(Box && Box->Focused(), Box ? Box->SelLength() : -1);
  };

  Box->SetText("77");
  Edit->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return Edit->Focused(); }));
  Button->Click();
  ASSERT_EQ(1u, AtClick.size());
  EXPECT_TRUE(AtClick[0].first);
  // Focus given by the button selects the text as Tab does: both digits of "77".
  EXPECT_EQ(2, AtClick[0].second);
  EXPECT_EQ(1, Enters);

  Button->Click(); // already focused: not focused again
  EXPECT_EQ(1, Enters);
  EXPECT_EQ(2u, AtClick.size());

  delete Box;
  Box = nullptr;
  EXPECT_EQ(nullptr, Button->FocusControl());
  // With no control to focus, the click still has to reach OnClick.
  Button->Click();
  EXPECT_EQ(3u, AtClick.size());
}

// Does not call the inherited method, so the click is only counted and opens no calculator. Clicks
// and LastSender show that the button reaches the override.
class TClickCounter : public TQuidlet {
public:
  using TQuidlet::TQuidlet;
  int Clicks = 0;
  TObject* LastSender = nullptr;
  void DropButtonClick(TObject* Sender) override
  {
    ++Clicks;
    LastSender = Sender;
  }
};

TEST_F(QuidletControlTest, DropButtonClickIsVirtual)
{
  auto* Q = MakeBox<TClickCounter>(40);
  Q->DropButton()->Click();
  EXPECT_EQ(1, Q->Clicks);
  EXPECT_EQ(Q->DropButton(), Q->LastSender);
}

TEST_F(QuidletControlTest, RenamingNeverChangesTheText)
{
  auto Q = std::make_unique<TQuidlet>(nullptr);
  Q->SetName("Quidlet1");
  EXPECT_EQ("0", Q->Text());
  // The text is made equal to the name on purpose. A control whose caption follows its name would
  // take this for an untouched caption and replace it on the next rename.
  Q->SetText("Quidlet1");
  Q->SetName("Quidlet2");
  EXPECT_EQ("Quidlet1", Q->Text());
}

TEST_F(QuidletControlTest, EditorEnabledGatesCutAndPaste)
{
  QClipboard* Clipboard = QGuiApplication::clipboard();
  Box->SetText("123");

  Box->SetEditorEnabled(false);
  EXPECT_TRUE(Box->ReadOnly());
  Box->SetReadOnly(false); // does not reopen the gate
  EXPECT_FALSE(Box->EditorEnabled());
  Clipboard->setText("9");
  Box->SelectAll();
  Box->CutToClipboard();
  EXPECT_EQ("123", Box->Text());
  // The clipboard still holds "9", so the refused cut did not copy the text either.
  EXPECT_EQ(QString("9"), Clipboard->text());
  Box->SelectAll();
  Box->PasteFromClipboard();
  EXPECT_EQ("123", Box->Text());

  Box->SetReadOnly(true);
  // Enabling the editor also clears the ReadOnly that was set just before: the two are tied
  // together, while SetReadOnly(false) alone cannot open the gate.
  Box->SetEditorEnabled(true);
  EXPECT_FALSE(Box->ReadOnly());
  Box->SelectAll();
  Box->CutToClipboard();
  EXPECT_EQ("", Box->Text());
  EXPECT_EQ(QString("123"), Clipboard->text());
  Box->PasteFromClipboard();
  EXPECT_EQ("123", Box->Text());

  // Ctrl+V pastes as the context menu does, behind the same gate.
  Clipboard->setText("4");
  Box->SelectAll();
  Press(Qt::Key_V, Qt::ControlModifier);
  // The paste replaces the selected "123". Appending would give "1234".
  EXPECT_EQ("4", Box->Text());
}

TEST_F(QuidletControlTest, ButtonGlyphIsTheDropButtonsOwnPicture)
{
  TBitmap Picture;
  Picture.SetSize(7, 5);
  const TBitmap* Own = Box->ButtonGlyph();
  Box->SetButtonGlyph(&Picture);
  // Writing the glyph fills the button's existing bitmap and keeps the object, so pointers taken
  // earlier stay valid.
  EXPECT_EQ(Own, Box->ButtonGlyph());
  EXPECT_EQ(Box->DropButton()->Glyph(), Box->ButtonGlyph());
  EXPECT_EQ(7, Own->Width());
  Picture.SetSize(2, 2);
  EXPECT_EQ(7, Own->Width()) << "writing copies the picture";
}

TEST_F(QuidletControlTest, LookAndCaptionWritersCopy)
{
  TCalculatorLook* Look = Box->CalculatorLook();
  TCalculatorLook Other;
  Other.SetButtonWidth(40);
  Other.SetFlat(true);
  Other.Font()->SetHeight(-20);
  Box->SetCalculatorLook(&Other);
  EXPECT_EQ(Look, Box->CalculatorLook());
  EXPECT_EQ(40, Look->ButtonWidth());
  EXPECT_TRUE(Look->Flat());
  EXPECT_EQ(-20, Look->Font()->Height());
  // The nested font is copied by value too. Sharing the object would tie the look to the lifetime
  // of Other.
  EXPECT_NE(Other.Font(), Look->Font());

  // A plain try block is used because the message is checked as well as the type.
  try {
    Box->SetCalculatorLook(nullptr);
    ADD_FAILURE() << "nil was accepted";
  } catch (const EConvertError& E) {
    EXPECT_EQ("Cannot assign a nil to a TCalculatorLook", E.Message());
  }
  // A refused assignment leaves both the object and its earlier values as they were.
  EXPECT_EQ(Look, Box->CalculatorLook());
  EXPECT_EQ(40, Look->ButtonWidth());

  TExtraButtons Captions;
  Captions.SetExtra2("x^2");
  TExtraButtons* Own = Box->ExtraButtons();
  Box->SetExtraButtons(&Captions);
  EXPECT_EQ(Own, Box->ExtraButtons());
  EXPECT_EQ("x^2", Own->Extra2());

  // Another class through the published property fails the same way.
  const TPropInfo* Prop = GetPropInfo(Box, "ExtraButtons");
  ASSERT_NE(nullptr, Prop);
  TFont Font;
  EXPECT_THROW(Prop->SetObj(Box, &Font), EConvertError);
  EXPECT_EQ(Own, Box->ExtraButtons());
  EXPECT_EQ("x^2", Own->Extra2());
}

// Writes two digits for each byte, high half first, as binary data stands between braces in the
// form text: 171 becomes "AB".
String Hex(const std::vector<uint8_t>& Bytes)
{
  static const char Digits[] = "0123456789ABCDEF";
  String S;
  for (uint8_t B : Bytes) {
    S += Digits[B >> 4];
    S += Digits[B & 15];
  }
  return S;
}

TEST_F(QuidletControlTest, FormStreamFillsTheOwnedObjectsButNeverTheText)
{
  TBitmap Picture;
  Picture.SetSize(6, 4);
  const String Data = Hex(Picture.Data());
  const String Text = "object Form1: TForm\n"
                      "  object Quidlet1: TQuidlet\n"
                      "    Left = 8\n    Top = 8\n    Width = 121\n    Height = 21\n"
                      "    CalculatorLook.ButtonWidth = 30\n"
                      "    CalculatorLook.ButtonHeight = 28\n"
                      "    CalculatorLook.ButtonColor = clNavy\n"
                      "    CalculatorLook.Color = 255\n"
                      "    CalculatorLook.Flat = True\n"
                      "    CalculatorLook.Font.Height = -15\n"
                      "    CalculatorLook.Font.Name = 'Arial'\n"
                      "    CalculatorLook.ButtonBkg.Data = {" + Data + "}\n"
                      "    EditorEnabled = False\n"
                      "    ExtraButtons.Extra1 = 'x^2'\n"
                      "    ExtraButtons.Extra4 = 'EUR'\n"
                      "    ButtonGlyph.Data = {" + Data + "}\n"
                      "  end\n"
                      "end\n";
  // A plain TForm has no published field for the box, so it is looked up by name.
  TForm Root(nullptr);
  ReadComponentFromStream(&Root, ObjectTextToBinary(Text));
  auto* Q = dynamic_cast<TQuidlet*>(Root.FindComponent("Quidlet1"));
  ASSERT_NE(nullptr, Q);
  // The text stays at the constructor's "0", whatever else the stream sets.
  EXPECT_EQ("0", Q->Text());
  EXPECT_EQ(30, Q->CalculatorLook()->ButtonWidth());
  EXPECT_EQ(28, Q->CalculatorLook()->ButtonHeight());
  EXPECT_EQ(clNavy, Q->CalculatorLook()->ButtonColor());
  EXPECT_EQ(255, Q->CalculatorLook()->Color());
  EXPECT_TRUE(Q->CalculatorLook()->Flat());
  EXPECT_EQ(-15, Q->CalculatorLook()->Font()->Height());
  EXPECT_EQ("Arial", Q->CalculatorLook()->Font()->Name());
  EXPECT_EQ(6, Q->CalculatorLook()->ButtonBkg()->Width());
  EXPECT_FALSE(Q->EditorEnabled());
  // The stream never mentions ReadOnly: it follows from EditorEnabled being False.
  EXPECT_TRUE(Q->ReadOnly());
  EXPECT_EQ("x^2", Q->ExtraButtons()->Extra1());
  EXPECT_EQ("EUR", Q->ExtraButtons()->Extra4());
  // ButtonGlyph has no bitmap of its own: the picture lands in the drop button's glyph.
  EXPECT_EQ(6, Q->DropButton()->Glyph()->Width());
  EXPECT_EQ(4, Q->DropButton()->Glyph()->Height());

  TForm Other(nullptr);
  EXPECT_THROW(ReadComponentFromStream(&Other, ObjectTextToBinary("object Form1: TForm\n"
                                                                  "  object Quidlet1: TQuidlet\n"
                                                                  "    Text = '5'\n"
                                                                  "  end\n"
                                                                  "end\n")),
               EReadError);
}

TEST_F(QuidletControlTest, F4OpensTheCalculatorUnlessSwallowed)
{
  Box->OnKeyDown = [](TObject*, Word& Key, TShiftState) {
    if (Key == VK_F4)
      Key = 0;
  };
  Press(Qt::Key_F4);
  EXPECT_EQ(nullptr, Box->Popup());
  // The same key with the handler removed opens the popup, so it was the zeroed Key that held it
  // back above.
  Box->OnKeyDown = nullptr;
  Press(Qt::Key_F4);
  EXPECT_NE(nullptr, Box->Popup());
}

TEST_F(QuidletControlTest, PopupIsForgottenWhenItGoesAndFreedWithTheControl)
{
  Box->ShowCalculator();
  TTabForm* Popup = Box->Popup();
  ASSERT_NE(nullptr, Popup);
  EXPECT_EQ(Box, Popup->Owner());
  // The message is posted, not sent, so the popup closes only when the event loop gets to it.
  // Hence the wait.
  PostMessageA(Popup->Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return Box->Popup() == nullptr; }));

  Box->ShowCalculator();
  ASSERT_NE(nullptr, Box->Popup());
  delete Box; // frees the open popup with it
  Box = nullptr;
  // Lets events still queued for the destroyed popup run, so that a late use of it would show up
  // here.
  quidlet_test::ProcessEvents();
}

// The box and its drop button hold plain pointers to what they use; each
// must forget a component the moment it is destroyed, however it goes.
TEST_F(QuidletControlTest, BoxAndDropButtonForgetWhatIsDestroyed)
{
  Box->ShowCalculator();
  ASSERT_NE(nullptr, Box->Popup());
  // Deleting the popup directly skips WM_CLOSE, so the box has to learn of it from the destruction
  // itself. It can then open a new one.
  delete Box->Popup(); // not through its close
  EXPECT_EQ(nullptr, Box->Popup());
  Box->ShowCalculator();
  EXPECT_NE(nullptr, Box->Popup());

  delete Box->DropButton();
  EXPECT_EQ(nullptr, Box->DropButton());
  Box->SetBounds(10, 10, 150, 25); // lays out no button that is gone
  // The glyph belongs to the button, so without a button there is none to return.
  EXPECT_EQ(nullptr, Box->ButtonGlyph());

  // A drop button owned elsewhere forgets its focus control, whether that
  // goes alone or with its window.
  TDropCalculatorButton Loose(nullptr);
  TQuidlet* Other = MakeBox(40);
  Loose.SetFocusControl(Other);
  delete Other;
  EXPECT_EQ(nullptr, Loose.FocusControl());
  Loose.SetFocusControl(Box);
  // Deleting the form takes the box with it, so the fixture's two pointers are both cleared. Loose
  // has no owner and outlives them, which is the case being tested.
  delete Form;
  Form = nullptr;
  Box = nullptr;
  EXPECT_EQ(nullptr, Loose.FocusControl());
  Loose.Click(); // focuses nothing that is gone
}

} // namespace
