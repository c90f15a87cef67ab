// SPDX-License-Identifier: MIT
// The text form: conversion both ways, its syntax errors, and formconv.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestClasses.h"
#include <quidlet/classlib/FormText.h>

namespace {

// Checks the conversion between the text and binary forms from several sides: whole round trips,
// the exact bytes of single values, the limits of currency values, and the messages for bad text
// or bad bytes. The byte tests wrap one value in a tiny object whose header has a fixed length, so
// the value is found at a known offset. When QUIDLET_FORMCONV is defined, the TFormconv tests also
// run that program through the shell on files in a temporary directory, and check its exit code
// and error output.
TEST(TextForm, EveryValueKindSurvivesBothWays)
{
  // Must already have the exact layout ObjectBinaryToText produces, as the result is compared
  // character by character. The integers sit on both sides of the one-, two- and four-byte limits,
  // and the last needs eight bytes. The 256 letters are one more than a one-byte length can count.
  const String Text = "inherited Frame1: TFrame [3]\n"
                      "  Ints = (\n    0\n    -128\n    127\n    -129\n    32767\n    -2147483648\n    2147483647\n"
                      "    4294967296)\n"
                      "  Floats = (\n    1.5\n    -2.25s\n    12.3400c\n    45000.5d\n    0.5r\n    1e+100r)\n"
                      "  Strings = (\n    ''\n    'a''b'#13#10'c'\n    'caf\xC3\xA9'\n    '" + String(256, 'L') + "')\n"
                      "  Flags = [a, b]\n  None = []\n  Ident = clNavy\n  Yes = True\n  No = False\n  Nothing = nil\n"
                      "  Data = {\n    00FF10AB}\n  Empty = {}\n"
                      "  Items = <\n    item\n      Value = 1\n    end\n    item [2]\n      Value = 2\n    end>\n"
                      "  NoItems = <>\n"
                      "  inline Child: TPanel\n  end\n"
                      "  object TUnnamed\n  end\n"
                      "end\n";
  std::vector<uint8_t> Binary = ObjectTextToBinary(Text);
  EXPECT_EQ(ObjectBinaryToText(Binary), Text);
  EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(Binary)), Binary);
}

TEST(TextForm, SmallestIntegerAndStringKinds)
{
  auto Value = [](const String& V) {
    std::vector<uint8_t> B = ObjectTextToBinary("object A: T\n  P = " + V + "\nend\n");
    // What is left starts with the byte for the value's kind, followed by its data.
    return std::vector<uint8_t>(B.begin() + 10, B.end() - 2); // after "TPF0" 1T 1A 1P, before the two ends
  };
  // -11 fits one signed byte: 256 - 11 = 245 = 0xF5.
  EXPECT_EQ(Value("-11"), (std::vector<uint8_t>{2, 0xF5}));
  // 204 is above 127, the most a signed byte holds, so it takes two bytes, low byte first.
  EXPECT_EQ(Value("204"), (std::vector<uint8_t>{3, 0xCC, 0}));
  EXPECT_EQ(Value("8388608"), (std::vector<uint8_t>{4, 0, 0, 0x80, 0}));
  // Above the signed 32-bit maximum, yet the hexadecimal form is kept as a four-byte pattern.
  EXPECT_EQ(Value("$80000008"), (std::vector<uint8_t>{4, 8, 0, 0, 0x80}));
  EXPECT_EQ(Value("'ab'"), (std::vector<uint8_t>{6, 2, 'a', 'b'}));
  EXPECT_EQ(Value("'a' +\n    'b'"), (std::vector<uint8_t>{6, 2, 'a', 'b'}));
  EXPECT_EQ(Value("#233")[0], 20); // non-ASCII goes as UTF-8
  EXPECT_EQ(Value("'" + String(256, 'x') + "'")[0], 12);
  EXPECT_EQ(Value("Q"), (std::vector<uint8_t>{7, 1, 'Q'}));
  EXPECT_EQ(Value("[x]"), (std::vector<uint8_t>{11, 1, 'x', 0}));
  // The count of data bytes takes four bytes, low byte first; spaces, line breaks and lower-case
  // digits are accepted between the braces.
  EXPECT_EQ(Value("{0A\n      0b  }"), (std::vector<uint8_t>{10, 2, 0, 0, 0, 0x0A, 0x0B}));
}

