/*
 * Checks the easing curves through Evaluate, which takes a curve, a time and optional shape
 * values. Some tests cover rules shared by the curves, namely exact ends, clamped time and mirror
 * symmetry; others compare single points with known results or measure how far the overshooting
 * curves go.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

using vk::tween::Ease;
using vk::tween::Evaluate;
using vk::tween::kEaseCount;

namespace {

// Lets a loop reach the curves by number, which relies on the enumerators running from 0 to
// kEaseCount - 1 without gaps.
Ease At(int i) {
  return static_cast<Ease>(i);
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneExactlyAndClampsTime) {
  for (int i = 0; i < kEaseCount; ++i) {
    SCOPED_TRACE(i);
    // The ends are compared exactly, so a finished tween lands on its target without rounding
    // error. Times outside 0..1 take the nearer end, and NaN counts as 0.
    EXPECT_EQ(Evaluate(At(i), 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(At(i), 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(At(i), -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(At(i), 7.0f), 1.0f);
    EXPECT_EQ(Evaluate(At(i), NAN), 0.0f);
    // Continuous near the ends: no curve jumps on its first or last frame.
    EXPECT_NEAR(Evaluate(At(i), 1e-4f), 0.0f, 0.02f);
    EXPECT_NEAR(Evaluate(At(i), 1 - 1e-4f), 1.0f, 0.02f);
  }
}

TEST(EaseTest, KnownMidpoints) {
  // The values follow from the formulas. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and at 0.75 it
  // is 1 - 2 * 0.25^2 = 0.875. Back and Elastic may leave the range 0..1, as 1.0876975 and
  // -0.0876975 show.
  const struct {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::OutQuart, 0.5f, 0.9375f},    {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::OutCirc, 0.5f, 0.86602540f},
      {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutElastic, 0.5f, 1.015625f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

// In and Out curves mirror each other, and every InOut curve is point-symmetric about its middle;
// a slip in one formula breaks one of these.
TEST(EaseTest, InOutAndInOutFamiliesAreMirrorImages) {
  // The order within a row matters: In, Out, InOut. The loop below reads them by position.
  const Ease families[][3] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  for (const auto& f : families) {
    SCOPED_TRACE(static_cast<int>(f[0]));
    for (float t = 0.05f; t < 1; t += 0.1f) {
      EXPECT_NEAR(Evaluate(f[0], t), 1 - Evaluate(f[1], 1 - t), 1e-4f);
      EXPECT_NEAR(Evaluate(f[2], t), 1 - Evaluate(f[2], 1 - t), 2e-4f);
    }
    // The samples run 0.05, 0.15 and so on, passing from 0.45 to 0.55, so the middle, where the
    // two halves meet, is checked on its own.
    EXPECT_NEAR(Evaluate(f[2], 0.5f), 0.5f, 1e-4f);
  }
}

TEST(EaseTest, ShapeKnobsChangeBackAndElastic) {
  // No overshoot turns Back into a plain cubic.
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.4f, {0.0f, 0.3f}), Evaluate(Ease::OutCubic, 0.4f), 1e-6f);
  // Each peak is the highest value over samples 0.01 apart, so anything above 1 is overshoot. The
  // first shape value is the overshoot for Back and the amplitude for Elastic; the second stays at
  // 0.3 in these calls.
  float peakSoft = 0, peakHard = 0, springSoft = 0, springHard = 0;
  for (float t = 0; t <= 1; t += 0.01f) {
    peakSoft = std::max(peakSoft, Evaluate(Ease::OutBack, t));
    peakHard = std::max(peakHard, Evaluate(Ease::OutBack, t, {4.0f, 0.3f}));
    springSoft = std::max(springSoft, Evaluate(Ease::OutElastic, t));
    springHard = std::max(springHard, Evaluate(Ease::OutElastic, t, {2.0f, 0.3f}));
  }
  EXPECT_GT(peakSoft, 1.05f);
  EXPECT_GT(peakHard, peakSoft + 0.1f);
  // A bigger amplitude swings further past the end value.
  EXPECT_GT(springSoft, 1.2f);
  EXPECT_GT(springHard, springSoft + 0.1f);
}

}  // namespace
