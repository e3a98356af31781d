/*
 * Checks tween time frame by frame: easing, loops, delays, pauses, time scale, odd durations and
 * paced steps. Nearly every test turns a duration into frames at 60 a second, stops one frame
 * short of an event to show that it has not happened, then steps once more to show that it has.
 * Values in flight are compared with a small tolerance, while end values are mostly compared
 * exactly. The last test turns on pacing for its engine, which changes how tweens with steps
 * report the next frame they need.
 */
#include <gtest/gtest.h>

#include "platform/tween/Fixture.h"

namespace vk::tween::testing {
namespace {

using engine::Component;
using engine::Engine;
using engine::TransformKind;
using engine::Vector2;

class TimingTest : public TweenFixture {};

TEST_F(TimingTest, ScaleLandsExactlyOnTheLastFrameAndCompletesOnce) {
  auto* obj = Make();
  obj->transform->SetLocalScale({0.7f, 0.2f, 0.2f});
  int completed = 0;
  // 0.7 + (0.1 - 0.7) is not 0.1 in floats: the last frame must set the end value itself.
  const Vector3 end{0.1f, 0.7f, 1.0f};
  const Tween t = Scale(obj->transform, end, 0.3f).OnComplete([&] { ++completed; });

  Frames(17);  // 0.3 s is 18 frames
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(t.IsActive());
  // OutQuad by default: 17/18 of the time is 1 - (1/18)^2 of the way.
  const float k = 1 - 1.0f / 324;
  // Each axis has its own distance: x falls by 0.6, y rises by 0.5 and z by 0.8, all at the same
  // eased fraction.
  ExpectNear(obj->transform->LocalScale(),
             Vector3{0.7f - 0.6f * k, 0.2f + 0.5f * k, 0.2f + 0.8f * k});

  Frames(1);
  EXPECT_EQ(obj->transform->LocalScale(), end);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  // Long after the end: neither a second completion nor a late write may come.
  Frames(30);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(obj->transform->LocalScale(), end);
  EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TimingTest, EveryTransformPropertyFollowsItsEaseAndEndsExactly) {
  auto* parent = Make("parent", TransformKind::Rect);
  // With the parent moved and scaled, local and world values differ: the world end (0, 50, 0) is
  // local (-50, 25, 0), so a mix-up of the two spaces would show.
  parent->transform->SetLocalPosition({100, 0, 0});
  parent->transform->SetLocalScale({2, 2, 2});
  parent->Rect()->sizeDelta = {400, 400};
  auto* obj = engine.CreateObject("child", parent->transform, TransformKind::Rect);
  auto* tr = obj->transform;

  const struct {
    const char* name;
    // A function rather than a finished tween, so that each tween is created inside the loop,
    // after the transform has been reset.
    std::function<Tween()> make;
    std::function<Vector3()> read;
    Vector3 start, end;
    Ease ease;
  } cases[] = {
      {"scale",
       [&] { return Scale(tr, 3.0f, 1); },
       [&] { return tr->LocalScale(); },
       {1, 1, 1},
       {3, 3, 3},
       Ease::Linear},
      {"local",
       [&] {
         return MoveLocal(tr, {10, -20, 4}, 1);
       },
       [&] { return tr->LocalPosition(); },
       {0, 0, 0},
       {10, -20, 4},
       Ease::InQuad},
      {"world",
       [&] {
         return Move(tr, {0, 50, 0}, 1);
       },
       [&] { return tr->Position(); },
       {100, 0, 0},
       {0, 50, 0},
       Ease::OutBack},
      {"anchor",
       [&] {
         return AnchorPos(obj->Rect(), Vector2{30, 200}, 1);
       },
       [&] {
         const Vector2 a = obj->Rect()->anchoredPosition;
         return Vector3{a.x, a.y, 0};
       },
       {0, 0, 0},
       {30, 200, 0},
       Ease::OutSine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tr->SetLocalScale({1, 1, 1});
    tr->SetLocalPosition({0, 0, 0});
    c.make().SetEase(c.ease);
    // A quarter of the one-second tween; the expected point is the ease at 0.25 applied to the
    // whole distance.
    Frames(15);
    const float k = Evaluate(c.ease, 0.25f);
    ExpectNear(c.read(), c.start + (c.end - c.start) * k, 1e-3f);
    Frames(45);
    if (std::string(c.name) == "world")
      ExpectNear(c.read(), c.end, 1e-4f);  // through the parent's inverse: near, not bit-exact
    else
      EXPECT_EQ(c.read(), c.end);
  }
}

TEST_F(TimingTest, LoopsRestartYoyoAndIncrement) {
  const struct {
    int loops;
    LoopType type;
    // A loop is 30 frames, so frame 40 is 10 frames into the second. Restart shows 10/3, Yoyo
    // comes back from 10 to 20/3, and Incremental adds 10/3 to the 10 already gained.
    float at40;  // frame 40 is a third into the second loop
    float atEnd;
  } cases[] = {
      {3, LoopType::Restart, 10.0f / 3, 10},
      {2, LoopType::Yoyo, 20.0f / 3, 0},
      {3, LoopType::Yoyo, 20.0f / 3, 10},
      {3, LoopType::Incremental, 40.0f / 3, 30},
  };
  for (const auto& c : cases) {
    // Loops and type in one number, since the loop count alone does not tell the cases apart.
    SCOPED_TRACE(c.loops * 10 + static_cast<int>(c.type));
    auto* obj = Make();
    int steps = 0, completed = 0;
    MoveLocal(obj->transform, {10, 0, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completed; });
    Frames(40);
    EXPECT_NEAR(obj->transform->LocalPosition().x, c.at40, 1e-4f);
    // Stops one frame before the end: for three loops, 40 and 49 make 89 of 90.
    Frames(c.loops * 30 - 40 - 1);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(obj->transform->LocalPosition().x, c.atEnd);
    // The final loop reports its step too, besides the completion.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completed, 1);
    engine.DestroyImmediate(obj);
  }

  auto* once = Make();
  // Zero loops plays as one. The end value of 2 shows that the yoyo made no return trip.
  const Tween t = Scale(once->transform, 2.0f, 0.5f).SetLoops(0, LoopType::Yoyo);
  Frames(30);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(once->transform->LocalScale(), (Vector3{2, 2, 2}));
}

TEST_F(TimingTest, EndlessLoopKeepsGoingUntilCompletedWhichFinishesTheLoopInProgress) {
  auto* obj = Make();
  int steps = 0, completed = 0;
  Tween t = MoveLocal(obj->transform, {10, 0, 0}, 0.5f)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo)
                .OnStepComplete([&] { ++steps; })
                .OnComplete([&] { ++completed; });
  // 1000 is 33 loops of 30 frames plus 10, which gives 33 steps.
  Frames(1000);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(steps, 33);
  EXPECT_EQ(completed, 0);
  // Frame 1000 is a third into loop 33, which runs backwards.
  EXPECT_NEAR(obj->transform->LocalPosition().x, 20.0f / 3, 1e-3f);

  // Completing an endless tween ends it where the current loop would: this one runs backwards, so
  // at 0 and not at 10.
  t.Complete();
  EXPECT_EQ(obj->transform->LocalPosition().x, 0);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TimingTest, TimeScaleDrivesScaledTweensOnly) {
  auto* a = Make("a");
  auto* b = Make("b");
  Scale(a->transform, 2.0f, 0.5f);
  Scale(b->transform, 2.0f, 0.5f).SetUpdate(TimeMode::Unscaled);

  // At scale 0 game time stands still: a must not move in 30 frames, while b, on unscaled time,
  // finishes its whole 0.5 s.
  engine.SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(a->transform->LocalScale(), Vector3::One());
  EXPECT_EQ(b->transform->LocalScale(), (Vector3{2, 2, 2}));

  engine.SetTimeScale(0.5f);  // the remaining 0.5 s of game time takes 60 frames
  Frames(59);
  EXPECT_LT(a->transform->LocalScale().x, 2);
  Frames(1);
  EXPECT_EQ(a->transform->LocalScale(), (Vector3{2, 2, 2}));
}

TEST_F(TimingTest, DelayWaitsThenReadsTheStartValueWhenItStarts) {
  auto* obj = Make();
  int started = 0;
  MoveLocal(obj->transform, {10, 0, 0}, 0.3f).SetEase(Ease::Linear).SetDelay(0.2f).OnStart([&] {
    ++started;
  });
  // 6, 5 and 1 make the 12 frames of the delay; the move in between must be what the tween starts
  // from.
  Frames(6);
  obj->transform->SetLocalPosition({4, 0, 0});  // moved by something else during the delay
  Frames(5);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(obj->transform->LocalPosition().x, 4);
  Frames(1);  // 0.2 s: starts here, from where the object is now
  EXPECT_EQ(started, 1);
  EXPECT_EQ(obj->transform->LocalPosition().x, 4);
  Frames(9);
  // Halfway through the 18 frames from 4 to 10 is 7; a start value read at creation would have
  // given 5.
  EXPECT_NEAR(obj->transform->LocalPosition().x, 7, 1e-4f);
  Frames(9);
  EXPECT_EQ(obj->transform->LocalPosition().x, 10);
  EXPECT_EQ(started, 1);
}

TEST_F(TimingTest, FromRelativeAndZeroDuration) {
  auto* obj = Make();
  auto* tr = obj->transform;
  tr->SetLocalPosition({1, 2, 3});

  Scale(tr, 0.0f, 0.5f).From();
  EXPECT_EQ(tr->LocalScale(), Vector3::Zero());  // shown at once, before any frame
  // Relative: the end is the present position plus the argument, (1, 2, 3) plus (5, 0, 0).
  MoveLocal(tr, {5, 0, 0}, 0.5f).SetRelative();
  Frames(30);
  EXPECT_EQ(tr->LocalScale(), Vector3::One());
  EXPECT_EQ(tr->LocalPosition(), (Vector3{6, 2, 3}));

  // Both together: the offset gives the starting point, y 12, and the tween runs back to where the
  // object stood.
  MoveLocal(tr, {0, 10, 0}, 0.5f).SetRelative().From();
  EXPECT_EQ(tr->LocalPosition(), (Vector3{6, 12, 3}));
  Frames(30);
  EXPECT_EQ(tr->LocalPosition(), (Vector3{6, 2, 3}));

  int completed = 0;
  // Even with no duration the value waits for the next tween pass, which leaves time to attach
  // callbacks.
  Scale(tr, 4.0f, 0).OnComplete([&] { ++completed; });
  EXPECT_EQ(tr->LocalScale(), Vector3::One());
  Frames(1);
  EXPECT_EQ(tr->LocalScale(), (Vector3{4, 4, 4}));
  EXPECT_EQ(completed, 1);
}

TEST_F(TimingTest, NonsenseTimesAreTamedNotTrusted) {
  auto* obj = Make();
  // A duration that is not a number acts as zero and a negative delay as none, so one frame
  // finishes it.
  Scale(obj->transform, 2.0f, NAN).SetDelay(-3);
  Frames(1);
  EXPECT_EQ(obj->transform->LocalScale(), (Vector3{2, 2, 2}));

  // A huge duration must leave a running tween, and a delay that is not a number must not stop it.
  // The check on Duration asks only for a large value, not for 1e30 itself.
  const Tween forever = MoveLocal(obj->transform, {1, 0, 0}, 1e30f).SetDelay(NAN);
  const Tween shake = ShakePosition(obj->transform, 1e30f, 1.0f, 1 << 30);
  Frames(2);
  EXPECT_TRUE(forever.IsActive());
  EXPECT_TRUE(shake.IsActive());
  EXPECT_GT(forever.Duration(), 1e6f);
}

TEST_F(TimingTest, PauseHoldsTheTweenAndPlayResumesIt) {
  auto* obj = Make();
  Tween t = MoveLocal(obj->transform, {30, 0, 0}, 0.5f).SetEase(Ease::Linear);
  Frames(10);
  t.Pause();
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  Frames(20);
  EXPECT_NEAR(obj->transform->LocalPosition().x, 10, 1e-4f);
  // Ten frames are 1/6 s; the 20 paused frames do not count, so 20 of the 30 are left after Play.
  EXPECT_NEAR(t.Elapsed(), 1.0f / 6, 1e-6f);
  t.Play();
  EXPECT_TRUE(t.IsPlaying());
  Frames(19);
  EXPECT_TRUE(t.IsActive());
  Frames(1);
  EXPECT_EQ(obj->transform->LocalPosition().x, 30);
  EXPECT_FALSE(t.IsActive());
}

// Makes its tween from Tick, once for each time go is set, so the test decides in which frame that
// happens.
struct Starter : Component {
  bool go = false;
  Tween made;
  void Tick() override {
    if (!go) return;
    go = false;
    made = MoveLocal(transform, {60, 0, 0}, 1).SetEase(Ease::Linear);
  }
};

TEST_F(TimingTest, MadeInUpdateMovesThatFrameMadeInACallbackWaitsForTheNext) {
  auto* obj = Make();
  auto* starter = obj->AddComponent<Starter>();
  Frames(1);
  starter->go = true;
  Frames(1);
  // 60 units in 60 frames is one a frame: a tween made in Tick already gets its first step in that
  // frame's tween pass.
  EXPECT_NEAR(obj->transform->LocalPosition().x, 1, 1e-4f);

  auto* other = Make("other");
  // A zero duration completes during the tween pass, so the move is created in the middle of that
  // pass and must not be stepped by it.
  Scale(other->transform, 2.0f, 0).OnComplete([&] {
    MoveLocal(other->transform, {60, 0, 0}, 1).SetEase(Ease::Linear);
  });
  Frames(1);
  EXPECT_EQ(other->transform->LocalPosition().x, 0);
  Frames(1);
  EXPECT_NEAR(other->transform->LocalPosition().x, 1, 1e-4f);
}

}  // namespace
}  // namespace vk::tween::testing

