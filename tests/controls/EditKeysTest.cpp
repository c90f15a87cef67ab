// SPDX-License-Identifier: MIT
// Typed keys: WM_KEYDOWN (KeyDown/OnKeyDown) first, then the character
// (KeyPress/OnKeyPress), then the edit's own editing with what is left.

#include <string>
#include <vector>

#include "Fixture.h"

using namespace quidlet_test;

namespace {

// Keys are sent to an edit whose handlers log each key-down code and each character, so the tests
// can check both the order of events and the text that results. A handler may change or zero what
// it receives, and the edit then acts on what is left. A test that assigns its own handler
// replaces the logging one and must log for itself if it checks the log. The last tests use the
// plain fixture for a throwing KeyPress and for the clipboard keys.
class KeyLogFixture : public FormFixture {
protected:
  void SetUp() override
  {
    FormFixture::SetUp();
    Edit->OnKeyDown = [this](TObject*, Word& Key, TShiftState) { Log.push_back("down " + std::to_string(Key)); };
    Edit->OnKeyPress = [this](TObject*, Char& Key) { Log.push_back("char " + std::to_string(int(Key))); };
  }
  std::vector<std::string> Log;
};

struct KeyCase {
  const char* Name;
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  std::vector<std::string> Expected;
};

class KeyOrder : public KeyLogFixture, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyOrder, KeyDownComesBeforeTheCharacter)
{
  const KeyCase& c = GetParam();
  KeyPress(Edit, c.Key, c.Modifiers);
  EXPECT_EQ(Log, c.Expected);
}

// A letter's key code is that of its capital, 65 for A, while the character is the 97 of "a". With
// Ctrl the character is the letter's place in the alphabet, so V gives 22. Delete, Left and F4
// produce no character and log only the key-down.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyOrder,
    testing::Values(KeyCase{"Digit", Qt::Key_7, Qt::NoModifier, {"down 55", "char 55"}},
                    KeyCase{"Letter", Qt::Key_A, Qt::NoModifier, {"down 65", "char 97"}},
                    KeyCase{"Enter", Qt::Key_Return, Qt::NoModifier, {"down 13", "char 13"}},
                    KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, {"down 27", "char 27"}},
                    KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, {"down 8", "char 8"}},
                    KeyCase{"CtrlV", Qt::Key_V, Qt::ControlModifier, {"down 86", "char 22"}},
                    KeyCase{"CtrlA", Qt::Key_A, Qt::ControlModifier, {"down 65", "char 1"}},
                    KeyCase{"Delete", Qt::Key_Delete, Qt::NoModifier, {"down 46"}},
                    KeyCase{"Left", Qt::Key_Left, Qt::NoModifier, {"down 37"}},
                    KeyCase{"F4", Qt::Key_F4, Qt::NoModifier, {"down 115"}}),
    [](const testing::TestParamInfo<KeyCase>& Info) { return std::string(Info.param.Name); });

TEST_F(KeyLogFixture, TypedCharactersAreInsertedAtTheCaret)
{
  TypeKeys(Edit, "12");
  // Setting the caret between the digits shows that typing inserts there instead of appending.
  Edit->SetSelStart(1);
  TypeKeys(Edit, "x");
  EXPECT_EQ(Edit->Text(), "1x2");
  EXPECT_EQ(Edit->SelStart(), 2);
}

TEST_F(KeyLogFixture, ZeroCharacterStopsTheEditing)
{
  Edit->SetText("5");
  Edit->OnKeyPress = [this](TObject*, Char& Key) {
    Log.push_back("char " + std::to_string(int(Key)));
    if (Key == u'9') Key = 0;
    if (Key == u'a') Key = u'b';
  };
  // The 9 is zeroed and never inserted, the "a" goes in as "b", and Backspace removes that "b",
  // leaving the 5. The log holds the characters as they arrived, before the handler changed them.
  TypeKeys(Edit, "9a");
  KeyClick(Edit, Qt::Key_Backspace);
  EXPECT_EQ(Edit->Text(), "5");
  EXPECT_EQ(Log, (std::vector<std::string>{"down 57", "char 57", "down 65", "char 97", "down 8", "char 8"}));
}

TEST_F(KeyLogFixture, ChangedCharacterIsTheOneInserted)
{
  Edit->OnKeyPress = [](TObject*, Char& Key) {
    if (Key == u'a') Key = u'b';
  };
  TypeKeys(Edit, "aa");
  EXPECT_EQ(Edit->Text(), "bb");
}

