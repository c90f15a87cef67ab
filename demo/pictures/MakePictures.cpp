// SPDX-License-Identifier: MIT
// Draws the demo window's three pictures and writes them as bitmap files,
// then refreshes the picture data in the window's text description so the
// files and the description never drift apart.
//
//   MakePictures <pictures folder> [<text description>]
//
// Shapes are measured with signed distances and supersampled 4 x 4, so the
// edges blend toward the background colour; the background colour is the
// bottom-left pixel, which the buttons treat as transparent.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Rgb {
  double R, G, B;
};

Rgb Mix(Rgb A, Rgb B, double T) {
  return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T};
}

void Put16(Bytes& Out, unsigned V) {
  Out.push_back(V & 0xFF);
  Out.push_back((V >> 8) & 0xFF);
}

void Put32(Bytes& Out, uint32_t V) {
  Put16(Out, V & 0xFFFF);
  Put16(Out, V >> 16);
}

// "BM" header, 40-byte info header, colour table, rows bottom-up padded to 4.
Bytes BitmapFile(int Width, int Height, int Bits, const std::vector<std::array<uint8_t, 3>>& Palette,
                 const Bytes& Rows) {
  const uint32_t HeaderSize = 14 + 40 + 4 * static_cast<uint32_t>(Palette.size());
  Bytes Out;
  Out.push_back('B');
  Out.push_back('M');
  Put32(Out, HeaderSize + static_cast<uint32_t>(Rows.size()));
  Put32(Out, 0);
  Put32(Out, HeaderSize);
  Put32(Out, 40);
  Put32(Out, static_cast<uint32_t>(Width));
  Put32(Out, static_cast<uint32_t>(Height));
  Put16(Out, 1);
  Put16(Out, static_cast<unsigned>(Bits));
  Put32(Out, 0);  // no compression
  Put32(Out, static_cast<uint32_t>(Rows.size()));
  Put32(Out, 0);
  Put32(Out, 0);
  Put32(Out, 0);
  Put32(Out, 0);
  for (const auto& C : Palette) {  // stored blue, green, red, reserved
    Out.push_back(C[2]);
    Out.push_back(C[1]);
    Out.push_back(C[0]);
    Out.push_back(0);
  }
  Out.insert(Out.end(), Rows.begin(), Rows.end());
  return Out;
}

uint8_t Channel(double V) { return static_cast<uint8_t>(std::clamp(std::lround(V), 0L, 255L)); }

// A true-colour picture whose pixel (X, Y), Y from the top, is Shade(x, y)
// averaged over 4 x 4 sample points; Shade returns false for the background.
template <class F>
Bytes TrueColour(int Width, int Height, Rgb Background, F Shade) {
  const int Stride = (Width * 3 + 3) / 4 * 4;
  Bytes Rows(static_cast<size_t>(Stride) * Height, 0);
  for (int Y = 0; Y < Height; ++Y) {
    for (int X = 0; X < Width; ++X) {
      Rgb Sum{0, 0, 0};
      for (int SY = 0; SY < 4; ++SY)
        for (int SX = 0; SX < 4; ++SX) {
          Rgb C = Background;
          Shade(X + (SX + 0.5) / 4, Y + (SY + 0.5) / 4, C);
          Sum = {Sum.R + C.R / 16, Sum.G + C.G / 16, Sum.B + C.B / 16};
        }
      uint8_t* P = &Rows[static_cast<size_t>(Height - 1 - Y) * Stride + X * 3];
      P[0] = Channel(Sum.B);
      P[1] = Channel(Sum.G);
      P[2] = Channel(Sum.R);
    }
  }
  return BitmapFile(Width, Height, 24, {}, Rows);
}

// Signed distance to a rounded rectangle (negative inside).
double RoundRect(double X, double Y, double L, double T, double R, double B, double Radius) {
  const double CX = (L + R) / 2, CY = (T + B) / 2;
  const double HX = (R - L) / 2 - Radius, HY = (B - T) / 2 - Radius;
  const double DX = std::abs(X - CX) - HX, DY = std::abs(Y - CY) - HY;
  const double Out = std::hypot(std::max(DX, 0.0), std::max(DY, 0.0));
  return Out + std::min(std::max(DX, DY), 0.0) - Radius;
}

