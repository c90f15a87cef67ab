// SPDX-License-Identifier: MIT
// Text form of a form stream to the binary stream.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <quidlet/classlib/FormStream.h>
#include <quidlet/classlib/FormText.h>
#include <quidlet/rtl/NumberText.h>

namespace quidlet {

namespace {

enum TTokenKind { tkEof, tkIdent, tkInt, tkFloat, tkStr, tkSymbol };

struct TToken {
  TTokenKind Kind = tkEof;
  String Text;    // identifier, symbol, or the number's text
  String Value;   // a string's value (UTF-8)
  uint64_t Int = 0; // an integer's magnitude, up to 2^63 (for the most negative one)
  char Suffix = 0; // floating-point suffix
  int Line = 1, Column = 1;
};

bool IsIdentStart(char C) { return std::isalpha(static_cast<unsigned char>(C)) || C == '_'; }
bool IsIdentChar(char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; }

class TLexer {
public:
  explicit TLexer(const String& Text) : FText(Text) {}

  const TToken& Token() const { return FToken; }

  [[noreturn]] void Error(const String& Message, int Line, int Column) const
  {
    throw EParserError(Message + " at line " + std::to_string(Line) + ", column " + std::to_string(Column));
  }
  [[noreturn]] void Error(const String& Message) const { Error(Message, FToken.Line, FToken.Column); }

  String Describe() const
  {
    switch (FToken.Kind) {
    case tkEof: return "end of text";
    case tkStr: return "a string";
    default: return "'" + FToken.Text + "'";
    }
  }

  // Raw characters, for the insides of {...}.
  char PeekChar() const { return FPos < FText.size() ? FText[FPos] : '\0'; }
  bool AtEnd() const { return FPos >= FText.size(); }
  char GetChar()
  {
    char C = FText[FPos++];
    if (C == '\n') {
      ++FLine;
      FCol = 1;
    } else {
      ++FCol;
    }
    return C;
  }
  int Line() const { return FLine; }
  int Column() const { return FCol; }

  void Next()
  {
    SkipBlanks();
    FToken = TToken();
    FToken.Line = FLine;
    FToken.Column = FCol;
    if (AtEnd()) return;
    char C = PeekChar();
    if (IsIdentStart(C)) {
      FToken.Kind = tkIdent;
      while (!AtEnd() && (IsIdentChar(PeekChar()) ||
                          (PeekChar() == '.' && FPos + 1 < FText.size() && IsIdentStart(FText[FPos + 1]))))
        FToken.Text += GetChar();
    } else if (std::isdigit(static_cast<unsigned char>(C)) || C == '$') {
      Number();
    } else if (C == '\'' || C == '#') {
      FToken.Kind = tkStr;
      StringParts();
    } else {
      FToken.Kind = tkSymbol;
      FToken.Text = String(1, GetChar());
    }
  }

private:
  void SkipBlanks()
  {
    while (!AtEnd() && (PeekChar() == ' ' || PeekChar() == '\t' || PeekChar() == '\r' || PeekChar() == '\n')) GetChar();
  }

