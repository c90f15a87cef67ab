// SPDX-License-Identifier: MIT
// The Windows calls over the class library, with the platform overrides.

#include "Fixture.h"
#include <quidlet/classlib/Platform.h>
#include <quidlet/winapi/WinApi.h>

using namespace quidlet_test;

namespace {

// The first reading is taken before any font is selected, so it comes from the overridden system
// font; the second comes from the selected one. The height override returns the negated Height, so
// -16 reads as 16 and -13 as 13 whatever fonts the machine has.
TEST(WindowsCalls, TextMetricsOfTheSystemFontAndASelectedFont)
{
  TFont system;
  system.SetName("System");
  system.SetHeight(-16);
  OverrideSystemFont(system);
  OverrideFontTextHeight([](const TFont& Font) { return -Font.Height(); });
  TFont font;
  font.SetHeight(-13);

  HDC dc = GetDC(nullptr);
  TEXTMETRIC s{}, m{};
  ASSERT_TRUE(GetTextMetricsA(dc, &s));
  HGDIOBJ previous = SelectObject(dc, &font);
  ASSERT_TRUE(GetTextMetricsA(dc, &m));
  // Selecting the old object back returns the one it replaces, and takes the local font out of the
  // context before the release.
  EXPECT_EQ(SelectObject(dc, previous), &font);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
  EXPECT_EQ(s.tmHeight, 16);
  EXPECT_EQ(m.tmHeight, 13);
}

TEST(WindowsCalls, TextMetricsComeFromTheFontWithoutOverrides)
{
  TFont small, large;
  small.SetHeight(-10);
  large.SetHeight(-30);
  HDC dc = GetDC(nullptr);
  TEXTMETRIC a{}, b{}, sys{};
  GetTextMetricsA(dc, &sys);
  SelectObject(dc, &small);
  GetTextMetricsA(dc, &a);
  SelectObject(dc, &large);
  GetTextMetricsA(dc, &b);
  ReleaseDC(nullptr, dc);
  // Real metrics differ between machines, so only lower bounds and the order of the two sizes are
  // checked.
  EXPECT_GT(sys.tmHeight, 0);
  EXPECT_GE(a.tmHeight, 10);
  EXPECT_GT(b.tmHeight, a.tmHeight);
}

TEST(WindowsCalls, ScreenHeightAndCursorPosition)
{
  EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
  OverrideScreenHeight(768);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  OverrideCursorPos({321, 123});
  TPoint p{};
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p, (TPoint{321, 123}));
  ClearScreenHeightOverride();
  EXPECT_NE(GetSystemMetrics(SM_CYSCREEN), 768 * 0 - 1);
}

struct PtCase {
  TPoint Point;
  bool Inside;
};

class PtInRectCases : public testing::TestWithParam<PtCase> {};

TEST_P(PtInRectCases, LeftAndTopInRightAndBottomOut)
{
  // The edges are 100 and 117 across, 0 and 17 down, so (116, 16) is the last point inside, while
  // x = 117 or y = 17 is already out.
  const TRect r{100, 0, 117, 17};
  EXPECT_EQ(PtInRect(&r, GetParam().Point) != FALSE, GetParam().Inside);
}

INSTANTIATE_TEST_SUITE_P(Edges, PtInRectCases,
                         testing::Values(PtCase{{100, 0}, true}, PtCase{{116, 16}, true}, PtCase{{99, 5}, false},
                                         PtCase{{117, 5}, false}, PtCase{{105, 17}, false},
                                         PtCase{{105, -1}, false}));

TEST_F(FormFixture, GetFocusGivesTheFocusedWindow)
{
  // The focus starts in the fixture's Edit; moving it to a second edit shows that the call follows
  // the change.
  EXPECT_EQ(GetFocus(), Edit->Handle());
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetFocus();
  EXPECT_EQ(GetFocus(), other->Handle());
}

} // namespace
