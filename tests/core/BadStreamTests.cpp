// SPDX-License-Identifier: MIT
// Bad form streams: each gives an EReadError saying what and where, and the
// read leaves nothing half-built behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TestClasses.h"
#include <quidlet/classlib/FormReader.h>
#include <quidlet/classlib/FormText.h>
#include <quidlet/classlib/FormWriter.h>
#include <quidlet/classlib/TypInfo.h>

namespace {

// Body lands inside the still open Item2, whose end is supplied here. A Body that starts with
// "end" closes Item2 early and opens a sibling, which then takes that last end for itself; this is
// how the Ghost, Sub1 and second Item1 cases are built.
std::vector<uint8_t> Form(const String& Body)
{
  return ObjectTextToBinary("object Form1: TTestRoot\n  object Item1: TTestItem\n    Count = 1\n  end\n"
                            "  object Item2: TTestItem\n" + Body + "\n  end\nend\n");
}

// Gives the offset just past the first occurrence of Marker, where the bytes that follow it can be
// overwritten. Since Item1 comes first in the stream, a marker meant for Item2 must hold something
// that Item1 lacks.
size_t Find(const std::vector<uint8_t>& Bytes, const String& Marker)
{
  auto It = std::search(Bytes.begin(), Bytes.end(), Marker.begin(), Marker.end());
  EXPECT_NE(It, Bytes.end()) << Marker;
  return static_cast<size_t>(It - Bytes.begin()) + Marker.size();
}

// Overwrites bytes in place and keeps the length, so everything after the patch stays where it
// was. With must fit into what follows the marker. Bytes is a copy, so the caller's stream is not
// touched.
std::vector<uint8_t> Patched(std::vector<uint8_t> Bytes, const String& After, std::vector<uint8_t> With)
{
  size_t At = Find(Bytes, After);
  std::copy(With.begin(), With.end(), Bytes.begin() + static_cast<std::ptrdiff_t>(At));
  return Bytes;
}

String BitmapHex(std::vector<uint8_t> File)
{
  uint32_t N = static_cast<uint32_t>(File.size());
  // The Data property holds the file behind a four-byte length, low byte first: a file of 90 bytes
  // starts with 5A000000 in hex.
  File.insert(File.begin(), {uint8_t(N), uint8_t(N >> 8), uint8_t(N >> 16), uint8_t(N >> 24)});
  String Hex;
  char Buf[3];
  for (uint8_t B : File) {
    std::snprintf(Buf, sizeof Buf, "%02X", B);
    Hex += Buf;
  }
  return Hex;
}

// Objects nested Levels deep (the text form refuses such nesting itself).
std::vector<uint8_t> Deep(int Levels)
{
  // The count of 20 is 4 for the signature, 1 + 9 for the class name and 1 + 5 for the object
  // name, each with its length byte. "Form1" is a literal of its own because the F would otherwise
  // be read as part of the hex escape. The added zero ends the root's empty property list.
  String T = String("TPF0\x09TTestRoot\x05" "Form1", 20) + '\0';
  for (int I = 0; I < Levels; ++I) {
    String Name = "I" + std::to_string(I);
    T += "\x09TTestItem";
    // Names are stored behind a single length byte, so "I0" is written as 2, 'I', '0'. The zero
    // after the name ends this object's property list, and the next object then begins as its
    // child.
    T += char(Name.size());
    T += Name;
    T += '\0';
  }
  // One zero closes the child list of each nested object and one more that of the root, so
  // Deep(80) is well formed and ends in 81 of them. Depth alone is what gets it refused.
  T += String(static_cast<size_t>(Levels) + 1, '\0');
  return TextToBytes(T);
}

// Make builds the stream when the case runs. What and Where are fragments looked for in the error
// message, so they need not be the whole text.
struct TBadStream {
  const char* Name;
  std::function<std::vector<uint8_t>()> Make;
  const char* What;
  const char* Where;
};

const std::vector<TBadStream>& Cases()
{
  // The patched cases damage streams that were valid. "TTestItem\x04" includes the length of
  // "Zed3", which tells it from the five-letter Item1 and Item2; likewise "Item2\x05" skips the
  // Count of Item1. The five-byte patches replace a value type and a length stored low byte first:
  // F0 FF FF FF is 4294967280 and 00 01 00 00 is 256. In "truncated name" 0xFF replaces the length
  // of "Count", so the name runs past the end.
  static const std::vector<TBadStream> List = {
      {"empty", [] { return std::vector<uint8_t>(); }, "Unexpected end of stream reading the signature", "offset 0"},
      {"signature", [] { return TextToBytes("TPF1"); }, "the signature is not \"TPF0\"", "offset 0"},
      {"unknown class", [] { return Form("  end\n  object Ghost: TNoSuchClass"); }, "Class TNoSuchClass not found",
       "reading object Ghost"},
      {"unknown property", [] { return Form("    Cont = 1"); }, "Property Cont does not exist in TTestItem",
       "reading Item2.Cont"},
      {"wrong kind", [] { return Form("    Count = 'abc'"); }, "Count needs an integer, the stream holds string",
       "reading Item2.Count"},
      {"boolean kind", [] { return Form("    Active = 1"); }, "Active needs True or False", "reading Item2.Active"},
      {"missing nested object", [] { return Form("    Buddy.Count = 1"); },
       "Property Buddy of TTestItem holds no object", "reading Item2.Buddy.Count"},
      {"nested through a scalar", [] { return Form("    Count.Height = 1"); },
       "Property Count of TTestItem is not an object", "reading Item2.Count.Height"},
      {"read-only object", [] { return Form("    NoFont = nil"); }, "Property NoFont of TTestItem is read-only",
       "reading Item2.NoFont"},
      {"enum name", [] { return Form("    Mode = tmNever"); }, "'tmNever' is not a value of TTestMode",
       "reading Item2.Mode"},
      {"set element", [] { return Form("    Options = [fsBold, fsHuge]"); }, "'fsHuge' is not a value of TFontStyle",
       "reading Item2.Options"},
      {"colour name", [] { return Form("    Color = clPlaid"); }, "'clPlaid' is not a valid value of Color",
       "reading Item2.Color"},
      {"integer range", [] { return Form("    Count = 5000000000"); }, "Integer 5000000000 is out of range for Count",
       "reading Item2.Count"},
      {"unknown method", [] { return Form("    OnClick = Nope"); }, "Method Nope not found in TTestRoot",
       "reading Item2.OnClick"},
      {"wrong signature", [] { return Form("    OnClick = WrongSignature"); },
       "Method TTestRoot.WrongSignature does not match event OnClick of type TNotifyEvent", "reading Item2.OnClick"},
      {"unknown reference", [] { return Form("    Buddy = Ghost"); }, "Component Ghost not found",
       "reading Item2.Buddy"},
      {"field of another class", [] { return Form("  end\n  object Sub1: TTestRoot"); },
       "Field TTestRoot.Sub1 is a TTestSubItem, the stream holds a TTestRoot", "reading object Sub1"},
      {"wrong root class", [] { return ObjectTextToBinary("object Form1: TTestItem\nend\n"); },
       "The stream holds a TTestItem, which the root object (a TTestRoot) is not", "offset 4"},
      {"duplicate name", [] { return Form("  end\n  object Item1: TTestItem"); },
       "A component named Item1 already exists", "reading object Item1"},
      {"bad component name", [] { return Patched(Form("  end\n  object Zed3: TTestItem"), "TTestItem\x04", {'-'}); },
       "Component name \"-ed3\" is not a valid identifier", "reading object -ed3"},
      {"bitmap lies about its size",
       [] {
         std::vector<uint8_t> File = MakeBitmapFile(3, 3);
         // Only the low byte of the size changes, from 90 to 200; the higher bytes are zero for so
         // small a file.
         File[2] = 200; // the file size in the header
         return Form("    ButtonGlyph.Data = {" + BitmapHex(File) + "}");
       },
       "Bitmap image is not valid: the header gives a file size of 200 bytes, the data has 90",
       "reading Item2.ButtonGlyph.Data"},
      {"bitmap data length", [] { return Form("    CalculatorLook.ButtonBkg.Data = {0200000000}"); },
       "Bitmap image is not valid: the data gives a length of 2 bytes, but holds 1",
       "reading Item2.CalculatorLook.ButtonBkg.Data"},
      {"absurd binary length",
       [] { return Patched(Form("    ButtonGlyph.Data = {AB}"), "ButtonGlyph.Data", {10, 0xF0, 0xFF, 0xFF, 0xFF}); },
       "Length 4294967280 of binary data exceeds the", "reading Item2.ButtonGlyph.Data"},
      {"absurd string length",
       [] { return Patched(Form("    Caption = '" + String(300, 'c') + "'"), "Caption", {12, 0xFF, 0xFF, 0xFF, 0x7F}); },
       "Length 2147483647 of a string exceeds the", "reading Item2.Caption"},
      {"wide string length",
       [] { return Patched(Form("    Caption = '" + String(300, 'c') + "'"), "Caption", {18, 0x00, 0x01, 0x00, 0x00}); },
       "Length 256 of a wide string exceeds the", "reading Item2.Caption"},
      {"value type", [] { return Patched(Form("    Count = 1"), "Item2\x05" "Count", {0x55}); }, "Invalid value type 85",
       "reading Item2.Count"},
      {"truncated name", [] { return Patched(Form("    Count = 1"), "Item2", {0xFF}); }, "Unexpected end of stream",
       "reading Item2"},
      {"too deep", [] { return Deep(80); }, "Objects nested too deeply", "offset"},
  };
  return List;
}

struct TBadStreamTest : ::testing::Test {
  TTestRoot Root{nullptr};

