// SPDX-License-Identifier: MIT
// Writing and reading component trees through form streams.

#include <gtest/gtest.h>

#include "TestClasses.h"
#include <quidlet/classlib/FormReader.h>
#include <quidlet/classlib/FormText.h>
#include <quidlet/classlib/FormWriter.h>
#include <quidlet/classlib/TypInfo.h>

namespace {

// Every published value of A and B, nested objects included, compared by the registry.
void ExpectSamePublished(const TObject* A, const TObject* B, const String& Path = "")
{
  // ASSERT leaves only this call, not the test or an outer level of the recursion. Path builds the
  // name shown on failure, such as Item1.CalculatorLook.ButtonWidth.
  ASSERT_EQ(A->ClassInfo(), B->ClassInfo()) << Path;
  for (const TPropInfo& P : A->ClassInfo()->Props) {
    // Only A decides what is compared, so pass the original first. Item2's colour is clRed in the
    // original and clWindow in the copy, but ParentColor makes it unstored and the difference is
    // skipped.
    if (!IsStoredProp(A, P)) continue;
    String Where = Path + P.Name;
    switch (P.Kind) {
    case tkInteger:
    case tkBoolean:
    case tkEnumeration:
    case tkSet: EXPECT_EQ(P.GetOrd(A), P.GetOrd(B)) << Where; break;
    case tkString: EXPECT_EQ(P.GetStr(A), P.GetStr(B)) << Where; break;
    // Compared by method name, because the two events are bound to different roots.
    case tkMethod: EXPECT_EQ(GetMethodPropName(A, P), GetMethodPropName(B, P)) << Where; break;
    case tkBinary: EXPECT_EQ(P.GetBin(A), P.GetBin(B)) << Where; break;
    case tkFloat: EXPECT_EQ(P.GetFloat(A), P.GetFloat(B)) << Where; break;
    case tkClass: {
      TObject* VA = P.GetObj(A);
      TObject* VB = P.GetObj(B);
      // Either both references are nil or neither is; after this, checking VA alone is enough.
      ASSERT_EQ(VA == nullptr, VB == nullptr) << Where;
      if (!VA) break;
      // A component reference such as Buddy points to a different object in each tree, so only the
      // names can agree. Going into it would compare a whole other component, and could run in
      // circles between two that refer to each other. Other objects, such as fonts, are compared
      // value by value.
      if (auto* CA = dynamic_cast<TComponent*>(VA))
        EXPECT_EQ(CA->Name(), dynamic_cast<TComponent*>(VB)->Name()) << Where;
      else
        ExpectSamePublished(VA, VB, Where + ".");
      break;
    }
    }
  }
}

// A root with two items (one nested in the other, which holds a sub-item),
// every kind of value away from its default.
struct TStreamFixture : ::testing::Test {
  // Owns the three items below, which are plain pointers into its tree. They are freed with it, so
  // the fixture needs no TearDown.
  TTestRoot Root{nullptr};
  TTestItem* A = nullptr;
  TTestItem* B = nullptr;
  TTestSubItem* S = nullptr;