// First keypad background: a grey key cap, a lighter top face set a little
// up and in from a darker skirt, dark rim, rounded corners. White outside,
// the colour of the popup it sits on.
Bytes KeyCap() {
  const Rgb White{255, 255, 255};
  return TrueColour(48, 43, White, [](double X, double Y, Rgb& C) {
    const double Outer = RoundRect(X, Y, 1, 1, 47, 42, 7);
    if (Outer > 0) return;
    const double Face = RoundRect(X, Y, 5.5, 3, 42.5, 35.5, 5);
    if (Outer > -1.25) {
      C = {92, 92, 96};
    } else if (Face > 0) {
      // Skirt: lit from the top left.
      const double Light = 0.55 * (1 - Y / 43) + 0.45 * (1 - X / 48);
      C = Mix(Rgb{138, 138, 142}, Rgb{226, 226, 230}, Light);
      if (Face < 0.9) C = Mix(C, Rgb{120, 120, 124}, 0.35 * (1 - Face / 0.9));
    } else {
      const double T = (Y - 3) / 32.5;
      C = Mix(Rgb{250, 250, 252}, Rgb{205, 205, 210}, T);
      if (Y < 5 && Face > -1.5) C = Mix(C, Rgb{253, 253, 253}, 0.8);
    }
  });
}

// Second keypad background: a glossy light-blue round button with a soft
// highlight in its upper half, on the light blue of its popup.
Bytes RoundKey() {
  const Rgb Popup{185, 226, 249};
  return TrueColour(32, 31, Popup, [](double X, double Y, Rgb& C) {
    const double CX = 16, CY = 15.5, Radius = 14.6;
    const double D = std::hypot(X - CX, Y - CY) - Radius;
    if (D > 0) return;
    if (D > -1.2) {
      C = {26, 78, 150};
      return;
    }
    // Body: deeper at the top, a glow of reflected light toward the bottom.
    C = Mix(Rgb{38, 112, 200}, Rgb{96, 178, 240}, std::clamp((Y - 2) / 27, 0.0, 1.0));
    const double Glow = std::hypot((X - CX) / 11, (Y - 26) / 5);
    if (Glow < 1) C = Mix(C, Rgb{150, 215, 252}, 0.6 * (1 - Glow));
    // Gloss: an ellipse in the upper half, fading downward.
    const double E = std::hypot((X - CX) / 10.5, (Y - 9.5) / 6.8);
    if (E < 1) {
      const double Fade = std::clamp(1 - (Y - 3) / 13, 0.0, 1.0);
      const double Edge = std::clamp((1 - E) * 6, 0.0, 1.0);
      C = Mix(C, Rgb{255, 255, 255}, (0.15 + 0.7 * Fade) * Edge);
    }
  });
}

// Drop-button picture: 16-colour, a red arrow on the left half and its grey
// outline on the right half, on olive. Pixel art rather than blended edges:
// with sixteen colours a blend has no shade to land on.
Bytes DropArrow() {
  const std::vector<std::array<uint8_t, 3>> Palette = {
      {{0, 0, 0}},       {{128, 0, 0}},   {{0, 128, 0}},   {{128, 128, 0}},
      {{0, 0, 128}},     {{128, 0, 128}}, {{0, 128, 128}}, {{128, 128, 128}},
      {{192, 192, 192}}, {{255, 0, 0}},   {{0, 255, 0}},   {{255, 255, 0}},
      {{0, 0, 255}},     {{255, 0, 255}}, {{0, 255, 255}}, {{255, 255, 255}}};
  enum { Maroon = 1, Olive = 3, Grey = 7, Red = 9 };
  // The arrow on a 15-pixel cell (the drop button's width): a shaft and a head.
  static const char* const Shape[16] = {
      "...............", "...............", "...............", "......###......",
      "......###......", "......###......", "......###......", "...#########...",
      "....#######....", ".....#####.....", "......###......", ".......#.......",
      "...............", "...............", "...............", "..............."};
  auto Inside = [](int X, int Y) {
    return X >= 0 && X < 15 && Y >= 0 && Y < 16 && Shape[Y][X] == '#';
  };
  std::array<std::array<int, 32>, 16> Pix{};
  for (auto& Row : Pix) Row.fill(Olive);
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 15; ++X) {
      if (!Inside(X, Y)) continue;
      // Red with a maroon shadow on the lower right edges.
      Pix[Y][X] = (!Inside(X + 1, Y) || !Inside(X, Y + 1)) ? Maroon : Red;
      // Right half: the outline only.
      if (!Inside(X - 1, Y) || !Inside(X + 1, Y) || !Inside(X, Y - 1) || !Inside(X, Y + 1)) Pix[Y][16 + X] = Grey;
    }
  Bytes Rows;
  for (int Y = 15; Y >= 0; --Y)
    for (int X = 0; X < 32; X += 2) Rows.push_back(static_cast<uint8_t>(Pix[Y][X] << 4 | Pix[Y][X + 1]));
  return BitmapFile(32, 16, 4, Palette, Rows);
}