  // The read fails with an EReadError; the root keeps nothing of it.
  String ExpectRefused(const std::vector<uint8_t>& Bytes, const String& Label)
  {
    // The counter is shared by all items, so it starts from zero for each read; callers may check
    // it after this returns.
    TTestItem::Destroyed = 0;
    String Message;
    try {
      ReadComponentFromStream(&Root, Bytes);
      // This records a failure without leaving the method, so the checks on the root still run and
      // the returned message is empty.
      ADD_FAILURE() << Label << ": accepted";
    } catch (const EReadError& E) {
      // The handler would also catch a class derived from EReadError, so the exact class name is
      // compared as well.
      EXPECT_STREQ(E.ClassName(), "EReadError") << Label;
      Message = E.Message();
    }
    // The same Root serves many reads in one test, so a component left over here would spoil the
    // next one, for instance as a duplicate name. The fields must be null again because the items
    // they pointed to are gone.
    EXPECT_EQ(Root.ComponentCount(), 0) << Label;
    EXPECT_EQ(Root.Item1, nullptr) << Label;
    EXPECT_EQ(Root.Item2, nullptr) << Label;
    EXPECT_EQ(Root.Sub1, nullptr) << Label;
    EXPECT_TRUE(Root.ComponentState().Empty()) << Label;
    return Message;
  }
};

TEST_F(TBadStreamTest, EachCaseNamesWhatAndWhere)
{
  for (const auto& C : Cases()) {
    String Message = ExpectRefused(C.Make(), C.Name);
    EXPECT_NE(Message.find(C.What), String::npos) << C.Name << ": " << Message;
    EXPECT_NE(Message.find(C.Where), String::npos) << C.Name << ": " << Message;
    EXPECT_NE(Message.find("at byte offset "), String::npos) << C.Name << ": " << Message;
  }
  // The root is still usable afterwards.
  ReadComponentFromStream(&Root, Form("    Count = 2"));
  // Stops the test here on failure, since the next line goes through the pointer.
  ASSERT_NE(Root.Item2, nullptr);
  EXPECT_EQ(Root.Item2->Count(), 2);
}

TEST_F(TBadStreamTest, ComponentsCreatedBeforeTheFailureAreFreed)
{
  ExpectRefused(Form("    object Inner: TTestItem\n      object Deeper: TTestItem\n      end\n    end\n"
                     "  end\n  object Item3: TTestItem\n    Count = 'late'"),
                "late failure");
  // Item1, Item2, Inner, Deeper and Item3 make five: Item3 exists already when its Count is
  // refused.
  EXPECT_EQ(TTestItem::Destroyed, 5);
  ExpectRefused(Form("    object Inner: TTestItem\n      object Deeper: TTestItem\n        Mode = tmNever\n"
                     "      end\n    end"),
                "nested failure");
  // Item1, Item2, Inner and Deeper make four. The failure comes while three of them are still
  // open, nested in each other, and each must be freed just once.
  EXPECT_EQ(TTestItem::Destroyed, 4);
}

TEST_F(TBadStreamTest, EveryTruncationIsRefused)
{
  TTestRoot Source(nullptr);
  auto* A = new TTestItem(&Source);
  A->SetName("Item1");
  A->SetParentComponent(&Source);
  A->SetCaption("caption");
  A->ButtonGlyph()->LoadFromBytes(MakeBitmapFile(2, 2));
  auto* B = new TTestItem(&Source);
  B->SetName("Item2");
  // Item2 is owned by the root but has Item1 as its parent, so the stream nests it one level down.
  // The last check of the test shows that such an item still reaches its field in the root.
  B->SetParentComponent(A);
  B->SetOptions({fsBold});
  SetMethodProp(B, *GetPropInfo(B, "OnClick"), &Source, "ItemClick");
  std::vector<uint8_t> Full = WriteComponentToStream(&Source);
  // N is the number of bytes kept, from none to one short of the whole, so cuts fall inside names,
  // the caption, the bitmap, the set and the event. The full stream is read last, into the same
  // root, to show that only the cuts were at fault.
  for (size_t N = 0; N < Full.size(); ++N) {
    String Message = ExpectRefused(std::vector<uint8_t>(Full.begin(), Full.begin() + static_cast<std::ptrdiff_t>(N)),
                                   "truncated to " + std::to_string(N));
    EXPECT_NE(Message.find("at byte offset"), String::npos) << Message;
  }
  ReadComponentFromStream(&Root, Full);
  EXPECT_NE(Root.Item2, nullptr);
}

} // namespace