  void Number()
  {
    int Line = FLine, Col = FCol;
    if (PeekChar() == '$') {
      GetChar();
      String Digits;
      while (!AtEnd() && std::isxdigit(static_cast<unsigned char>(PeekChar()))) Digits += GetChar();
      if (Digits.empty() || Digits.size() > 16) Error("Invalid hexadecimal number", Line, Col);
      uint64_t V = std::strtoull(Digits.c_str(), nullptr, 16);
      FToken.Kind = tkInt;
      FToken.Text = "$" + Digits;
      // Up to eight digits are a 32-bit value, as colours are written.
      FToken.Int = Digits.size() <= 8 ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(V))) : V;
      return;
    }
    String S;
    bool IsFloat = false;
    while (!AtEnd() && std::isdigit(static_cast<unsigned char>(PeekChar()))) S += GetChar();
    if (PeekChar() == '.' && FPos + 1 < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos + 1]))) {
      IsFloat = true;
      S += GetChar();
      while (!AtEnd() && std::isdigit(static_cast<unsigned char>(PeekChar()))) S += GetChar();
    }
    if (PeekChar() == 'e' || PeekChar() == 'E') {
      size_t Save = FPos;
      int SaveCol = FCol;
      String E(1, GetChar());
      if (PeekChar() == '+' || PeekChar() == '-') E += GetChar();
      if (std::isdigit(static_cast<unsigned char>(PeekChar()))) {
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(PeekChar()))) E += GetChar();
        S += E;
        IsFloat = true;
      } else {
        FPos = Save;
        FCol = SaveCol;
      }
    }
    FToken.Text = S;
    if (IsFloat) {
      FToken.Kind = tkFloat;
      char Suf = static_cast<char>(std::tolower(static_cast<unsigned char>(PeekChar())));
      if (Suf == 's' || Suf == 'c' || Suf == 'd' || Suf == 'r') {
        GetChar();
        FToken.Suffix = Suf;
      }
    } else {
      FToken.Kind = tkInt;
      errno = 0;
      unsigned long long V = std::strtoull(S.c_str(), nullptr, 10);
      if (errno == ERANGE || V > static_cast<unsigned long long>(INT64_MAX) + 1) Error("Integer " + S + " is too large", Line, Col);
      FToken.Int = V;
    }
    if (IsIdentChar(PeekChar())) Error("Invalid number " + S + PeekChar(), Line, Col);
  }

  // 'abc'#13'def' and so on, adjacent parts forming one string.
  void StringParts()
  {
    for (;;) {
      char C = PeekChar();
      if (C == '\'') {
        int Line = FLine, Col = FCol;
        GetChar();
        for (;;) {
          if (AtEnd() || PeekChar() == '\n' || PeekChar() == '\r') Error("Unterminated string", Line, Col);
          char D = GetChar();
          if (D == '\'') {
            if (PeekChar() == '\'') {
              GetChar();
              FToken.Value += '\'';
              continue;
            }
            break;
          }
          FToken.Value += D;
        }
      } else if (C == '#') {
        int Line = FLine, Col = FCol;
        GetChar();
        String Digits;
        int Base = 10;
        if (PeekChar() == '$') {
          GetChar();
          Base = 16;
          while (!AtEnd() && std::isxdigit(static_cast<unsigned char>(PeekChar()))) Digits += GetChar();
        } else {
          while (!AtEnd() && std::isdigit(static_cast<unsigned char>(PeekChar()))) Digits += GetChar();
        }
        if (Digits.empty() || Digits.size() > 7) Error("Invalid character code", Line, Col);
        unsigned long Code = std::strtoul(Digits.c_str(), nullptr, Base);
        if (Code > 0x10FFFF || (Code >= 0xD800 && Code < 0xE000)) Error("Invalid character code " + Digits, Line, Col);
        AppendUtf8(FToken.Value, static_cast<uint32_t>(Code));
      } else {
        return;
      }
    }
  }

  const String& FText;
  size_t FPos = 0;
  int FLine = 1, FCol = 1;
  TToken FToken;
};

class TTextParser {
public:
  explicit TTextParser(const String& Text) : FLex(Text), FWriter(FOut) {}

  std::vector<uint8_t> Parse()
  {
    FWriter.Raw(FilerSignature, 4);
    FLex.Next();
    ParseObject(0);
    if (FLex.Token().Kind != tkEof) FLex.Error("Expected end of text, found " + FLex.Describe());
    return std::move(FOut);
  }

private:
  bool IsWord(const char* W) const
  {
    return FLex.Token().Kind == tkIdent && strcasecmp(FLex.Token().Text.c_str(), W) == 0;
  }
  bool IsSymbol(char C) const { return FLex.Token().Kind == tkSymbol && FLex.Token().Text[0] == C; }
  void Expect(char C)
  {
    if (!IsSymbol(C)) FLex.Error(String("Expected '") + C + "', found " + FLex.Describe());
    FLex.Next();
  }
  String ExpectIdent(const char* What)
  {
    if (FLex.Token().Kind != tkIdent) FLex.Error(String("Expected ") + What + ", found " + FLex.Describe());
    String S = FLex.Token().Text;
    if (S.size() > 255) FLex.Error(String(What) + " is longer than 255 characters");
    FLex.Next();
    return S;
  }