TEST_F(KeyLogFixture, KeySetToZeroStopsDelete)
{
  Edit->SetText("123");
  Edit->SetSelStart(0);
  Edit->OnKeyDown = [](TObject*, Word& Key, TShiftState) {
    if (Key == VK_DELETE) Key = 0;
  };
  KeyClick(Edit, Qt::Key_Delete);
  EXPECT_EQ(Edit->Text(), "123");
  // The same key now deletes, so it was the zeroed code that stopped it before.
  Edit->OnKeyDown = nullptr;
  KeyClick(Edit, Qt::Key_Delete);
  EXPECT_EQ(Edit->Text(), "23");
}

TEST_F(KeyLogFixture, ArrowsAndShiftMoveAndSelect)
{
  Edit->SetText("abc");
  Edit->SetSelStart(3);
  KeyClick(Edit, Qt::Key_Left);
  EXPECT_EQ(Edit->SelStart(), 2);
  // The caret is at 2, so selecting back to the start covers two characters.
  KeyClick(Edit, Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(Edit->SelStart(), 0);
  EXPECT_EQ(Edit->SelLength(), 2);
}

TEST_F(KeyLogFixture, ReadOnlyRefusesTypingBackspaceAndDelete)
{
  Edit->SetText("123");
  Edit->SetReadOnly(true);
  Edit->SetSelStart(1);
  // The 9 and Backspace each log a key-down and a character, Delete only a key-down: five entries
  // in all.
  TypeKeys(Edit, "9");
  KeyClick(Edit, Qt::Key_Backspace);
  KeyClick(Edit, Qt::Key_Delete);
  EXPECT_EQ(Edit->Text(), "123");
  // The key events still arrive: only the editing is refused.
  EXPECT_EQ(Log.size(), 5u);
  Edit->SetReadOnly(false);
  // The caret is still at 1, so Backspace takes the 1 and Delete the 2.
  KeyClick(Edit, Qt::Key_Backspace);
  KeyClick(Edit, Qt::Key_Delete);
  EXPECT_EQ(Edit->Text(), "3");
}

TEST_F(KeyLogFixture, PerformTakesTheSamePath)
{
  Edit->SetText("12");
  Edit->SetSelStart(0);
  // A WM_KEYDOWN sent this way brings no character with it, so the character needs its own
  // WM_CHAR. Delete leaves "2", then the 7 goes in before it.
  Edit->Perform(WM_KEYDOWN, VK_DELETE, 0);
  Edit->Perform(WM_CHAR, u'7', 0);
  EXPECT_EQ(Edit->Text(), "72");
  EXPECT_EQ(Log, (std::vector<std::string>{"down 46", "char 55"}));
}

class TThrowingEdit : public TEdit {
public:
  using TEdit::TEdit;

protected:
  void KeyPress(Char& Key) override
  {
    // Throwing before the inherited call keeps the "x" from going any further.
    if (Key == u'x') throw EConvertError("'x' is not a valid floating point value");
    TEdit::KeyPress(Key);
  }
};

TEST_F(FormFixture, ExceptionFromKeyPressStopsTheCharacterAndIsReported)
{
  auto* edit = new TThrowingEdit(Form);
  edit->SetParent(Form);
  edit->SetText("1");
  edit->SetSelStart(1);
  // The 2 after the failed "x" shows that the exception ends only that one character. The message
  // is reported with a full stop added.
  TypeKeys(edit, "x2");
  EXPECT_EQ(edit->Text(), "12");
  EXPECT_EQ(TakeShownErrors(), std::vector<String>{"'x' is not a valid floating point value."});
}

TEST_F(FormFixture, ClipboardKeysGoThroughMessages)
{
  Edit->SetText("abc");
  Edit->SelectAll();
  KeyClick(Edit, Qt::Key_C, Qt::ControlModifier);
  // Moving the caret to the end drops the selection; otherwise the paste would replace "abc"
  // instead of doubling it.
  Edit->SetSelStart(3);
  KeyClick(Edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Edit->Text(), "abcabc");
  Edit->SetSelStart(0);
  Edit->SetSelLength(3);
  KeyClick(Edit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Edit->Text(), "abc");
}

} // namespace
