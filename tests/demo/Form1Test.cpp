// SPDX-License-Identifier: MIT
// The demo's main window as the application object creates it from the
// embedded description: every stored value, the field and event binding,
// and the fifth box's custom functions through the control.

#include "Form1Fixture.h"

#include <quidlet/classlib/Buttons.h>
#include <quidlet/classlib/FormReader.h>
#include <quidlet/classlib/FormText.h>
#include <quidlet/classlib/FormWriter.h>
#include <quidlet/rtl/NumberText.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Compares the demo window built from its embedded form description with the expected values, the
// picture files and the description itself. The fixture creates a new Form1 for each test and
// deletes it afterwards, so changes to a box do not carry over. Entries flattens a text
// description into named values. StoredEntries looks them up by name for sizes that change on
// loading, and the last test walks them in order against what the writer produces. The extra
// button tests press the keypad through KeypadButtonClick and read the box's text afterwards.
std::vector<uint8_t> FileBytes(const std::string& Name)
{
  // A file that cannot be opened gives an empty vector, which the size check in
  // PicturesLoadByteForByte then reports.
  std::ifstream In(std::string(QUIDLET_DEMO_PICTURES) + "/" + Name, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// The entries of a text form description in order: "Object.Property" and
// the value's text (a hex block joined into one line).
std::vector<std::pair<String, String>> Entries(const String& Description)
{
  std::istringstream Text(Description);
  std::vector<std::pair<String, String>> Result;
  // The name from the latest object line, used as the prefix for the properties that follow it.
  String Object;
  for (String Line; std::getline(Text, Line);) {
    const size_t First = Line.find_first_not_of(' ');
    if (First == String::npos) continue;
    Line.erase(0, First);
    if (Line.rfind("object ", 0) == 0) {
      // "object Label1: TLabel" gives "Label1": the name starts at 7, after "object ", and ends
      // before the colon.
      Object = Line.substr(7, Line.find(':') - 7);
      continue;
    }
    const size_t Eq = Line.find(" = ");
    // Lines without a value, such as "end", are passed over.
    if (Eq == String::npos) continue;
    const String Name = Object + "." + Line.substr(0, Eq);
    String Value = Line.substr(Eq + 3);
    // A value that opens a brace without closing it goes on over the next lines: "{" followed by "
    // 424D}" becomes "{424D}". An empty "{}" is complete at once, and the end of the text also
    // stops the loop.
    while (!Value.empty() && Value.front() == '{' && Value.back() != '}' && std::getline(Text, Line))
      Value += Line.substr(Line.find_first_not_of(' '));
    Result.emplace_back(Name, Value);
  }
  return Result;
}

// The embedded description's entries by name.
std::map<String, String> StoredEntries()
{
  const std::vector<uint8_t>* Stream = FindFormResource("TFORM1");
  // Without the resource the map is empty, and the at() calls in the label test then throw.
  if (!Stream) return {};
  const auto List = Entries(ObjectBinaryToText(*Stream));
  return {List.begin(), List.end()};
}

TEST_F(Form1Test, WindowTakesItsStoredValues)
{
  // Left and Top are expected to keep their stored numbers although Position is poScreenCenter.
  EXPECT_EQ(Form1->Left(), 204);
  EXPECT_EQ(Form1->Top(), 253);
  EXPECT_EQ(Form1->BorderStyle(), bsDialog);
  EXPECT_EQ(Form1->Caption(), "Quidlet ");
  EXPECT_EQ(Form1->ClientWidth(), 292);
  EXPECT_EQ(Form1->ClientHeight(), 287);
  EXPECT_EQ(Form1->Font()->Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(Form1->Font()->Color(), clWindowText);
  EXPECT_EQ(Form1->Font()->Height(), -11);
  EXPECT_EQ(Form1->Font()->Name(), "MS Sans Serif");
  EXPECT_TRUE(Form1->Font()->Style().Empty());
  EXPECT_EQ(Form1->Position(), poScreenCenter);
  EXPECT_EQ(Form1->PixelsPerInch(), 96);
  EXPECT_EQ(Form1->TextHeight(), 13);
}

TEST_F(Form1Test, ControlsAreCreatedInStreamOrderAndStoredInTheirFields)
{
  const char* const Order[] = {"Label1",   "Label2",   "Label3",   "Label4",   "Label5",
                               "Quidlet1", "Quidlet2", "Quidlet3", "Quidlet4", "Quidlet5"};
  // The counts are asserted because the loop below indexes all ten entries.
  ASSERT_EQ(Form1->ComponentCount(), 10);
  ASSERT_EQ(Form1->ControlCount(), 10);
  for (int I = 0; I < 10; ++I) {
    EXPECT_EQ(Form1->Components(I)->Name(), Order[I]);
    EXPECT_EQ(Form1->Controls(I)->Name(), Order[I]) << "every control is a direct child of the window";
  }
  for (int N = 1; N <= 5; ++N) {
    const String Q = "Quidlet" + std::to_string(N), L = "Label" + std::to_string(N);
    // Comparing pointers shows that the window's field and the named component are the same
    // object. Two nulls would also be equal, which is why the null checks follow.
    EXPECT_EQ(Box(N), Form1->FindComponent(Q)) << Q;
    EXPECT_EQ(Label(N), Form1->FindComponent(L)) << L;
    ASSERT_NE(Box(N), nullptr);
    ASSERT_NE(Label(N), nullptr);
    EXPECT_EQ(Box(N)->ClassName(), "TQuidlet");
    EXPECT_EQ(Label(N)->ClassName(), "TLabel");
    EXPECT_EQ(Box(N)->Parent(), Form1);
    EXPECT_EQ(Label(N)->Parent(), Form1);
  }
}

TEST_F(Form1Test, LabelsTakeTheirPlacesAndCaptions)
{
  struct Row {
    int Left, Top, Width, Height;
    const char* Caption;
  };
  const Row Rows[] = {{16, 24, 116, 13, "Standard style calculator"},
                      {16, 80, 90, 13, "Flat style calculator"},
                      {16, 136, 105, 13, "Bitmap style calculator"},
                      {16, 192, 105, 13, "Bitmap style calculator"},
                      {16, 240, 81, 13, "Custom functions"}};
  const auto Stored = StoredEntries();
  for (int N = 1; N <= 5; ++N) {
    const Row& R = Rows[N - 1];
    SCOPED_TRACE("Label" + std::to_string(N));
    EXPECT_EQ(Label(N)->Left(), R.Left);
    EXPECT_EQ(Label(N)->Top(), R.Top);
    EXPECT_EQ(Label(N)->Caption(), R.Caption);
    EXPECT_TRUE(Label(N)->AutoSize());
    // Each label names the box below it (a forward reference in the stream).
    EXPECT_EQ(Label(N)->FocusControl(), Box(N));
    // The box has no caption of its own here; its accessible text is expected to equal that of the
    // label pointing to it.
    EXPECT_EQ(Box(N)->AccessibleText(), R.Caption);
    // A label sizes itself to its caption in the font this machine has once
    // loaded, so the stored design size is checked in the description.
    const String P = "Label" + std::to_string(N) + ".";
    EXPECT_EQ(Stored.at(P + "Width"), std::to_string(R.Width));
    EXPECT_EQ(Stored.at(P + "Height"), std::to_string(R.Height));
  }
}

TEST_F(Form1Test, BoxesTakeTheirPlacesAndTabOrder)
{
  const int Tops[] = {24, 80, 136, 192, 240};
  for (int N = 1; N <= 5; ++N) {
    SCOPED_TRACE("Quidlet" + std::to_string(N));
    EXPECT_EQ(Box(N)->Left(), 152);
    EXPECT_EQ(Box(N)->Top(), Tops[N - 1]);
    EXPECT_EQ(Box(N)->Width(), 121);
    EXPECT_EQ(Box(N)->Height(), 21);
    // The order counts only the boxes: Quidlet1 has 0 although five labels were created before it.
    EXPECT_EQ(Box(N)->TabOrder(), N - 1);
    EXPECT_EQ(Box(N)->Text(), "0");
  }
}

TEST_F(Form1Test, BoxesTakeTheirLooksAndKeypadFonts)
{
  // One row per box with the expected look and keypad font, in box order.
  struct Row {
    int ButtonWidth, ButtonHeight;
    TColor ButtonColor, Color;
    bool Flat;
    TFontCharset Charset;
    TColor FontColor;
    int FontHeight;
    const char* FontName;
    bool Bold;
  };
  const Row Rows[] = {
      {24, 24, clSilver, clWhite, false, DEFAULT_CHARSET, clWindowText, -11, "MS Sans Serif", false},
      {24, 24, 8844795, 15574904, true, ANSI_CHARSET, clWindowText, -13, "Tahoma", true},
      {48, 43, clSilver, clWhite, true, ANSI_CHARSET, clWindowText, -15, "Tahoma", true},
      {32, 32, clSilver, 16376505, true, ANSI_CHARSET, clWhite, -16, "Tahoma", true},
      {48, 32, clNavy, 16376505, true, ANSI_CHARSET, clWhite, -16, "Tahoma", true}};
  for (int N = 1; N <= 5; ++N) {
    const Row& R = Rows[N - 1];
    SCOPED_TRACE("Quidlet" + std::to_string(N));
    const TCalculatorLook* Look = Box(N)->CalculatorLook();
    EXPECT_EQ(Look->ButtonWidth(), R.ButtonWidth);
    EXPECT_EQ(Look->ButtonHeight(), R.ButtonHeight);
    EXPECT_EQ(Look->ButtonColor(), R.ButtonColor);
    EXPECT_EQ(Look->Color(), R.Color);
    EXPECT_EQ(Look->Flat(), R.Flat);
    EXPECT_EQ(Look->Font()->Charset(), R.Charset);
    EXPECT_EQ(Look->Font()->Color(), R.FontColor);
    EXPECT_EQ(Look->Font()->Height(), R.FontHeight);
    EXPECT_EQ(Look->Font()->Name(), R.FontName);
    // Compares the whole set, so any style besides bold would fail too.
    EXPECT_EQ(Look->Font()->Style(), R.Bold ? TFontStyles{fsBold} : TFontStyles{});
  }
  // Ties the names in the table to the numbers: clNavy is 0x800000, which puts blue in the highest
  // of the three colour bytes.
  EXPECT_EQ(clSilver, 12632256);
  EXPECT_EQ(clWhite, 16777215);
  EXPECT_EQ(clNavy, 8388608);
}

TEST_F(Form1Test, PicturesLoadByteForByte)
{
  const std::vector<uint8_t> Arrow = FileBytes("DropArrow.bmp"), Cap = FileBytes("KeyCap.bmp"),
                             Round = FileBytes("RoundKey.bmp");
  // Size, depth and byte count of each picture file (bits per pixel at offset 28).
  struct Pic {
    const std::vector<uint8_t>& Bytes;
    int Width, Height, Bits;
    size_t Size;
  };
  // The sizes follow from the format: 48 pixels of 3 bytes make 144 bytes a row, times 43 rows
  // plus 54 header bytes is 6246. The 4-bit picture adds 64 bytes for its 16 palette entries: 54 +
  // 64 + 16 * 16 = 374.
  for (const Pic& P : {Pic{Arrow, 32, 16, 4, 374}, Pic{Cap, 48, 43, 24, 6246}, Pic{Round, 32, 31, 24, 3030}}) {
    // Stops the test on a wrong size before the bytes at fixed positions are read.
    ASSERT_EQ(P.Bytes.size(), P.Size);
    EXPECT_EQ(P.Bytes[0], 'B');
    EXPECT_EQ(P.Bytes[1], 'M');
    EXPECT_EQ(P.Bytes[28], P.Bits);
  }

  const std::vector<uint8_t> None;
  // Entry N - 1 belongs to box N, and None stands for no picture. Box 3 has only a background, box
  // 4 both pictures, and box 1 neither.
  const std::vector<uint8_t>* Glyphs[] = {&None, &Arrow, &None, &Arrow, &Arrow};
  const std::vector<uint8_t>* Backgrounds[] = {&None, &None, &Cap, &Round, &None};
  for (int N = 1; N <= 5; ++N) {
    SCOPED_TRACE("Quidlet" + std::to_string(N));
    const TBitmap* Glyph = Box(N)->ButtonGlyph();
    const TBitmap* Bkg = Box(N)->CalculatorLook()->ButtonBkg();
    EXPECT_EQ(Glyph->Empty(), Glyphs[N - 1]->empty());
    if (!Glyph->Empty()) {
      // Saving must give back the file's exact bytes, so a picture that merely looks the same is
      // not enough.
      EXPECT_EQ(Glyph->SaveToBytes(), *Glyphs[N - 1]);
      EXPECT_EQ(Glyph->Width(), 32);
      EXPECT_EQ(Glyph->Height(), 16);
      // Compares pointers: the button has to use the box's picture object, not a copy of it.
      EXPECT_EQ(Box(N)->DropButton()->Glyph(), Glyph) << "the drop button's own picture";
    }
    EXPECT_EQ(Bkg->Empty(), Backgrounds[N - 1]->empty());
    if (!Bkg->Empty()) {
      EXPECT_EQ(Bkg->SaveToBytes(), *Backgrounds[N - 1]);
    }
  }
  EXPECT_EQ(Form1->Quidlet3->CalculatorLook()->ButtonBkg()->Width(), 48);
  EXPECT_EQ(Form1->Quidlet3->CalculatorLook()->ButtonBkg()->Height(), 43);
  EXPECT_EQ(Form1->Quidlet4->CalculatorLook()->ButtonBkg()->Width(), 32);
  EXPECT_EQ(Form1->Quidlet4->CalculatorLook()->ButtonBkg()->Height(), 31);
}

TEST_F(Form1Test, OnlyTheFifthBoxHasExtraButtonsAndTheEvent)
{
  const TExtraButtons* Extra = Form1->Quidlet5->ExtraButtons();
  EXPECT_EQ(Extra->Extra1(), "SQR");
  EXPECT_EQ(Extra->Extra2(), "SQRT");
  EXPECT_EQ(Extra->Extra3(), "EU");
  EXPECT_EQ(Extra->Extra4(), "US");
  for (int N = 1; N <= 4; ++N) {
    SCOPED_TRACE("Quidlet" + std::to_string(N));
    const TExtraButtons* E = Box(N)->ExtraButtons();
    // The joined text is empty only if all four captions are.
    EXPECT_EQ(E->Extra1() + E->Extra2() + E->Extra3() + E->Extra4(), "");
    EXPECT_FALSE(Box(N)->OnExtraButtonClick);
  }
  // Asserted because the event is called directly below.
  ASSERT_TRUE(Form1->Quidlet5->OnExtraButtonClick);
  EXPECT_EQ(Form1->Quidlet5->MethodName("OnExtraButtonClick"), "Quidlet5ExtraButtonClick");
  Extended Value = 3;
  // Function 1 squares, and the result comes back through the reference: 3 becomes 9.
  Form1->Quidlet5->OnExtraButtonClick(Form1->Quidlet5, 1, Value);
  EXPECT_EQ(Value, 9);
}

// The fifth box's extra buttons through the control's own step: it reads the
// display, raises the event and writes the value back only when it changed.
struct ExtraCase {
  int Idx;
  const char* Before;
  const char* After;
};

// Readable test names in ctest's listing.
void PrintTo(const ExtraCase& C, std::ostream* Out)
{
  *Out << "extra " << C.Idx << " on " << C.Before;
}

// Joins the window fixture with the case table, so each case starts with a new window.
class ExtraButtonTest : public Form1Test, public testing::WithParamInterface<ExtraCase> {};

TEST_P(ExtraButtonTest, ShowsTheResult)
{
  const ExtraCase& C = GetParam();
  TSpeedButton Button(nullptr);
  // The tag tells the box which key was pressed; the extra buttons follow 18, so function 1 has
  // tag 19 and function 4 tag 22.
  Button.SetTag(18 + C.Idx);
  // The box's text is the input, so each case also covers reading the number from the display.
  Form1->Quidlet5->SetText(C.Before);
  Form1->Quidlet5->KeypadButtonClick(&Button);
  EXPECT_EQ(Form1->Quidlet5->Text(), C.After);
}

INSTANTIATE_TEST_SUITE_P(
    Quidlet5, ExtraButtonTest,
    testing::Values(ExtraCase{1, "3", "9"}, ExtraCase{1, "-3", "9"}, ExtraCase{2, "9", "3"},
                    // Square and root of 0 and 1 change nothing, so the text stays as typed.
                    ExtraCase{1, "1.0", "1.0"}, ExtraCase{2, "1.0", "1.0"}, ExtraCase{1, "0.00", "0.00"},
                    ExtraCase{2, "0.00", "0.00"}, ExtraCase{3, "100", "116.509956643423"},
                    ExtraCase{4, "100", "85.8295744680851"}, ExtraCase{3, "40.3399", "47"},
                    ExtraCase{4, "47", "40.3399"}));

TEST_F(Form1Test, FailedFunctionLeavesTheBoxAsItWas)
{
  TSpeedButton Button(nullptr);
  Button.SetTag(20);  // SQRT
  Form1->Quidlet5->SetText("-4");
  try {
    Form1->Quidlet5->KeypadButtonClick(&Button);
    FAIL() << "no error";
  } catch (const EInvalidOp& E) {
    EXPECT_EQ(E.Message(), "Invalid floating point operation");
  }
  // The error must leave the handler before anything is written back, so the typed text is still
  // there.
  EXPECT_EQ(Form1->Quidlet5->Text(), "-4");

  Button.SetTag(19);  // SQR
  // The input itself fits the 80-bit range, but its square, 1e8000, does not.
  Form1->Quidlet5->SetText("1E4000");
  try {
    Form1->Quidlet5->KeypadButtonClick(&Button);
    FAIL() << "no error";
  } catch (const EOverflow& E) {
    EXPECT_EQ(E.Message(), "Floating point overflow");
  }
  EXPECT_EQ(Form1->Quidlet5->Text(), "1E4000");
}

TEST_F(Form1Test, DescriptionIsWhatTheWriterWritesForTheLoadedWindow)
{
  // Same entries, same values, same order as the stream writer gives them;
  // only the labels' sizes differ, as they follow the caption in this
  // machine's font once loaded.
  const std::vector<uint8_t>* Stream = FindFormResource("TFORM1");
  ASSERT_NE(Stream, nullptr);
  const auto Stored = Entries(ObjectBinaryToText(*Stream));
  const auto Written = Entries(ObjectBinaryToText(WriteComponentToStream(Form1)));
  // With no stored entries the loop below would check nothing and the test would pass.
  ASSERT_FALSE(Stored.empty());
  // Position in Written, which only moves forward. Extra entries from the writer are skipped, but
  // a stored name that comes too early or not at all runs to the end and fails the assertion.
  size_t At = 0;
  for (const auto& [Name, Value] : Stored) {
    while (At < Written.size() && Written[At].first != Name) ++At;
    ASSERT_LT(At, Written.size()) << Name << " missing from what the writer writes, or out of order";
    // Even these entries must be present and in order; only their values are not compared.
    const bool LabelSize =
        Name.rfind("Label", 0) == 0 && (Name.ends_with(".Width") || Name.ends_with(".Height"));
    if (!LabelSize) {
      EXPECT_EQ(Written[At].second, Value) << Name;
    }
    // Steps past the match, so a repeated name needs an entry of its own.
    ++At;
  }
}

}  // namespace