  void ParseObject(int Depth)
  {
    if (Depth > MaxStreamDepth) FLex.Error("Objects nested too deeply");
    uint8_t Flags = 0;
    if (IsWord("inherited"))
      Flags = ffInherited;
    else if (IsWord("inline"))
      Flags = ffInline;
    else if (!IsWord("object"))
      FLex.Error("Expected 'object', found " + FLex.Describe());
    FLex.Next();
    String First = ExpectIdent("an object name or class name");
    String Name, ClassName = First;
    if (IsSymbol(':')) {
      FLex.Next();
      Name = First;
      ClassName = ExpectIdent("a class name");
    }
    bool HasPos = false;
    int64_t Pos = 0;
    if (IsSymbol('[')) {
      FLex.Next();
      Pos = ExpectInt();
      Expect(']');
      HasPos = true;
      Flags |= ffChildPos;
    }
    if (Flags) {
      FWriter.Byte(0xF0 | Flags);
      if (HasPos) FWriter.Integer(Pos);
    }
    FWriter.ShortString(ClassName);
    FWriter.ShortString(Name);
    ParseProperties();
    FWriter.Byte(0);
    while (!IsWord("end")) ParseObject(Depth + 1);
    FLex.Next();
    FWriter.Byte(0);
  }

  // Properties until 'end' or a child object.
  void ParseProperties(int Depth = 0)
  {
    while (FLex.Token().Kind == tkIdent && !IsWord("end") && !IsWord("object") && !IsWord("inherited") &&
           !IsWord("inline")) {
      FWriter.ShortString(ExpectIdent("a property name"));
      Expect('=');
      ParseValue(Depth);
    }
    if (FLex.Token().Kind != tkIdent) FLex.Error("Expected a property name, 'object' or 'end', found " + FLex.Describe());
  }

  int64_t ExpectInt()
  {
    bool Neg = false;
    if (IsSymbol('-') || IsSymbol('+')) {
      Neg = IsSymbol('-');
      FLex.Next();
    }
    if (FLex.Token().Kind != tkInt) FLex.Error("Expected an integer, found " + FLex.Describe());
    int64_t V = Signed(Neg);
    FLex.Next();
    if (V < INT32_MIN || V > INT32_MAX) FLex.Error("Integer out of range for a position");
    return V;
  }

  // The integer token with its sign; the hex form is already a signed value.
  int64_t Signed(bool Neg)
  {
    const TToken& T = FLex.Token();
    if (T.Text[0] == '$') {
      int64_t V = static_cast<int64_t>(T.Int);
      if (Neg && V == INT64_MIN) FLex.Error("Integer -" + T.Text + " is too large");
      return Neg ? -V : V;
    }
    if (!Neg && T.Int > static_cast<uint64_t>(INT64_MAX)) FLex.Error("Integer " + T.Text + " is too large");
    return Neg ? static_cast<int64_t>(0 - T.Int) : static_cast<int64_t>(T.Int);
  }