// Currency holds 19 digits, more than long double keeps: every 64-bit count
// of ten-thousandths must print and parse back to itself.
TEST(TextForm, CurrencyKeepsAllNineteenDigits)
{
  auto Units = [](const String& V) {
    std::vector<uint8_t> B = ObjectTextToBinary("object A: T\n  P = " + V + "\nend\n");
    EXPECT_EQ(B.at(10), 16) << V;
    // The count fills bytes 11 to 18, low byte first, so it is put together from the last byte
    // down.
    uint64_t U = 0;
    for (int I = 7; I >= 0; --I) U = U * 256 + B.at(11 + I);
    return static_cast<int64_t>(U);
  };
  EXPECT_EQ(Units("829475242385604.8112c"), 8294752423856048112);
  EXPECT_EQ(Units("922337203685477.5807c"), INT64_MAX);
  EXPECT_EQ(Units("-922337203685477.5808c"), INT64_MIN);
  EXPECT_EQ(Units("1.5c"), 15000);
  // -0.00005 is -0.5 of a ten-thousandth and becomes -1, while 0.4999 in the next case drops to 0.
  EXPECT_EQ(Units("-0.00005c"), -1); // beyond four places: half away from zero
  EXPECT_EQ(Units("0.00004999c"), 0);
  EXPECT_EQ(Units("2.5e3c"), 25000000);

  for (int64_t U : {INT64_MAX, INT64_MIN, int64_t(8294752423856048112), int64_t(-9199999999999999999)}) {
    std::vector<uint8_t> B = ObjectTextToBinary("object A: T\n  P = 0.0c\nend\n");
    // Overwrites the count inside a ready stream, so printing is tested on the exact number
    // without parsing it from text first.
    for (int I = 0; I < 8; ++I) B[11 + I] = static_cast<uint8_t>(static_cast<uint64_t>(U) >> (8 * I));
    EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(B)), B) << U;
  }

  // The first two lie one unit beyond the 64-bit limits. The third is half a unit above the
  // maximum and rounds past it, and 1e15 would need 1e19 units.
  for (const char* Bad : {"922337203685477.5808c", "-922337203685477.5809c", "922337203685477.58075c", "1e15c"}) {
    EXPECT_THROW(ObjectTextToBinary("object A: T\n  P = " + String(Bad) + "\nend\n"), EParserError) << Bad;
  }
}

// Message is searched for within the error's text, so it need not be the whole of it.
struct TBadText {
  const char* Text;
  const char* Message;
};

TEST(TextForm, SyntaxErrorsGiveLineAndColumn)
{
  // Lines and columns count from 1. Unterminated strings and data are reported where they open,
  // but a bad digit at its own place: in "  D = {AZ}" the brace is column 7 and Z column 9.
  const std::vector<TBadText> Cases = {
      {"", "Expected 'object', found end of text at line 1, column 1"},
      {"thing A: T\nend\n", "Expected 'object', found 'thing' at line 1, column 1"},
      {"object A: T\n  Left 5\nend\n", "Expected '=', found '5' at line 2, column 8"},
      {"object A: T\n  Left = ]\nend\n", "Expected a value, found ']' at line 2, column 10"},
      {"object A: T\n  S = 'open\nend\n", "Unterminated string at line 2, column 7"},
      {"object A: T\n  D = {ABC}\nend\n", "Odd number of hexadecimal digits in binary data at line 2, column 7"},
      {"object A: T\n  D = {AZ}\nend\n", "Invalid character 'Z' in binary data at line 2, column 9"},
      {"object A: T\n  D = {AB\n", "Unterminated binary data at line 2, column 7"},
      {"object A: T\n  S = [a b]\nend\n", "Expected ',', found 'b' at line 2, column 10"},
      {"object A: T\n  N = 12abc\nend\n", "Invalid number 12a at line 2, column 7"},
      {"object A: T\n  N = 99999999999999999999\nend\n", "Integer 99999999999999999999 is too large at line 2, column 7"},
      {"object A: T\n  C = #1114112\nend\n", "Invalid character code 1114112 at line 2, column 7"},
      {"object A: T\nend\nextra", "Expected end of text, found 'extra' at line 3, column 1"},
      {"object A: T\n  object B: T\n  end\n", "Expected 'object', found end of text at line 4, column 1"},
      {"object A: T\n  ? = 1\nend\n", "Expected a property name, 'object' or 'end', found '?' at line 2, column 3"},
  };
  for (const auto& C : Cases) {
    try {
      ObjectTextToBinary(C.Text);
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << C.Text << ": accepted";
    } catch (const EParserError& E) {
      EXPECT_NE(E.Message().find(C.Message), String::npos) << C.Text << "\n  gave: " << E.Message();
    }
  }
}

