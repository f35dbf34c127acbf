/*
 * Checks text layout, size fitting, font loading and UTF-8 decoding without a GL context. The
 * fixture loads one installed font before each of its tests and skips the test when there is none,
 * so expectations are built from that font's own metrics. Layout coordinates run upward from the
 * box's bottom-left corner: a line's top is its baseline plus the ascent, and its bottom is the
 * baseline plus a negative descent.
 */
#include <gtest/gtest.h>

#include "backend/video/TextLayout.h"

namespace bl {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string path = FindFont(false);
    if (path.empty() || !font.Load(path)) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  // Where glyph i ends: its x plus its advance at size 24, so it suits only text laid out at that
  // size.
  float Right(const LaidOutText& t, size_t i) const {
    return t.glyphs[i].x + font.Advance(t.glyphs[i].codepoint, 24.f);
  }
  FontFace font;
};

TEST_F(TextLayoutTest, WrapsAtWordsInsideTheBox) {
  LaidOutText t = LayoutText(font, "Drive into the bay between the white lines", 24.f, {200, 200},
                             TextAnchor::UpperLeft, true, 1.f);
  ASSERT_GE(t.lineWidths.size(), 3u);
  for (float w : t.lineWidths) EXPECT_LE(w, 200.f);
  for (size_t i = 0; i < t.glyphs.size(); ++i) EXPECT_LE(Right(t, i), 200.5f);
  // The first line's top touches the box's top.
  EXPECT_NEAR(t.glyphs[0].baseline + font.Ascent(24.f), 200.f, 0.01f);
  // Without wrapping it is one long line.
  LaidOutText one = LayoutText(font, "Drive into the bay between the white lines", 24.f, {200, 200},
                               TextAnchor::UpperLeft, false, 1.f);
  EXPECT_EQ(one.lineWidths.size(), 1u);
  EXPECT_GT(one.lineWidths[0], 200.f);
}

// A larger text size grows a label only as far as its box lets it, never below its own size.
TEST_F(TextLayoutTest, FitTextSizeGrowsWithinTheBox) {
  const glm::vec2 box{300, 60};
  EXPECT_EQ(FitTextSize(font, "OK", 24.f, 36.f, box, false, 1.f), 36.f) << "room to spare: the full size";
  const float fitted = FitTextSize(font, "Colour-blind friendly", 24.f, 36.f, box, false, 1.f);
  EXPECT_GT(fitted, 24.f);
  EXPECT_LT(fitted, 36.f);
  EXPECT_FALSE(LayoutText(font, "Colour-blind friendly", fitted, box, TextAnchor::UpperLeft, false, 1.f).Overflows(box));
  // One unit larger must spill, which holds the fitted size to within one unit of the largest that
  // fits.
  EXPECT_TRUE(LayoutText(font, "Colour-blind friendly", fitted + 1, box, TextAnchor::UpperLeft, false, 1.f).Overflows(box));
  const std::string tooLong = "Far too many words for this one small box";
  EXPECT_EQ(FitTextSize(font, tooLong, 24.f, 36.f, box, false, 1.f), 24.f) << "spilling already: its own size";
}

TEST_F(TextLayoutTest, AlignsLinesAndTheBlock) {
  const glm::vec2 box(300, 100);
  LaidOutText right = LayoutText(font, "Next", 24.f, box, TextAnchor::LowerRight, true, 1.f);
  EXPECT_NEAR(Right(right, right.glyphs.size() - 1), 300.f, 1.f);
  EXPECT_NEAR(right.glyphs[0].baseline, -font.Descent(24.f), 0.01f);
  LaidOutText mid = LayoutText(font, "Next", 24.f, box, TextAnchor::MiddleCenter, true, 1.f);
  float left = mid.glyphs[0].x, end = Right(mid, mid.glyphs.size() - 1);
  // Centred means equal margins: a word from 120 to 180 in a box 300 wide leaves 120 on both
  // sides.
  EXPECT_NEAR(left, 300.f - end, 1.5f);
  float top = mid.glyphs[0].baseline + font.Ascent(24.f), bottom = mid.glyphs[0].baseline + font.Descent(24.f);
  EXPECT_NEAR(top - 100.f, -bottom, 0.5f);
}

TEST_F(TextLayoutTest, BreaksLinesAndOverlongWords) {
  // The box is wide enough for either word, so only the newline breaks the text. The 1.5
  // multiplies the distance between baselines.
  LaidOutText t = LayoutText(font, "Level\ncleared", 24.f, {400, 100}, TextAnchor::UpperLeft, true, 1.5f);
  ASSERT_EQ(t.lineWidths.size(), 2u);
  EXPECT_NEAR(t.glyphs[0].baseline - t.glyphs.back().baseline, font.LineHeight(24.f) * 1.5f, 0.01f);
  // With no space to break at, the word itself has to be split to stay within 60.
  LaidOutText word = LayoutText(font, "Supercalifragilistic", 24.f, {60, 100}, TextAnchor::UpperLeft, true, 1.f);
  EXPECT_GT(word.lineWidths.size(), 2u);
  for (float w : word.lineWidths) EXPECT_LE(w, 60.5f);
}

TEST_F(TextLayoutTest, AFaceThatCannotBeReadIsNotLoadedAndAGoodOneLoadsAfterIt) {
  FontFace face;
  // A missing file, a readable file that is no font, and a directory.
  for (const char* bad : {"/nonexistent/face.ttf", "/proc/self/status", "/"}) {
    EXPECT_FALSE(face.Load(bad)) << bad;
    EXPECT_FALSE(face.loaded()) << bad;
  }
  ASSERT_TRUE(face.Load(FindFont(false)));
  EXPECT_NEAR(face.Advance('M', 24.f), font.Advance('M', 24.f), 1e-4f);
  int w = 0, h = 0, x0 = 0, y0 = 0;
  EXPECT_FALSE(face.Rasterize('M', 24.f, w, h, x0, y0).empty());
}

TEST(Utf8, DecodesAndReplacesBadBytes) {
  EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'A', 0xE9, 0x20AC}));
  // The literal is in two pieces because "b" would otherwise be read as another hex digit of the
  // escape.
  EXPECT_EQ(DecodeUtf8("\xFF" "b"), (std::vector<uint32_t>{0xFFFD, 'b'}));
  // E2 opens a three-byte sequence but only one more byte follows, so each of the two is replaced
  // separately.
  EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));  // cut short
}

}  // namespace
}  // namespace bl