  void ParseValue(int Depth)
  {
    if (Depth > MaxStreamDepth) FLex.Error("Values nested too deeply");
    const TToken& T = FLex.Token();
    if (IsSymbol('-') || IsSymbol('+')) {
      bool Neg = IsSymbol('-');
      FLex.Next();
      if (FLex.Token().Kind == tkInt) {
        FWriter.Integer(Signed(Neg));
        FLex.Next();
      } else if (FLex.Token().Kind == tkFloat) {
        WriteFloat(Neg);
      } else {
        FLex.Error("Expected a number, found " + FLex.Describe());
      }
      return;
    }
    switch (T.Kind) {
    case tkInt:
      FWriter.Integer(Signed(false));
      FLex.Next();
      return;
    case tkFloat: WriteFloat(false); return;
    case tkStr: {
      String S = T.Value;
      FLex.Next();
      while (IsSymbol('+')) { // 'abc' + 'def' across lines
        FLex.Next();
        if (FLex.Token().Kind != tkStr) FLex.Error("Expected a string after '+', found " + FLex.Describe());
        S += FLex.Token().Value;
        FLex.Next();
      }
      FWriter.StringValue(S);
      return;
    }
    case tkIdent:
      if (IsWord("False"))
        FWriter.Value(vaFalse);
      else if (IsWord("True"))
        FWriter.Value(vaTrue);
      else if (IsWord("nil"))
        FWriter.Value(vaNil);
      else {
        FWriter.Ident(ExpectIdent("an identifier"));
        return;
      }
      FLex.Next();
      return;
    case tkSymbol: break;
    case tkEof: FLex.Error("Expected a value, found end of text");
    }
    if (IsSymbol('[')) {
      FLex.Next();
      FWriter.Value(vaSet);
      if (!IsSymbol(']')) {
        for (;;) {
          String E = ExpectIdent("a set element");
          FWriter.ShortString(E);
          if (IsSymbol(']')) break;
          Expect(',');
        }
      }
      FLex.Next();
      FWriter.Byte(0);
    } else if (IsSymbol('(')) {
      FLex.Next();
      FWriter.Value(vaList);
      while (!IsSymbol(')')) ParseValue(Depth + 1);
      FLex.Next();
      FWriter.Byte(0);
    } else if (IsSymbol('{')) {
      ParseBinary();
    } else if (IsSymbol('<')) {
      FLex.Next();
      FWriter.Value(vaCollection);
      while (!IsSymbol('>')) {
        if (!IsWord("item")) FLex.Error("Expected 'item' or '>', found " + FLex.Describe());
        FLex.Next();
        if (IsSymbol('[')) {
          FLex.Next();
          FWriter.Integer(ExpectInt());
          Expect(']');
        }
        FWriter.Value(vaList);
        ParseProperties(Depth + 1);
        if (!IsWord("end")) FLex.Error("Expected 'end', found " + FLex.Describe());
        FLex.Next();
        FWriter.Byte(0);
      }
      FLex.Next();
      FWriter.Byte(0);
    } else {
      FLex.Error("Expected a value, found " + FLex.Describe());
    }
  }

  // The token is '{'; the hex digits follow as raw text up to '}'.
  void ParseBinary()
  {
    std::vector<uint8_t> Bytes;
    int Line = FLex.Token().Line, Col = FLex.Token().Column;
    int Nibble = -1;
    for (;;) {
      if (FLex.AtEnd()) FLex.Error("Unterminated binary data", Line, Col);
      int L = FLex.Line(), C = FLex.Column();
      char Ch = FLex.GetChar();
      if (Ch == '}') break;
      if (Ch == ' ' || Ch == '\t' || Ch == '\r' || Ch == '\n') continue;
      if (!std::isxdigit(static_cast<unsigned char>(Ch))) FLex.Error(String("Invalid character '") + Ch + "' in binary data", L, C);
      int V = std::isdigit(static_cast<unsigned char>(Ch)) ? Ch - '0' : std::tolower(static_cast<unsigned char>(Ch)) - 'a' + 10;
      if (Nibble < 0) {
        Nibble = V;
      } else {
        Bytes.push_back(static_cast<uint8_t>(Nibble * 16 + V));
        Nibble = -1;
      }
    }
    if (Nibble >= 0) FLex.Error("Odd number of hexadecimal digits in binary data", Line, Col);
    FWriter.Binary(Bytes.data(), Bytes.size());
    FLex.Next();
  }

  // A number token as an Extended, correctly rounded; false beyond the
  // range. Texts too small for the reader's exponent are zeros, as they are
  // below the smallest denormal.
  static bool ReadExtended(const String& Text, Extended& V)
  {
    if (TryStrToFloat(Text, V, '.')) return true;
    size_t I = Text.find_first_not_of("+-");
    long long IntDigits = 0, Index = 0, First = -1;
    for (bool Point = false; I < Text.size(); ++I) {
      const char C = Text[I];
      if (C == '.' && !Point) {
        Point = true;
        continue;
      }
      if (C < '0' || C > '9') break;
      if (!Point) ++IntDigits;
      if (C != '0' && First < 0) First = Index;
      ++Index;
    }
    long long Exponent = 0;
    bool Negative = false;
    if (I < Text.size() && (Text[I] == 'e' || Text[I] == 'E')) {
      if (++I < Text.size() && (Text[I] == '+' || Text[I] == '-')) Negative = Text[I++] == '-';
      for (; I < Text.size() && Text[I] >= '0' && Text[I] <= '9'; ++I)
        if (Exponent < 1000000000) Exponent = Exponent * 10 + (Text[I] - '0');
    }
    // The first significant digit's place: the value lies below 10^Top.
    const long long Top = IntDigits - First + (Negative ? -Exponent : Exponent);
    if (First >= 0 && Top > -4951) return false;
    V = !Text.empty() && Text[0] == '-' ? -Extended(0) : Extended(0);
    return true;
  }

