/*
 * Tests the comparison on 10 × 10 grey pictures with a few pixels nudged, and the PNG functions
 * through files in a temporary directory. The comparison tests run Compare first and then look at
 * its counts, its verdict, its message and its diff picture. The PNG tests write and read back a
 * small picture, then feed the loader a missing and a broken file and look for the file's name in
 * the error.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "golden/ImageDiff.h"
#include "support/TempDir.h"

namespace vk::golden {
namespace {

// 10 × 10: one pixel is exactly 1 % of the picture.
constexpr int kSide = 10;

Image Grey() {
  return Image::Filled(kSide, kSide, 100, 100, 100);
}

TEST(ImageDiffTest, CountsOnlyPixelsBeyondTheChannelTolerance) {
  const Tolerance tolerance{8, 0.005};
  struct Case {
    const char* what;
    int changedPixels;
    int channel;  // 0..3
    int delta;
    int64_t differing;
    bool passes;
  };
  // The tolerance allows 0.5 %, so a single counted pixel of the hundred already fails the
  // picture, while a hundred pixels off by exactly 8 count for nothing.
  const Case cases[] = {
      {"identical", 0, 0, 0, 0, true},
      {"every pixel off by the tolerance exactly", 100, 1, 8, 0, true},
      {"alpha alone beyond it", 1, 3, -9, 1, false},
      {"one pixel just beyond it is 1 %", 1, 2, 9, 1, false},
      {"darker counts as well as lighter", 3, 0, -50, 3, false},
  };
  for (const Case& c : cases) {
    Image actual = Grey();
    // Pixels change in reading order from the top left. The deltas keep each byte within 0..255
    // (50 to 109 for colours, 246 for alpha), so nothing wraps and the largest delta is the one in
    // the table.
    for (int i = 0; i < c.changedPixels; ++i) actual.At(i % kSide, i / kSide)[c.channel] += c.delta;
    const Comparison r = Compare(Grey(), actual, tolerance);
    EXPECT_TRUE(r.sameSize) << c.what;
    EXPECT_EQ(r.total, kSide * kSide) << c.what;
    EXPECT_EQ(r.differing, c.differing) << c.what;
    // The largest delta is recorded below the tolerance as well: the second case expects 8 with no
    // pixel counted.
    EXPECT_EQ(r.largestDelta, std::abs(c.delta)) << c.what;
    EXPECT_EQ(r.Passes(tolerance), c.passes) << c.what;
  }
}

TEST(ImageDiffTest, TheShareOfChangedPixelsDecides) {
  Image actual = Grey();
  actual.At(3, 4)[0] = 255;
  const Comparison r = Compare(Grey(), actual, {});
  // The same result is judged twice, since Passes reads just the share and the channel limit was
  // already spent in Compare.
  EXPECT_FALSE(r.Passes({8, 0.005}));
  EXPECT_TRUE(r.Passes({8, 0.01})) << "one pixel in a hundred is within 1 %";
  EXPECT_EQ(r.Describe(Grey(), actual),
            "1 of 100 pixels differ (1.000 %), by up to 155 in a channel");
}

TEST(ImageDiffTest, TheDiffMarksChangedPixelsRedAndKeepsTheRestFaint) {
  Image actual = Grey();
  actual.At(7, 2)[1] = 0;
  const Comparison r = Compare(Grey(), actual, {});
  ASSERT_EQ(r.diff.width, kSide);
  ASSERT_EQ(r.diff.height, kSide);
  const uint8_t* marked = r.diff.At(7, 2);
  EXPECT_EQ((std::array{marked[0], marked[1], marked[2], marked[3]}),
            (std::array<uint8_t, 4>{255, 0, 0, 255}));
  const uint8_t* kept = r.diff.At(0, 0);
  EXPECT_EQ(kept[0], kept[1]);
  EXPECT_EQ(kept[1], kept[2]);
  EXPECT_GT(kept[0], 160) << "faded towards white, so the red stands out";
  EXPECT_NE(kept[0], 255);
}

TEST(ImageDiffTest, DifferentSizesNeverPass) {
  // One extra column and one extra row, so width and height are each caught on their own.
  const Image wide = Image::Filled(kSide + 1, kSide, 100, 100, 100);
  const Image tall = Image::Filled(kSide, kSide + 1, 100, 100, 100);
  for (const Image* other : {&wide, &tall}) {
    const Comparison r = Compare(Grey(), *other, {8, 1.0});
    EXPECT_FALSE(r.sameSize);
    EXPECT_FALSE(r.Passes({8, 1.0})) << "not even with every pixel allowed to differ";
    EXPECT_TRUE(r.diff.rgba.empty());
  }
  EXPECT_EQ(Compare(Grey(), wide, {}).Describe(Grey(), wide),
            "the picture is 11 × 10, the golden 10 × 10");
}

TEST(ImageDiffTest, PngRoundTripKeepsEveryChannel) {
  const test::TempDir dir;
  // Four different channel values with a low alpha make swapped channels or premultiplied colours
  // show up in the byte comparison.
  Image image = Image::Filled(3, 2, 10, 20, 30, 40);
  // Marks the last pixel, so flipped or shifted rows would show too.
  image.At(2, 1)[0] = 250;
  std::string error;
  ASSERT_TRUE(SavePng(image, dir / "x.png", &error)) << error;
  const auto back = LoadPng(dir / "x.png", &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, image.rgba);
}

TEST(ImageDiffTest, AMissingOrBrokenPngIsAnErrorNotACrash) {
  const test::TempDir dir;
  std::string error;
  EXPECT_FALSE(LoadPng(dir / "missing.png", &error));
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
  {
    std::FILE* f = std::fopen((dir / "broken.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("\x89PNG not really", f);
    // Closing flushes the buffered bytes, so the loader below reads the whole broken file.
    std::fclose(f);
  }
  error.clear();
  EXPECT_FALSE(LoadPng(dir / "broken.png", &error));
  EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace vk::golden
