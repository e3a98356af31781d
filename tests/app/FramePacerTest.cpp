#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/FramePacer.h"

namespace vk::app {
namespace {

// A clock of 600 ticks a second (10 a frame at 60 fps) that moves only when a frame "works" or
// the pacer sleeps; the sleeps are recorded instead of taken.
struct FakeTime {
  uint64_t now = 1000;
  std::vector<uint64_t> sleeps;
  PacerClock Clock() {
    return {[this] { return now; }, 600,
            [this](uint64_t ticks) {
              sleeps.push_back(ticks);
              now += ticks;
            }};
  }
};

TEST(FramePacer, SleepsTheRestOfEachFrameAndStartsAfreshAfterAStall) {
  FakeTime time;
  FramePacer pacer(60, nullptr, time.Clock());
  // Work per frame in ticks: quick frames sleep the rest of their 10; a frame over its time is
  // made up by the next one only; a long stall does not lead to a burst of unpaced frames.
  struct Step {
    uint64_t work;
    std::vector<uint64_t> sleeps;
  };
  const std::vector<Step> steps{
      {3, {}},              // the first frame sets the beat
      {3, {7}},             // due 10 after the first end
      {4, {6}},  {13, {}},  // 3 late: no sleep
      {2, {5}},             // catching up those 3
      {100, {}},            // a stall: the beat starts again from here
      {1, {9}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.work);
    time.sleeps.clear();
    time.now += step.work;
    pacer.EndFrame();
    EXPECT_EQ(time.sleeps, step.sleeps);
  }
  EXPECT_EQ(pacer.FramesPerSecond(), 60);
}

TEST(FramePacer, TheDisplayRateFallsBackToSixtyWithoutAWindow) {
  EXPECT_EQ(FramePacer::DisplayRate(nullptr), 60);
}

}  // namespace
}  // namespace vk::app