TEST(TextForm, BadBinaryNamesTheOffset)
{
  std::vector<uint8_t> B = ObjectTextToBinary("object A: T\n  P = 'abc'\nend\n");
  // The characters start at offset 12, where only 'abc' and the two end bytes remain: 5 bytes
  // against the 40 claimed.
  B[11] = 40; // the string's length byte
  try {
    ObjectBinaryToText(B);
    FAIL();
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), "Unexpected end of stream reading a string (40 bytes needed, 5 left) at byte offset 12");
  }
}

#ifdef QUIDLET_FORMCONV
struct TFormconv : ::testing::Test {
  std::filesystem::path Dir = std::filesystem::temp_directory_path() /
                              ("formconv-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  void SetUp() override { std::filesystem::create_directories(Dir); }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  // The temporary stream is closed at the end of the statement, so the data is in the file before
  // the program runs.
  void Write(const std::filesystem::path& P, const String& S) { std::ofstream(P, std::ios::binary) << S; }
  String Read(const std::filesystem::path& P)
  {
    std::ifstream In(P, std::ios::binary);
    return String(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }
  int Run(const std::filesystem::path& In, const std::filesystem::path& Out)
  {
    // The quotes keep paths with spaces whole. Each run replaces the stderr file, so it holds the
    // output of the last run only.
    String Cmd = String(QUIDLET_FORMCONV) + " '" + In.string() + "' '" + Out.string() + "' 2> '" +
                 (Dir / "stderr").string() + "'";
    int Status = std::system(Cmd.c_str());
    // -1 cannot be mistaken for an exit code, which is 0 to 255.
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  }
};

TEST_F(TFormconv, ConvertsBothWaysByTheSignature)
{
  const String Text = "object Form1: TForm1\n  Caption = 'Quidlet '\n  Font.Style = []\n"
                      "  object Label1: TLabel\n    Left = 16\n  end\nend\n";
  Write(Dir / "in.txt", Text);
  ASSERT_EQ(Run(Dir / "in.txt", Dir / "out.bin"), 0);
  String Binary = Read(Dir / "out.bin");
  EXPECT_EQ(Binary, String(reinterpret_cast<const char*>(ObjectTextToBinary(Text).data()), Binary.size()));
  EXPECT_EQ(Binary.substr(0, 4), "TPF0");
  ASSERT_EQ(Run(Dir / "out.bin", Dir / "back.txt"), 0);
  EXPECT_EQ(Read(Dir / "back.txt"), Text);
  EXPECT_EQ(Read(Dir / "stderr"), "");
}

TEST_F(TFormconv, BadInputExitsWithOneAndOneLine)
{
  Write(Dir / "bad.txt", "object Form1: TForm1\n  Left = = 3\nend\n");
  EXPECT_EQ(Run(Dir / "bad.txt", Dir / "out.bin"), 1);
  String Err = Read(Dir / "stderr");
  EXPECT_NE(Err.find("Expected a value, found '=' at line 2, column 10"), String::npos) << Err;
  EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1) << Err;

  // The literal is split after \x05 because the F of Form1 would be read as another hexadecimal
  // digit. The 24 bytes end one byte into the integer that starts at offset 23.
  Write(Dir / "bad.bin", String("TPF0\x06TForm1\x05" "Form1\x04Left\x04\x01", 24));
  EXPECT_EQ(Run(Dir / "bad.bin", Dir / "out.txt"), 1);
  Err = Read(Dir / "stderr");
  EXPECT_NE(Err.find("reading an integer (4 bytes needed, 1 left) at byte offset 23"), String::npos) << Err;
  EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1) << Err;

  EXPECT_EQ(Run(Dir / "missing.txt", Dir / "out.bin"), 1);
}
#endif

} // namespace
