// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <stdexcept>

#include "ButtonsTestSupport.h"
#include <quidlet/classlib/TypInfo.h>
#include "classlib/qt/SpeedButtonPeer.h"

namespace {

// ---- clicks ---------------------------------------------------------------

struct ClickCase {
  const char* Name;
  // Points are relative to the button, which is 48 x 43, so (60, 5) and (5, 60) lie off it while
  // (40, 30) is still on it.
  std::vector<std::pair<char, QPoint>> Steps; // 'p' press, 'm' move, 'r' release (left button)
  int Clicks;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in failure messages
// instead of its raw bytes.
void PrintTo(const ClickCase& C, std::ostream* Os) { *Os << C.Name; }

class SpeedButtonClickTest : public ButtonFormTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SpeedButtonClickTest, ClicksOnlyOnReleaseOverTheButton)
{
  ShowForm();
  int Clicks = 0;
  TObject* Sender = nullptr;
  Button->OnClick = [&](TObject* S) {
    ++Clicks;
    Sender = S;
  };
  for (auto [Step, At] : GetParam().Steps) {
    if (Step == 'p') Press(At);
    if (Step == 'm') Move(At);
    if (Step == 'r') {
      // Expecting zero here works because each case has a single release, as its last step. A case
      // with two releases would need another check.
      EXPECT_EQ(Clicks, 0) << "a click before the release";
      Release(At);
    }
  }
  EXPECT_EQ(Clicks, GetParam().Clicks);
  // Without a click the handler never ran and Sender is still null, so it is compared only after
  // one.
  if (Clicks) {
    EXPECT_EQ(Sender, Button);
  }
  // Holds for the drags as well: a press that ends off the button must not leave it sunken.
  EXPECT_EQ(Button->State(), bsUp);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, SpeedButtonClickTest,
    ::testing::Values(ClickCase{"PressRelease", {{'p', {5, 5}}, {'r', {5, 5}}}, 1},
                      ClickCase{"ReleaseElsewhereOnIt", {{'p', {5, 5}}, {'m', {40, 30}}, {'r', {40, 30}}}, 1},
                      ClickCase{"DraggedOff", {{'p', {5, 5}}, {'m', {60, 5}}, {'r', {60, 5}}}, 0},
                      ClickCase{"DraggedOffAndBack", {{'p', {5, 5}}, {'m', {5, 60}}, {'m', {6, 6}}, {'r', {6, 6}}}, 1},
                      ClickCase{"ReleaseWithoutPress", {{'m', {5, 5}}, {'r', {5, 5}}}, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ButtonFormTest, OtherButtonsDoNotClick)
{
  ShowForm();
  int Clicks = 0;
  Button->OnClick = [&](TObject*) { ++Clicks; };
  Press({5, 5}, Qt::RightButton);
  Release({5, 5}, Qt::RightButton);
  EXPECT_EQ(Clicks, 0);
}

TEST_F(ButtonFormTest, DisabledButtonDoesNotClick)
{
  ShowForm();
  int Clicks = 0;
  Button->OnClick = [&](TObject*) { ++Clicks; };
  Button->SetEnabled(false);
  Press({5, 5});
  Release({5, 5});
  EXPECT_EQ(Clicks, 0);
}

TEST_F(ButtonFormTest, QuickSecondClickIsAClickToo)
{
  ShowForm();
  int Clicks = 0;
  Button->OnClick = [&](TObject*) { ++Clicks; };
  // Press, release, press (which Qt also reports as a double-click), release.
  QTest::mouseDClick(Window(), Qt::LeftButton, {}, InWindow({5, 5}));
  // A count of 1 would mean that the second press, arriving as a double-click, was lost.
  EXPECT_EQ(Clicks, 2);
}

TEST_F(ButtonFormTest, ExceptionFromOnClickReachesTheApplication)
{
  ShowForm();
  Button->OnClick = [](TObject*) { throw EOverflow("Floating point overflow"); };
  Press({5, 5});
  Release({5, 5});
  // The exception is thrown inside Qt's event delivery, yet the test carries on: it turns up as a
  // shown error, whose text ends in a full stop that the thrown message lacks.
  EXPECT_EQ(TakeShownErrors(), std::vector<String>{"Floating point overflow."});
  EXPECT_EQ(Button->State(), bsUp);
}

// ---- painting -------------------------------------------------------------

int CountPixels(const QImage& Image, QRgb Color)
{
  // Matches are exact, so blended pixels at smoothed edges are not counted.
  int N = 0;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) N += Image.pixel(X, Y) == Color;
  return N;
}

// Bounding box of the pixels of one colour.
QRect BoxOf(const QImage& Image, QRgb Color)
{
  // Starts as a null rectangle, which a union ignores, so the first match becomes the box. With no
  // match it stays empty, and tests check that before using its edges.
  QRect Box;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if (Image.pixel(X, Y) == Color) Box |= QRect(X, Y, 1, 1);
  return Box;
}

TEST_F(ButtonFormTest, FlatButtonShowsItsParentUntilTheMouseIsOverIt)
{
  Button->SetFlat(true);
  ShowForm();
  QImage Idle = ButtonPixels();
  // An idle flat button draws nothing of its own: all 48 x 43 = 2064 pixels are the form's navy.
  EXPECT_EQ(CountPixels(Idle, Rgb(clNavy)), Button->Width() * Button->Height());

  // The pointer first enters at (118, 78) of the 120 x 80 form, outside the button, so that the
  // move which follows crosses into it.
  EnterWindow();
  Move({20, 20});
  ASSERT_TRUE(WaitFor([&] { return Button->MouseInControl(); }));
  QImage Hover = ButtonPixels();
  // (0, 0) and (47, 42) are the first and last pixels of the button, one on the top left edge and
  // one on the bottom right. Light above and dark below looks raised; the held state swaps the two
  // colours.
  EXPECT_EQ(Hover.pixel(0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(Hover.pixel(47, 42), Rgb(clBtnShadow));
  EXPECT_EQ(Hover.pixel(20, 20), Rgb(clNavy));

  Press({20, 20});
  QImage Held = ButtonPixels();
  EXPECT_EQ(Held.pixel(0, 0), Rgb(clBtnShadow));
  EXPECT_EQ(Held.pixel(47, 42), Rgb(clBtnHighlight));
  EXPECT_EQ(Held.pixel(20, 20), Rgb(clNavy));
  Release({20, 20});
}

TEST_F(ButtonFormTest, RaisedButtonPaintsAFaceAndSinksWhileHeld)
{
  ShowForm();
  QImage Up = ButtonPixels();
  EXPECT_EQ(Up.pixel(24, 21), Rgb(clBtnFace));
  EXPECT_EQ(Up.pixel(0, 0), Rgb(clBtnHighlight));
  // The raised button's outer bottom right edge is darker than the flat one's, which uses
  // clBtnShadow.
  EXPECT_EQ(Up.pixel(47, 42), Rgb(cl3DDkShadow));

  Press({24, 21});
  QImage Down = ButtonPixels();
  EXPECT_EQ(Down.pixel(24, 21), Rgb(clBtnFace));
  EXPECT_EQ(Down.pixel(0, 0), Rgb(clBtnShadow));
  EXPECT_EQ(Down.pixel(47, 42), Rgb(clBtnHighlight));
  Release({24, 21});
  EXPECT_EQ(ButtonPixels().pixel(0, 0), Rgb(clBtnHighlight));
}

// A 16 x 16 olive picture with a red square in the middle.
std::vector<uint8_t> OliveWithRedSquare()
{
  // The red square spans 4 to 11 both ways, giving 8 x 8 = 64 pixels. The bottom left pixel is
  // olive, which makes olive the transparent colour.
  return MakeBitmapFile(16, 16, [](int X, int Y) { return X >= 4 && X < 12 && Y >= 4 && Y < 12 ? clRed : clOlive; });
}

TEST_F(ButtonFormTest, GlyphColourOfBottomLeftPixelIsTransparent)
{
  TBitmap Picture;
  Picture.LoadFromBytes(OliveWithRedSquare());
  Button->SetFlat(true);
  Button->SetGlyph(&Picture);
  ShowForm();
  QImage Pixels = ButtonPixels();
  EXPECT_EQ(CountPixels(Pixels, Rgb(clOlive)), 0);
  EXPECT_EQ(CountPixels(Pixels, Rgb(clRed)), 64);
  // Centred: the 16-pixel glyph starts at (48 - 16 + 1) / 2 = 16, (43 - 16 + 1) / 2 = 14.
  EXPECT_EQ(BoxOf(Pixels, Rgb(clRed)), QRect(20, 18, 8, 8));
}

TEST_F(ButtonFormTest, GlyphKeepsItsOwnCopyAndFollowsChangesInPlace)
{
  ShowForm();
  Button->SetFlat(true);
  {
    // The picture is destroyed at the end of this block, before any pixel is looked at, so the
    // button can only draw from a copy.
    TBitmap Picture;
    Picture.LoadFromBytes(OliveWithRedSquare());
    Button->SetGlyph(&Picture);
  }
  // The button is already on screen here, so the new glyph arrives by a repaint that may take a
  // moment.
  EXPECT_TRUE(WaitFor([&] { return CountPixels(ButtonPixels(), Rgb(clRed)) == 64; }));
  // The form reader loads stored data into the button's own picture.
  Button->Glyph()->LoadFromBytes(MakeBitmapFile(16, 16, [](int X, int) { return X >= 14 ? clLime : clOlive; }));
  QImage Pixels = ButtonPixels();
  EXPECT_EQ(CountPixels(Pixels, Rgb(clRed)), 0);
  // Lime fills columns 14 and 15 over 16 rows, so 32 pixels.
  EXPECT_EQ(CountPixels(Pixels, Rgb(clLime)), 32);
  // A null glyph empties the button's picture but does not remove it: Glyph() can still be called
  // afterwards.
  Button->SetGlyph(nullptr);
  EXPECT_TRUE(Button->Glyph()->Empty());
  EXPECT_EQ(CountPixels(ButtonPixels(), Rgb(clNavy)), 48 * 43);
}

// The keypad's picture buttons: a 48-wide key cap (rounded olive corners),
// Margin 0 and Spacing -29 put the caption over the middle of the picture.
TEST_F(ButtonFormTest, NegativeSpacingDrawsTheCaptionOverTheGlyph)
{
  // Marks a 3 x 3 block in each corner: columns 0 to 2 and 45 to 47, rows 0 to 2 and 40 to 42. The
  // bottom left pixel falls in one of them, so olive becomes transparent.
  auto Corner = [](int X, int Y) { return (X < 3 || X > 44) && (Y < 3 || Y > 39); };
  TBitmap Cap;
  Cap.LoadFromBytes(MakeBitmapFile(48, 43, [&](int X, int Y) { return Corner(X, Y) ? clOlive : clSilver; }));
  Button->SetFlat(true);
  Button->SetGlyph(&Cap);
  Button->SetMargin(0);
  Button->SetSpacing(-29);
  Button->Font()->SetColor(clRed);
  Button->Font()->SetHeight(-16);
  Button->Font()->SetStyle({fsBold});
  Button->SetCaption("7 ");
  ShowForm();
  QImage Pixels = ButtonPixels();
  EXPECT_EQ(CountPixels(Pixels, Rgb(clOlive)), 0);
  EXPECT_EQ(Pixels.pixel(0, 0), Rgb(clNavy)); // a transparent corner
  const QRect Text = BoxOf(Pixels, Rgb(clRed));
  ASSERT_FALSE(Text.isEmpty());
  // The caption starts at 0 + 48 - 29 = 19 and lies on the picture.
  const int Advance = QFontMetrics(toQFont(*Button->Font())).horizontalAdvance(QStringLiteral("7 "));
  EXPECT_GE(Text.left(), 19);
  // The advance includes the trailing space, which leaves no ink, so the red box has to end before
  // it.
  EXPECT_LT(Text.right(), 19 + Advance);
  EXPECT_TRUE(QRect(0, 0, 48, 43).contains(Text));
  EXPECT_LT(Text.left(), 24); // near the middle of the picture
}

TEST(SpeedButtonLayoutTest, PlacesGlyphAndCaption)
{
  // Expected positions follow one rule: the glyph starts at Margin, or the pair is centred when
  // Margin is -1, and the caption starts at glyph X + glyph width + Spacing. For {5, 4, 16, 20}
  // that is 5 + 16 + 4 = 25. Spacing counts only when both parts are present.
  struct Case {
    int Margin, Spacing, GlyphW, TextW;
    int GlyphX, TextX;
  };
  // Button 48 x 43, glyph 16 high, text 13 high.
  const Case Cases[] = {
      {-1, 4, 16, 20, 4, 24},   // centred together: (48 - 40 + 1) / 2
      {-1, 4, 0, 20, 14, 14},   // no glyph: the caption alone is centred, no spacing
      {-1, 4, 16, 0, 16, 32},   // no caption: the glyph alone is centred
      {0, -29, 48, 10, 0, 19},  // caption back over the glyph
      {5, 4, 16, 20, 5, 25},
      {0, 0, 16, 20, 0, 16},
  };
  for (const Case& C : Cases) {
    // A missing glyph is passed as an invalid QSize, a missing caption as a size of 0 x 0.
    const SpeedButtonLayout L =
        layoutSpeedButton(QSize(48, 43), C.GlyphW ? QSize(C.GlyphW, 16) : QSize(), QSize(C.TextW, C.TextW ? 13 : 0),
                          C.Margin, C.Spacing);
    EXPECT_EQ(L.glyphPos.x(), C.GlyphX) << C.Margin << " " << C.Spacing << " " << C.GlyphW << " " << C.TextW;
    EXPECT_EQ(L.textPos.x(), C.TextX) << C.Margin << " " << C.Spacing << " " << C.GlyphW << " " << C.TextW;
    if (C.GlyphW) {
      // Each part is centred vertically by itself: (43 - 16 + 1) / 2 = 14 for the glyph and (43 -
      // 13 + 1) / 2 = 15 for the caption.
      EXPECT_EQ(L.glyphPos.y(), 14);
    }
    if (C.TextW) {
      EXPECT_EQ(L.textPos.y(), 15);
    }
  }
}

TEST_F(ButtonFormTest, CaptionIsCentredInTheButtonsFont)
{
  Button->SetFlat(true);
  Button->Font()->SetColor(clYellow);
  Button->Font()->SetHeight(-20);
  Button->Font()->SetStyle({fsBold});
  Button->SetCaption("W");
  ShowForm();
  const QRect Text = BoxOf(ButtonPixels(), Rgb(clYellow));
  ASSERT_FALSE(Text.isEmpty());
  // The middle of 48 x 43 is about (24, 21). The slack of 3 is needed because a letter's ink is
  // not centred exactly within its advance and line height.
  EXPECT_NEAR(Text.center().x(), 24, 3);
  EXPECT_NEAR(Text.center().y(), 21, 3);

  Button->Font()->SetColor(clLime); // a change of font repaints
  EXPECT_TRUE(WaitFor([&] { return !BoxOf(ButtonPixels(), Rgb(clLime)).isEmpty(); }));
}

TEST_F(ButtonFormTest, NoFocusAndAnAccessibleName)
{
  Button->SetCaption("7 ");
  ShowForm();
  auto* W = qobject_cast<QAbstractButton*>(WidgetOf(Button));
  ASSERT_NE(W, nullptr);
  EXPECT_EQ(W->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(W->text(), QStringLiteral("7 "));
}

TEST(SpeedButtonTest, DefaultsAndPublishedProperties)
{
  TSpeedButton Button(nullptr);
  EXPECT_EQ(Button.Margin(), -1);
  EXPECT_EQ(Button.Spacing(), 4);
  EXPECT_FALSE(Button.Flat());
  EXPECT_TRUE(Button.Glyph()->Empty());
  Button.SetName("SpeedButton1");
  EXPECT_EQ(Button.Caption(), ""); // the caption does not follow the name

  for (const char* Name : {"Caption", "Flat", "Font", "Glyph", "Margin", "Spacing", "Left", "Top", "Width",
                           "Height", "Tag", "Cursor", "Visible", "OnClick"})
    EXPECT_NE(GetPropInfo(&Button, Name), nullptr) << Name;
  // A stored "Glyph.Data" loads into the button's own picture.
  const TPropInfo* Glyph = GetPropInfo(&Button, "Glyph");
  ASSERT_NE(Glyph, nullptr);
  // Must be the same object, not an equal one: data loaded through the property would otherwise
  // never reach the button.
  EXPECT_EQ(Glyph->GetObj(&Button), Button.Glyph());
  EXPECT_NE(GetPropInfo(Button.Glyph(), "Data"), nullptr);

  const TPropInfo* Margin = GetPropInfo(&Button, "Margin");
  ASSERT_NE(Margin, nullptr);
  EXPECT_TRUE(IsDefaultPropValue(&Button, *Margin));
  // Writing through the property table must reach the real setter, and 0 differs from the default
  // of -1, so the value no longer counts as default.
  Margin->SetOrd(&Button, 0);
  EXPECT_EQ(Button.Margin(), 0);
  EXPECT_FALSE(IsDefaultPropValue(&Button, *Margin));
}

} // namespace
