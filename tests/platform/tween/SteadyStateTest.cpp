/*
 * Checks that stepping frames with many live tweens makes no heap allocation. It starts looping
 * tweens and sequences on 200 objects, warms up, then compares AllocationCount before and after
 * 120 frames.
 */
#include <gtest/gtest.h>

#include "platform/tween/Fixture.h"

namespace vk::tween::testing {
// Heap allocations made by this test program so far (AllocationCounter.cpp).
long AllocationCount();
}  // namespace vk::tween::testing

namespace vk::tween::testing {
namespace {

using engine::Color;

class SteadyStateTest : public TweenFixture {};

TEST_F(SteadyStateTest, FramesOfRunningTweensDoNotAllocate) {
  int updates = 0;
  Color tint;
  float fill = 0;
  for (int i = 0; i < 200; ++i) {
    auto* obj = Make();
    Scale(obj->transform, 1.5f, 0.4f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&] { ++updates; });
    ShakePosition(obj->transform, 0.7f, 3.0f).SetLoops(-1);
    Fade(
        obj, [&] { return tint; }, [&](Color c) { tint = c; }, 0, 0.3f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetId("blink");
    auto seq = NewSequence(obj);
    seq.Append(Float(
                   obj, [&] { return fill; }, [&](float v) { fill = v; }, 1, 0.2f))
        .AppendCallback([&] { ++updates; })
        .SetLoops(-1);
  }
  engine.StepFrames(10);
  // Finished tweens give their slots back without allocating either.
  for (int i = 0; i < 50; ++i) Scale(Make()->transform, 2.0f, 0.1f);
  engine.StepFrames(10);
  // These last 6 frames and are still running when counting starts, so their finish falls inside
  // the measured stretch.
  for (int i = 0; i < 50; ++i) Scale(Make()->transform, 2.0f, 0.1f);

  // Taken after the last object and tween are made, since only the stepping is measured.
  const long before = AllocationCount();
  engine.StepFrames(120);
  EXPECT_EQ(AllocationCount() - before, 0);
  // Proves the tweens really ran: the 200 OnUpdate callbacks alone give 24000 calls in 120 frames,
  // and the warm-up adds more.
  EXPECT_GT(updates, 200 * 120);
}

}  // namespace
}  // namespace vk::tween::testing
