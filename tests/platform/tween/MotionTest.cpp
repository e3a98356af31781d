/*
 * Checks the paths that punches, shakes, rotations, colours and plain floats take between start
 * and end, not just where they land. Most tests step frame by frame, gather the extremes in a
 * Range, and then demand that the last frame gives the start or end value back exactly. Tests that
 * depend on random numbers build an engine of their own from a fixed seed, so that their results
 * can be repeated and compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/tween/Fixture.h"

namespace vk::tween::testing {
namespace {

using engine::Color;
using engine::Engine;
using engine::Quaternion;

class MotionTest : public TweenFixture {};

// Starts inverted, so the first Add sets both ends; before that min is above max.
struct Range {
  float min = 1e9f, max = -1e9f;
  void Add(float v) {
    min = std::min(min, v);
    max = std::max(max, v);
  }
};

TEST_F(MotionTest, PunchJabsOutAndSettlesExactlyOnTheStartValue) {
  const struct {
    float elasticity;
    bool swingsBack;
  } cases[] = {{1.0f, true}, {0.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elasticity);
    auto* obj = Make();
    // Uneven on purpose: settling on a default scale of one would not pass. The punch is along x
    // alone, so y must stay bit-exact throughout.
    const Vector3 start{1.2f, 0.9f, 1.0f};
    obj->transform->SetLocalScale(start);
    int completed = 0;
    PunchScale(obj->transform, {0.5f, 0, 0}, 0.5f, 6, c.elasticity)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completed; });
    Range x;
    // The punch lasts 30 frames; the 29 sampled here are those in flight, and the last is checked
    // on its own below.
    for (int i = 0; i < 29; ++i) {
      Frames(1);
      x.Add(obj->transform->LocalScale().x);
      EXPECT_EQ(obj->transform->LocalScale().y, start.y);
    }
    EXPECT_GT(x.max, start.x + 0.35f);  // the first swing nearly reaches start + punch
    EXPECT_LE(x.max, start.x + 0.5f);
    // With elasticity 1 the swing passes below the start value; with 0 it stays on the punch's
    // side, give or take float rounding.
    if (c.swingsBack)
      EXPECT_LT(x.min, start.x - 0.1f);
    else
      EXPECT_GE(x.min, start.x - 1e-6f);
    Frames(1);
    EXPECT_EQ(obj->transform->LocalScale(), start);
    EXPECT_EQ(completed, 1);
  }

  auto* turner = Make("turner");
  turner->transform->SetLocalEulerAngles({0, 0, 33});
  const Quaternion before = turner->transform->LocalRotation();
  PunchRotation(turner->transform, {0, 0, 25}, 0.3f);
  Frames(5);
  EXPECT_NE(turner->transform->LocalRotation(), before);
  // 5 and 13 make the 18 frames of 0.3 s, after which the rotation must equal the old one exactly.
  Frames(13);
  EXPECT_EQ(turner->transform->LocalRotation(), before);
}

// Less motion: a punch and a shake keep their time and callbacks but move nothing, and a shake
// draws the same random numbers, so what the game draws next is the same either way.
TEST(ReducedMotionTest, KeepsTheTimeAndTheRandomNumbersButMovesNothing) {
  struct Run {
    bool moved = false;
    int completedAt = -1;
    int nextRandom = 0;
  };
  const auto run = [](bool reduced) {
    // The switch takes no engine, so it is set before this run's engine and tweens exist and put
    // back before returning, or it would carry over into other tests.
    SetReducedMotion(reduced);
    Engine e(7);
    auto* obj = e.CreateObject("coin");
    const Vector3 start{1, 1, 1};
    obj->transform->SetLocalScale(start);
    Run r;
    int frame = 0;
    // Captures frame by reference, so completedAt records the loop's count at the moment of
    // completion; -1 would mean it never came.
    PunchScale(obj->transform, {0.5f, 0.5f, 0}, 0.5f, 6).OnComplete([&] { r.completedAt = frame; });
    ShakePosition(obj->transform, 0.5f, Vector3{3, 2, 0}, 20);
    // Both tweens last 30 frames; running 40 makes sure that each has finished drawing random
    // numbers.
    for (frame = 1; frame <= 40; ++frame) {
      e.Step(1.0 / 60);
      r.moved = r.moved || obj->transform->LocalScale() != start ||
                obj->transform->LocalPosition() != Vector3{};
    }
    // One further draw stands in for the whole sequence: it matches between runs only if the shake
    // used up equally many numbers in both.
    r.nextRandom = e.random.Range(0, 1000000);
    SetReducedMotion(false);
    return r;
  };
  const Run normal = run(false);
  const Run reduced = run(true);
  EXPECT_TRUE(normal.moved);
  EXPECT_FALSE(reduced.moved);
  EXPECT_GT(reduced.completedAt, 0);
  EXPECT_EQ(reduced.completedAt, normal.completedAt);
  EXPECT_EQ(reduced.nextRandom, normal.nextRandom);
}

// Returns the position after each of the shake's 30 frames. A new engine per call means the path
// depends on nothing but the seed and the randomness.
std::vector<Vector3> ShakePath(uint64_t seed, float randomness) {
  Engine e(seed);
  auto* obj = e.CreateObject("coin");
  obj->transform->SetLocalPosition({5, 5, 0});
  ShakePosition(obj->transform, 0.5f, Vector3{3, 2, 0}, 20, randomness);
  std::vector<Vector3> path;
  for (int i = 0; i < 30; ++i) {
    e.Step(1.0 / 60);
    path.push_back(obj->transform->LocalPosition());
  }
  return path;
}

TEST_F(MotionTest, ShakeStaysWithinStrengthRepeatsPerSeedAndEndsOnTheStartValue) {
  const std::vector<Vector3> path = ShakePath(7, 90);
  Range x, y;
  // Leaves out the last point, which is the return to the start and has its own check.
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    x.Add(path[i].x);
    y.Add(path[i].y);
    EXPECT_EQ(path[i].z, 0);
  }
  EXPECT_EQ(path.back(), (Vector3{5, 5, 0}));
  // Start plus or minus strength: x is 5 with 3 either way, so 2 to 8, and y is 5 with 2 either
  // way, so 3 to 7.
  EXPECT_LE(x.max, 8 + 1e-4f);
  EXPECT_GE(x.min, 2 - 1e-4f);
  EXPECT_LE(y.max, 7 + 1e-4f);
  EXPECT_GE(y.min, 3 - 1e-4f);
  EXPECT_GT(x.max - x.min, 1.0f);  // it does shake
  EXPECT_GT(y.max - y.min, 0.5f);

  EXPECT_EQ(ShakePath(7, 90), path);
  EXPECT_NE(ShakePath(8, 90), path);

  // Without randomness every jolt points straight back: the path stays on one line.
  const std::vector<Vector3> line = ShakePath(7, 0);
  // The first jolt fixes the line. The cross product below is zero for any offset along it, in
  // either direction, and for the final offset of zero.
  const Vector3 d = (line[0] - Vector3{5, 5, 0}).Normalized();
  for (const Vector3& p : line) {
    const Vector3 off = p - Vector3{5, 5, 0};
    EXPECT_NEAR(off.x * d.y - off.y * d.x, 0, 1e-3f);
  }
}

TEST_F(MotionTest, ShakeRotationTurnsAboutZAndGivesTheRotationBack) {
  auto* obj = Make();
  obj->transform->SetLocalEulerAngles({0, 0, 10});
  const Quaternion before = obj->transform->LocalRotation();
  ShakeRotation(obj->transform, 0.5f, 15.0f);
  Range z;
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    const Vector3 e = obj->transform->LocalEulerAngles();
    // Maps an angle from 0 to 360 onto -180 to 180, so that 359.9 reads as -0.1 and not as a large
    // turn; for z, 350 becomes -10.
    EXPECT_NEAR(std::fmod(e.x + 180, 360) - 180, 0, 1e-3f);
    EXPECT_NEAR(std::fmod(e.y + 180, 360) - 180, 0, 1e-3f);
    z.Add(std::fmod(e.z + 180, 360) - 180);
  }
  EXPECT_GE(z.min, 10 - 15 - 1e-2f);
  EXPECT_LE(z.max, 10 + 15 + 1e-2f);
  EXPECT_GT(z.max - z.min, 5);
  Frames(1);
  EXPECT_EQ(obj->transform->LocalRotation(), before);
}

TEST_F(MotionTest, RotateTakesTheShortWayUnlessToldToGoBeyond) {
  // From 10 degrees, Fast to 350 turns back by 20 and is at 0 halfway; to -30 it turns back by 40
  // and is at -10, read as 350. Beyond 360, 350 is a turn of 340 with 180 halfway, and 730 is two
  // full turns with 370 halfway, read as 10.
  const struct {
    RotateMode mode;
    float end;
    float atHalf;  // z angle in degrees, in [0, 360)
  } cases[] = {
      {RotateMode::Fast, 350, 0},
      {RotateMode::Fast, -30, 350},
      {RotateMode::FastBeyond360, 350, 180},
      {RotateMode::FastBeyond360, 730, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    auto* obj = Make();
    obj->transform->SetLocalEulerAngles({0, 0, 10});
    Rotate(obj->transform, {0, 0, c.end}, 1, c.mode).SetEase(Ease::Linear);
    Frames(30);
    const float z = obj->transform->LocalEulerAngles().z;
    // Distance around the circle: 359.99 against 0 counts as 0.01, not 359.99.
    EXPECT_NEAR(std::min(std::fabs(z - c.atHalf), 360 - std::fabs(z - c.atHalf)), 0, 1e-2f);
    Frames(30);
    // The second fmod brings negative ends into range: -30 becomes 330, while 730 becomes 10.
    const float expected = std::fmod(std::fmod(c.end, 360) + 360, 360);
    EXPECT_NEAR(obj->transform->LocalEulerAngles().z, expected, 1e-2f);
  }
}

TEST_F(MotionTest, ColourAndFadeGoThroughTheGetterAndSetter) {
  auto* obj = Make();
  Color tint{1, 0, 0, 1};
  int writes = 0;
  auto get = [&] { return tint; };
  auto set = [&](Color c) {
    tint = c;
    ++writes;
  };
  ColorTo(obj, get, set, Color{0, 0.5f, 1, 0.5f}, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(tint.r, 0.5f, 1e-5f);
  EXPECT_NEAR(tint.g, 0.25f, 1e-5f);
  EXPECT_NEAR(tint.a, 0.75f, 1e-5f);
  Frames(15);
  EXPECT_EQ(tint, (Color{0, 0.5f, 1, 0.5f}));
  // One write per frame, none extra at the start or the end.
  EXPECT_EQ(writes, 30);

  // A fade leaves the other channels to whoever else sets them.
  Fade(obj, get, set, 0, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  // Written from outside in mid-fade; it survives only because the fade changes alpha on the
  // colour as it is now, not on one remembered from its start.
  tint.r = 0.9f;
  Frames(15);
  EXPECT_EQ(tint, (Color{0.9f, 0.5f, 1, 0}));

  float coins = 10;
  // No owner is needed. From makes 250 the starting value at once and plays back to the 10 that
  // was there.
  Float(
      nullptr, [&] { return coins; }, [&](float v) { coins = v; }, 250, 0.5f)
      .From();
  EXPECT_EQ(coins, 250);
  Frames(30);
  EXPECT_EQ(coins, 10);

  // Without a getter there is no start value to read, so no tween is made and the handle is
  // inactive.
  EXPECT_FALSE(Float(
                   obj, nullptr, [](float) {}, 1, 1)
                   .IsActive());
}

}  // namespace
}  // namespace vk::tween::testing