  void SetUp() override
  {
    Root.SetName("Root1");
    // Holds an apostrophe, double quotes, a tab and a two-byte UTF-8 letter, which the text form
    // has to quote or escape in different ways.
    Root.SetCaption("It's a \"test\"\tform, caf\xC3\xA9");
    A = new TTestItem(&Root);
    A->SetName("Item1");
    A->SetParentComponent(&Root);
    // Too low for 16 bits, while Item2's 127 is the highest signed 8-bit value, so the tree holds
    // both a wide and a narrow integer.
    A->SetCount(-70000);
    A->SetActive(true);
    A->SetMode(tmAuto);
    A->SetOptions({fsBold, fsStrikeOut});
    // A colour without a name, written as the number 8844795; clNavy below covers the named case.
    A->SetColor(0x86F5FB);
    // Longer than 255 characters, the most that a one-byte length can count.
    A->SetCaption(String(300, 'x'));
    A->Font()->SetName("Tahoma");
    A->Font()->SetStyle({fsItalic});
    A->CalculatorLook()->SetButtonWidth(48);
    A->CalculatorLook()->SetButtonColor(clNavy);
    A->CalculatorLook()->SetFlat(true);
    A->CalculatorLook()->Font()->SetHeight(-16);
    A->CalculatorLook()->ButtonBkg()->LoadFromBytes(MakeBitmapFile(6, 5));
    A->ExtraButtons()->SetExtra1("SQR");
    A->ExtraButtons()->SetExtra4(" ");
    A->ButtonGlyph()->LoadFromBytes(MakeBitmapFile(3, 2, 7));
    SetMethodProp(A, *GetPropInfo(A, "OnClick"), &Root, "ItemClick");
    SetMethodProp(A, *GetPropInfo(A, "OnExtraButtonClick"), &Root, "ItemExtraClick");

    B = new TTestItem(&Root);
    B->SetName("Item2");
    // Owned by the root but parented to Item1. The parents form the chain Root1, Item1, Item2,
    // Sub1, while the root owns all three items directly.
    B->SetParentComponent(A);
    B->SetParentColor(true);
    B->SetColor(clRed); // not stored while ParentColor is set
    B->SetCount(127);
    // Refers to the item that encloses this one, so the reader meets the name while Item1 is still
    // being read.
    B->SetBuddy(A);

    S = new TTestSubItem(&Root);
    S->SetName("Sub1");
    S->SetParentComponent(B);
    S->SetExtra(3);
    S->SetCount(5); // the sub-item's default, set by its constructor too
  }
};

TEST_F(TStreamFixture, RoundTripKeepsEveryPublishedValue)
{
  std::vector<uint8_t> Stream = WriteComponentToStream(&Root);

  TTestRoot Copy(nullptr);
  ReadComponentFromStream(&Copy, Stream);
  EXPECT_EQ(Copy.Name(), "Root1");
  ExpectSamePublished(&Root, &Copy);
  ASSERT_NE(Copy.Item1, nullptr);
  ASSERT_NE(Copy.Item2, nullptr);
  ASSERT_NE(Copy.Sub1, nullptr);
  EXPECT_EQ(Copy.ComponentCount(), 3);
  for (TComponent* C : {static_cast<TComponent*>(Copy.Item1), static_cast<TComponent*>(Copy.Item2),
                        static_cast<TComponent*>(Copy.Sub1)}) {
    // Nesting in the stream sets the parent only; the root being read owns every component,
    // however deep it stands.
    EXPECT_EQ(C->Owner(), &Copy);
    ExpectSamePublished(Root.FindComponent(C->Name()), C, C->Name() + ".");
  }
  EXPECT_EQ(Copy.Item2->Parent(), Copy.Item1);
  EXPECT_EQ(Copy.Sub1->Parent(), Copy.Item2);
  EXPECT_EQ(Copy.Item2->Buddy(), Copy.Item1);
  EXPECT_EQ(Copy.Item2->Color(), clWindow); // ParentColor kept it out of the stream
  // Never written, being the sub-item's default; the value comes from the constructor of the new
  // object.
  EXPECT_EQ(Copy.Sub1->Count(), 5);

  // Events call the copy's methods, with the reading root as target.
  Copy.Item1->OnClick(Copy.Item1);
  ASSERT_EQ(Copy.Clicks.size(), 1u);
  EXPECT_TRUE(Root.Clicks.empty());

  // Pictures come back byte for byte, so writing again gives the same stream.
  EXPECT_EQ(WriteComponentToStream(&Copy), Stream);
}

TEST_F(TStreamFixture, BinaryTextBinaryIsIdentical)
{
  std::vector<uint8_t> Stream = WriteComponentToStream(&Root);
  String Text = ObjectBinaryToText(Stream);
  // Compares bytes, so whatever the text form dropped or changed would show here, picture data
  // included.
  EXPECT_EQ(ObjectTextToBinary(Text), Stream);
  EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(Text)), Text);
}

TEST_F(TStreamFixture, WriterSkipsDefaultsAndWritesInDeclarationOrder)
{
  // The first search below has no gap between an object line and its first listed property, so a
  // Tag written at its default value would break it.
  String Text = ObjectBinaryToText(WriteComponentToStream(&Root));
  // The root, its nested objects and their children, as the text form shows them.
  EXPECT_NE(Text.find("object Root1: TTestRoot\n  Caption = 'It''s a \"test\"'#9'form, caf\xC3\xA9'\n"
                      "  object Item1: TTestItem\n    Count = -70000\n    Active = True\n    Mode = tmAuto\n"
                      "    Options = [fsBold, fsStrikeOut]\n    Color = 8844795\n"),
            String::npos)
      << Text;
  EXPECT_NE(Text.find("    CalculatorLook.ButtonColor = clNavy\n"), String::npos) << "named colour";
  EXPECT_NE(Text.find("    OnClick = ItemClick\n    OnExtraButtonClick = ItemExtraClick\n"), String::npos);
  // Six spaces stand for three levels: Sub1 lies in Item2, which lies in Item1.
  EXPECT_NE(Text.find("      object Sub1: TTestSubItem\n"), String::npos) << Text;
  EXPECT_NE(Text.find("        Extra = 3\n      end\n"), String::npos) << Text;
  EXPECT_EQ(Text.find("Count = 5"), String::npos) << "a re-published default is honoured";
  EXPECT_EQ(Text.find("Color = clRed"), String::npos) << "stored-condition ignored";
  EXPECT_NE(Text.find("Buddy = Item1"), String::npos);
}