  // Currency is a count of ten-thousandths in 64 bits; its 19 digits do not
  // survive a trip through Extended, so plain decimals are scaled exactly.
  static bool CurrencyUnits(const String& Text, int64_t& Units)
  {
    if (Text.find_first_of("eE") != String::npos) {
      Extended V;
      if (!ReadExtended(Text, V)) return false;
      const Extended Scaled = V * 10000;
      if (!(ExtAbs(Scaled) < Extended(9200000000000000000ULL))) return false;
      // Half away from zero; the fraction is exact below 2^63.
      Units = static_cast<long long>(Scaled);
      const Extended Fraction = Scaled - Extended(static_cast<long long>(Units));
      if (Fraction >= Extended(0.5)) ++Units;
      if (Fraction <= Extended(-0.5)) --Units;
      return true;
    }
    bool Neg = !Text.empty() && Text[0] == '-';
    uint64_t Limit = Neg ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
    uint64_t M = 0;
    int Fraction = -1; // digits taken after the point
    bool RoundUp = false;
    for (size_t I = Neg ? 1 : 0; I < Text.size(); ++I) {
      char C = Text[I];
      if (C == '.') {
        Fraction = 0;
        continue;
      }
      if (Fraction >= 4) {
        // Half away from zero, as the exponent form rounds.
        if (Fraction == 4) RoundUp = C >= '5';
        Fraction = 5;
        continue;
      }
      if (M > (Limit - static_cast<uint64_t>(C - '0')) / 10) return false;
      M = M * 10 + static_cast<uint64_t>(C - '0');
      if (Fraction >= 0) ++Fraction;
    }
    for (int I = Fraction < 0 ? 0 : std::min(Fraction, 4); I < 4; ++I) {
      if (M > Limit / 10) return false;
      M *= 10;
    }
    if (RoundUp) {
      if (M == Limit) return false;
      ++M;
    }
    Units = Neg ? static_cast<int64_t>(0 - M) : static_cast<int64_t>(M);
    return true;
  }

  void WriteFloat(bool Neg)
  {
    const TToken& T = FLex.Token();
    String Text = (Neg ? "-" : "") + T.Text;
    Extended V;
    if (!ReadExtended(Text, V)) FLex.Error("Number " + Text + " is out of range");
    switch (T.Suffix) {
    case 's': {
      // Straight to float: going through long double could round twice.
      float F = std::strtof(Text.c_str(), nullptr);
      if (!std::isfinite(F)) FLex.Error("Number " + Text + " is out of range for Single");
      FWriter.Value(vaSingle);
      FWriter.Raw(&F, 4);
      break;
    }
    case 'c': {
      int64_t Units = 0;
      if (!CurrencyUnits(Text, Units)) FLex.Error("Number " + Text + " is out of range for Currency");
      FWriter.Value(vaCurrency);
      FWriter.Int(Units, 8);
      break;
    }
    case 'd':
    case 'r': {
      double D = std::strtod(Text.c_str(), nullptr);
      if (!std::isfinite(D)) FLex.Error("Number " + Text + " is out of range for Double");
      FWriter.Value(T.Suffix == 'd' ? vaDate : vaDouble);
      FWriter.Raw(&D, 8);
      break;
    }
    default: {
      uint8_t Bytes[10];
      ExtToBytes(V, Bytes);
      FWriter.Value(vaExtended);
      FWriter.Raw(Bytes, 10);
    }
    }
    FLex.Next();
  }

  TLexer FLex;
  std::vector<uint8_t> FOut;
  TValueWriter FWriter;
};

} // namespace

std::vector<uint8_t> ObjectTextToBinary(const String& Text) { return TTextParser(Text).Parse(); }

} // namespace quidlet