namespace vk::tween::testing {
namespace {

class PacedStepsTest : public TweenFixture {};

// First runs the tween unpaced, where steps have no effect, then paced, where the value changes
// only at the four steps and the time to the next one can be asked for.
TEST_F(PacedStepsTest, AStepTweenShowsItsStepsOnlyWhilePacedAndEndsOnTime) {
  auto* obj = Make();
  float shown = 0;
  int completed = 0;
  const auto make = [&] {
    // The tween reads its start from shown, which the earlier run has left above zero.
    shown = 0;
    return Float(
               obj, [&] { return shown; }, [&](float v) { shown = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetSteps(4)
        .OnComplete([&] { ++completed; });
  };
  make();
  Frames(10);  // unpaced: every frame moves, at 10/60 of the way
  EXPECT_NEAR(shown, 10.0f / 60, 1e-4);
  EXPECT_TRUE(NeedsEveryFrame());
  EXPECT_FALSE(TicksToNextStep());
  // Killed, not completed, so completed is still 0 when the paced run begins.
  KillAll();
  Frames(1);

  SetPacing(engine, true);
  make();
  // Shown is the number of whole 15-frame steps times 0.25. After 1, 14, 15, 44, 45 and 59 frames
  // in total that is 0, 0, 1, 2, 3 and 3 steps; at 44 the next is one frame away, at 45 a full
  // 0.25 s.
  const struct {
    int frames;  // more frames of 1/60 s; a step is 15 of them
    float shown;
    double nextStepSeconds;
  } cases[] = {{1, 0.0f, 14.0 / 60}, {13, 0.0f, 1.0 / 60}, {1, 0.25f, 0.25},
               {29, 0.5f, 1.0 / 60}, {1, 0.75f, 0.25},     {14, 0.75f, 1.0 / 60}};
  int frames = 0;
  for (const auto& c : cases) {
    Frames(c.frames);
    frames += c.frames;
    EXPECT_FLOAT_EQ(shown, c.shown) << frames;
    EXPECT_FALSE(NeedsEveryFrame());
    // Has to be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(TicksToNextStep()) << frames;
    EXPECT_NEAR(engine::TicksToSeconds(*TicksToNextStep()), c.nextStepSeconds, 1e-6) << frames;
  }
  EXPECT_EQ(completed, 0);
  Frames(1);  // 60 frames: the end, exactly and once
  EXPECT_FLOAT_EQ(shown, 1.0f);
  EXPECT_EQ(completed, 1);
  // With the tween finished there is no step left to wait for.
  EXPECT_FALSE(TicksToNextStep());

  // A tween without steps keeps the window drawing while paced.
  Float(
      obj, [&] { return shown; }, [&](float v) { shown = v; }, 0.0f, 1.0f);
  EXPECT_TRUE(NeedsEveryFrame());
}

}  // namespace
}  // namespace vk::tween::testing
