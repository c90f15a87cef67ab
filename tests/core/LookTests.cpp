// SPDX-License-Identifier: MIT
// The appearance settings and the extra-button captions.

#include <gtest/gtest.h>

#include "TestClasses.h"
#include <quidlet/classlib/FormReader.h>
#include <quidlet/classlib/FormText.h>
#include <quidlet/classlib/FormWriter.h>

namespace {

// Checks the values, the form text, the copying and the reading of TCalculatorLook and
// TExtraButtons, mostly through a TTestItem that holds one of each. For the text checks,
// WrittenText hangs the caller's item below a temporary root, writes that root to a binary stream
// and returns the stream as text, which the tests search for whole lines. The item is detached
// again before the root goes, so the same item can be written more than once. The reading test
// goes the other way, from text through binary into a new item.
String WrittenText(TTestItem* Item)
{
  TTestRoot Root(nullptr);
  Root.SetName("Form1");
  Item->SetName("Quidlet1");
  Root.InsertComponent(Item);
  // Owner and parent are separate links: the writer nests by parent, which gives the item's lines
  // their four-space indent.
  Item->SetParentComponent(&Root);
  String Text = ObjectBinaryToText(WriteComponentToStream(&Root));
  // The root frees what it owns when it goes out of scope, but the callers' items live on the
  // stack. Without this removal they would be destroyed twice, and the parent link would point at
  // a dead root.
  Root.RemoveComponent(Item);
  Item->SetParentComponent(nullptr);
  return Text;
}

TEST(CalculatorLook, ValuesAfterConstruction)
{
  TCalculatorLook Look;
  EXPECT_EQ(Look.ButtonWidth(), 24);
  EXPECT_EQ(Look.ButtonHeight(), 24);
  // 12632256 is 0xC0C0C0 and 16777215 is 0xFFFFFF; the next test sees the same two values written
  // as clSilver and clWhite.
  EXPECT_EQ(Look.ButtonColor(), 12632256);
  EXPECT_EQ(Look.Color(), 16777215);
  EXPECT_FALSE(Look.Flat());
  EXPECT_TRUE(Look.Font()->Equals(TFont()));
  EXPECT_TRUE(Look.ButtonBkg()->Empty());
  TExtraButtons Extra;
  for (int I = 1; I <= 4; ++I) EXPECT_EQ(Extra.Extra(I), "");
}

TEST(CalculatorLook, DefaultsStillWriteScalarsAndFontButNoPictureOrCaptions)
{
  TTestItem Item(nullptr);
  String Text = WrittenText(&Item);
  // One unbroken match of ten lines, so it checks the order as well as the values: a property
  // written between two of these lines would make the search fail.
  EXPECT_NE(Text.find("    CalculatorLook.ButtonWidth = 24\n"
                      "    CalculatorLook.ButtonHeight = 24\n"
                      "    CalculatorLook.ButtonColor = clSilver\n"
                      "    CalculatorLook.Color = clWhite\n"
                      "    CalculatorLook.Flat = False\n"
                      "    CalculatorLook.Font.Charset = DEFAULT_CHARSET\n"
                      "    CalculatorLook.Font.Color = clWindowText\n"
                      "    CalculatorLook.Font.Height = -11\n"
                      "    CalculatorLook.Font.Name = 'MS Sans Serif'\n"
                      "    CalculatorLook.Font.Style = []\n"),
            String::npos)
      << Text;
  EXPECT_EQ(Text.find("ButtonBkg"), String::npos) << Text;
  EXPECT_EQ(Text.find("ExtraButtons"), String::npos) << Text;
  // Size is another view of Height, so writing both would store the same measure twice. Height
  // alone is enough to restore the font.
  EXPECT_EQ(Text.find("Font.Size"), String::npos) << Text;
}

TEST(CalculatorLook, PictureAndNonEmptyCaptionsAreWritten)
{
  TTestItem Item(nullptr);
  Item.CalculatorLook()->ButtonBkg()->LoadFromBytes(MakeBitmapFile(2, 2));
  Item.ExtraButtons()->SetExtra2(" ");
  Item.ExtraButtons()->SetExtra4("US");
  String Text = WrittenText(&Item);
  // The data starts with its length in four bytes, lowest first: 46000000 is 0x46, or 70 bytes.
  // The bitmap file follows, with its signature 42 4D ("BM") and then 46, the low byte of the file
  // size in its own header.
  EXPECT_NE(Text.find("    CalculatorLook.ButtonBkg.Data = {\n      46000000424D46"), String::npos) << Text;
  // A single space counts as a caption and is written; only the empty string is left out. Extra2
  // and Extra4 are adjacent because Extra3 is empty.
  EXPECT_NE(Text.find("    ExtraButtons.Extra2 = ' '\n    ExtraButtons.Extra4 = 'US'\n"), String::npos) << Text;
  EXPECT_EQ(Text.find("Extra1"), String::npos);
  EXPECT_EQ(Text.find("Extra3"), String::npos);

  // Writing an empty picture leaves nothing to store.
  Item.SetCalculatorLook(Item.CalculatorLook()); // assigning itself keeps it
  EXPECT_FALSE(Item.CalculatorLook()->ButtonBkg()->Empty());
  // Nil empties the picture but keeps the owned object, which the next line still calls. SetFont
  // differs: it raises on nil.
  Item.CalculatorLook()->SetButtonBkg(nullptr);
  EXPECT_TRUE(Item.CalculatorLook()->ButtonBkg()->Empty());
  EXPECT_EQ(WrittenText(&Item).find("ButtonBkg"), String::npos);
}

TEST(CalculatorLook, AssignCopiesDeeplyAndIndependently)
{
  TCalculatorLook Source, Target;
  Source.SetButtonWidth(48);
  Source.SetButtonHeight(43);
  Source.SetButtonColor(clNavy);
  Source.SetColor(16376505);
  Source.SetFlat(true);
  Source.Font()->SetName("Tahoma");
  Source.Font()->SetStyle({fsBold});
  Source.ButtonBkg()->LoadFromBytes(MakeBitmapFile(3, 3));
  // Taken before Assign, so that the checks below can tell copied contents from swapped pointers.
  // Code that holds these pointers stays valid across an Assign.
  TFont* OwnFont = Target.Font();
  TBitmap* OwnBkg = Target.ButtonBkg();
  Target.Assign(&Source);
  EXPECT_EQ(Target.ButtonWidth(), 48);
  EXPECT_EQ(Target.ButtonHeight(), 43);
  EXPECT_EQ(Target.ButtonColor(), clNavy);
  EXPECT_EQ(Target.Color(), 16376505);
  EXPECT_TRUE(Target.Flat());
  EXPECT_EQ(Target.Font(), OwnFont); // the owned objects stay, their contents change
  EXPECT_EQ(Target.ButtonBkg(), OwnBkg);
  EXPECT_TRUE(Target.Font()->Equals(*Source.Font()));
  EXPECT_EQ(Target.ButtonBkg()->SaveToBytes(), Source.ButtonBkg()->SaveToBytes());

  // Changes to the source after the copy must not reach the target; a shared font or picture would
  // show up in the three checks below.
  Source.Font()->SetName("Arial");
  Source.ButtonBkg()->Assign(nullptr);
  Source.SetButtonWidth(1);
  EXPECT_EQ(Target.Font()->Name(), "Tahoma");
  EXPECT_EQ(Target.ButtonBkg()->Width(), 3);
  EXPECT_EQ(Target.ButtonWidth(), 48);

  TExtraButtons E1, E2;
  E1.SetExtra1("SQR");
  E1.SetExtra3("EU");
  E2.Assign(&E1);
  E1.SetExtra1("x");
  EXPECT_EQ(E2.Extra1(), "SQR");
  EXPECT_EQ(E2.Extra3(), "EU");
  EXPECT_EQ(E2.Extra2(), "");
}

TEST(CalculatorLook, AssignFromNilOrAnotherClassFailsAndChangesNothing)
{
  TCalculatorLook Look;
  Look.SetButtonWidth(30);
  TExtraButtons Extra;
  Extra.SetExtra1("SQR");
  TFont Font;
  struct TCase {
    TPersistent* Target;
    const TPersistent* Source;
    const char* Message;
  };
  // Each message names the source's class, or "nil", and then the target's class. The font case
  // shows that a class used inside the look is still no valid source for the look itself.
  for (const TCase& C : {TCase{&Look, nullptr, "Cannot assign a nil to a TCalculatorLook"},
                         TCase{&Look, &Extra, "Cannot assign a TExtraButtons to a TCalculatorLook"},
                         TCase{&Look, &Font, "Cannot assign a TFont to a TCalculatorLook"},
                         TCase{&Extra, nullptr, "Cannot assign a nil to a TExtraButtons"},
                         TCase{&Extra, &Look, "Cannot assign a TCalculatorLook to a TExtraButtons"}}) {
    try {
      C.Target->Assign(C.Source);
      // Reached only if Assign did not raise. ADD_FAILURE records that and lets the loop go on to
      // the other pairs, where FAIL would leave the test.
      ADD_FAILURE() << C.Message;
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
  }
  EXPECT_EQ(Look.ButtonWidth(), 30);
  EXPECT_EQ(Extra.Extra1(), "SQR");
  // The font writer has the font's copy: nil fails and keeps the font.
  Look.Font()->SetName("Tahoma");
  EXPECT_THROW(Look.SetFont(nullptr), EConvertError);
  EXPECT_EQ(Look.Font()->Name(), "Tahoma");
}

TEST(CalculatorLook, StreamFillsTheOwnedObjects)
{
  TTestRoot Root(nullptr);
  // Dotted names lead through the owned objects: CalculatorLook.Font.Name goes from the item to
  // its look, then to that look's font. The item itself is created by the reader from its class
  // name.
  ReadComponentFromStream(&Root, ObjectTextToBinary("object Form1: TTestRoot\n  object Item1: TTestItem\n"
                                                    "    CalculatorLook.ButtonWidth = 48\n"
                                                    "    CalculatorLook.ButtonHeight = 32\n"
                                                    "    CalculatorLook.ButtonColor = clNavy\n"
                                                    "    CalculatorLook.Color = 16376505\n"
                                                    "    CalculatorLook.Flat = True\n"
                                                    "    CalculatorLook.Font.Charset = ANSI_CHARSET\n"
                                                    "    CalculatorLook.Font.Color = clWhite\n"
                                                    "    CalculatorLook.Font.Name = 'Tahoma'\n"
                                                    "    ExtraButtons.Extra1 = 'SQR'\n"
                                                    "    ExtraButtons.Extra4 = 'US'\n"
                                                    "  end\nend\n"));
  ASSERT_NE(Root.Item1, nullptr);
  TCalculatorLook* L = Root.Item1->CalculatorLook();
  EXPECT_EQ(L->ButtonWidth(), 48);
  EXPECT_EQ(L->ButtonHeight(), 32);
  EXPECT_EQ(L->ButtonColor(), clNavy);
  EXPECT_EQ(L->Color(), 16376505);
  EXPECT_TRUE(L->Flat());
  EXPECT_EQ(L->Font()->Charset(), ANSI_CHARSET);
  EXPECT_EQ(L->Font()->Color(), clWhite);
  EXPECT_EQ(L->Font()->Name(), "Tahoma");
  EXPECT_EQ(Root.Item1->ExtraButtons()->Extra1(), "SQR");
  EXPECT_EQ(Root.Item1->ExtraButtons()->Extra4(), "US");
}

} // namespace