// The stored picture property: 32-bit little-endian length, then the file,
// as hex lines of 32 bytes inside braces.
std::string HexBlock(const Bytes& File, const std::string& Indent) {
  Bytes Data;
  Put32(Data, static_cast<uint32_t>(File.size()));
  Data.insert(Data.end(), File.begin(), File.end());
  static const char* Digits = "0123456789ABCDEF";
  std::string Out = "{";
  for (size_t I = 0; I < Data.size(); ++I) {
    if (I % 32 == 0) Out += "\n" + Indent;
    Out += Digits[Data[I] >> 4];
    Out += Digits[Data[I] & 15];
  }
  return Out + "}";
}

// Replaces the hex block after each "<Property> = {" line inside the named
// object with the picture's current bytes.
bool RefreshDescription(const std::string& Path, const std::map<std::string, const Bytes*>& Pictures) {
  std::ifstream In(Path);
  if (!In) {
    std::cerr << "cannot read " << Path << "\n";
    return false;
  }
  std::vector<std::string> Lines;
  for (std::string L; std::getline(In, L);) Lines.push_back(L);
  In.close();
  std::string Object, Out;
  int Replaced = 0;
  for (size_t I = 0; I < Lines.size(); ++I) {
    const std::string& L = Lines[I];
    const size_t First = L.find_first_not_of(' ');
    const std::string Trimmed = First == std::string::npos ? "" : L.substr(First);
    if (Trimmed.rfind("object ", 0) == 0) Object = Trimmed.substr(7, Trimmed.find(':') - 7);
    const size_t Eq = Trimmed.find(" = {");
    if (Eq != std::string::npos) {
      const auto It = Pictures.find(Object + "." + Trimmed.substr(0, Eq));
      if (It != Pictures.end()) {
        Out += L.substr(0, First) + Trimmed.substr(0, Eq) + " = " +
               HexBlock(*It->second, std::string(First + 2, ' ')) + "\n";
        while (I < Lines.size() && Lines[I].find('}') == std::string::npos) ++I;
        ++Replaced;
        continue;
      }
    }
    Out += L + "\n";
  }
  if (Replaced != static_cast<int>(Pictures.size())) {
    std::cerr << Path << ": found " << Replaced << " of " << Pictures.size() << " picture blocks\n";
    return false;
  }
  std::ofstream(Path, std::ios::binary) << Out;
  return true;
}

bool WriteFile(const std::string& Path, const Bytes& Data) {
  std::ofstream Out(Path, std::ios::binary);
  Out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
  return static_cast<bool>(Out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: MakePictures <pictures folder> [<text description>]\n";
    return 2;
  }
  const std::string Dir = argv[1];
  const Bytes Arrow = DropArrow(), Cap = KeyCap(), Round = RoundKey();
  if (!WriteFile(Dir + "/DropArrow.bmp", Arrow) || !WriteFile(Dir + "/KeyCap.bmp", Cap) ||
      !WriteFile(Dir + "/RoundKey.bmp", Round)) {
    std::cerr << "cannot write the pictures into " << Dir << "\n";
    return 1;
  }
  if (argc > 2 && !RefreshDescription(argv[2], {{"Quidlet2.ButtonGlyph.Data", &Arrow},
                                                 {"Quidlet4.ButtonGlyph.Data", &Arrow},
                                                 {"Quidlet5.ButtonGlyph.Data", &Arrow},
                                                 {"Quidlet3.CalculatorLook.ButtonBkg.Data", &Cap},
                                                 {"Quidlet4.CalculatorLook.ButtonBkg.Data", &Round}}))
    return 1;
  return 0;
}