TEST(StreamReader, ReadsTheRootsOwnPropertiesAndCallsLoaded)
{
  TTestRoot Root(nullptr);
  ReadComponentFromStream(&Root, ObjectTextToBinary("object Form1: TTestRoot\n"
                                                    "  Caption = 'Hello'\n  Tag = 7\n"
                                                    "  object Item1: TTestItem\n"
                                                    "    CalculatorLook.Font.Height = -15\n"
                                                    "    CalculatorLook.Font.Style = [fsBold]\n"
                                                    "    ExtraButtons.Extra3 = 'EU'\n"
                                                    "    Font.Size = 12\n"
                                                    "  end\n"
                                                    "end\n"));
  EXPECT_EQ(Root.Name(), "Form1");
  EXPECT_EQ(Root.Caption(), "Hello");
  EXPECT_EQ(Root.Tag(), 7);
  ASSERT_NE(Root.Item1, nullptr);
  TCalculatorLook* Look = Root.Item1->CalculatorLook();
  EXPECT_EQ(Look->Font()->Height(), -15);
  EXPECT_EQ(Look->Font()->Style(), TFontStyles{fsBold});
  // Not named in the text, so it keeps the constructor's value; reading changes only what the
  // stream mentions.
  EXPECT_EQ(Look->ButtonWidth(), 24);
  EXPECT_EQ(Root.Item1->ExtraButtons()->Extra3(), "EU");
  // Size 12 becomes a height of -(12 * 96 / 72) = -16 at 96 pixels per inch. The -15 above belongs
  // to the look's own font, so the two fonts do not affect each other.
  EXPECT_EQ(Root.Item1->Font()->Height(), -16);
  EXPECT_TRUE(Root.Item1->WasLoaded);
  EXPECT_FALSE(Root.Item1->ReadingWhenLoaded); // csReading is gone before Loaded runs
  EXPECT_TRUE(Root.ComponentState().Empty());
  EXPECT_TRUE(Root.Item1->ComponentState().Empty());
}

TEST(StreamReader, BitmapDataLoadsIntoTheExistingPictureInPlace)
{
  TTestRoot Root(nullptr);
  std::vector<uint8_t> File = MakeBitmapFile(4, 3);
  String Hex;
  // Two hex digits and the terminating zero.
  char Buf[3];
  uint32_t N = static_cast<uint32_t>(File.size());
  // The length prefix, lowest byte first: 258 bytes would give 02010000. The picture's own bytes
  // follow it.
  for (uint8_t B : std::vector<uint8_t>{uint8_t(N), uint8_t(N >> 8), uint8_t(N >> 16), uint8_t(N >> 24)}) {
    std::snprintf(Buf, sizeof Buf, "%02X", B);
    Hex += Buf;
  }
  for (size_t I = 0; I < File.size(); ++I) {
    std::snprintf(Buf, sizeof Buf, "%02X", File[I]);
    Hex += Buf;
    // Breaks the digits after every 20 file bytes, so the parser must also accept hex data spread
    // over several indented lines.
    if (I % 20 == 19) Hex += "\n      ";
  }
  ReadComponentFromStream(&Root, ObjectTextToBinary("object Form1: TTestRoot\n  object Item1: TTestItem\n"
                                                    "    CalculatorLook.ButtonBkg.Data = {\n      " + Hex + "}\n"
                                                    "    ButtonGlyph.Data = {" + Hex + "}\n  end\nend\n"));
  ASSERT_NE(Root.Item1, nullptr);
  EXPECT_EQ(Root.Item1->CalculatorLook()->ButtonBkg()->SaveToBytes(), File);
  EXPECT_EQ(Root.Item1->ButtonGlyph()->Width(), 4);
}

TEST(StreamReader, EmbeddedDescriptionsByClassName)
{
  // Stored under the class name, not under the object name Form1; the lookup below ignores case.
  RegisterFormResource("TTestRoot", ObjectTextToBinary("object Form1: TTestRoot\n  Caption = 'embedded'\nend\n"));
  ASSERT_NE(FindFormResource("TTESTROOT"), nullptr);
  EXPECT_EQ(FindFormResource("TNOFORM"), nullptr);
  TTestRoot Root(nullptr);
  EXPECT_TRUE(ReadFormResource(&Root));
  EXPECT_EQ(Root.Caption(), "embedded");
  TTestItem Other(nullptr);
  // A class without a description gives false, not an exception.
  EXPECT_FALSE(ReadFormResource(&Other));
}

TEST(StreamReader, CreatesTheRootFromTheRegistry)
{
  TTestRoot Owner(nullptr);
  // No root is passed in: the class name in the stream decides what is created, and the second
  // argument becomes its owner, which also frees it.
  TComponent* C = CreateComponentFromStream(
      ObjectTextToBinary("object Loose: TTestItem\n  Count = 3\n  object Inner: TTestItem\n  end\nend\n"), &Owner);
  auto* Item = dynamic_cast<TTestItem*>(C);
  ASSERT_NE(Item, nullptr);
  EXPECT_EQ(Item->Owner(), &Owner);
  EXPECT_EQ(Item->Count(), 3);
  // Inner belongs to the newly created root, not to Owner, and has that same root as its parent.
  ASSERT_EQ(Item->ComponentCount(), 1);
  EXPECT_EQ(dynamic_cast<TTestItem*>(Item->Components(0))->Parent(), Item);
}

} // namespace
