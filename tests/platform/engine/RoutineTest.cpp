/*
 * Checks coroutines, named delayed calls and the random source by stepping an engine frame by
 * frame and counting what has run. StartCoroutine runs a routine up to its first co_await inside
 * the call; later steps resume it when its wait is over. Tests therefore read the counter right
 * after starting and again on both sides of the frame where a wait should end. StepFrames advances
 * 1/60 s a frame, so 60 frames are one second at normal time scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"

using namespace vk::engine;

namespace {

struct Ticker : Component {
  std::vector<int64_t> ticksAt;  // frame numbers of each pass
  int passes = 0;
  float wait = 1.0f;
  Routine Loop() {
    for (;;) {
      ++passes;
      ticksAt.push_back(Time::FrameCount());
      co_await Wait(wait);
    }
  }
  Routine Realtime() {
    ++passes;
    co_await WaitRealtime(1.0f);
    ++passes;
  }
  Routine Frames() {
    ++passes;
    co_await NextFrame();
    ++passes;
    co_await EndOfFrame();
    ++passes;
  }
  RoutineId child;
  // Adds 1 where Parent adds 10, so the shared counter shows which of the two has finished: 1
  // means the child only, 11 means both.
  Routine Child() {
    co_await Wait(0.5f);
    ++passes;
  }
  Routine Parent() {
    child = StartCoroutine(Child());
    co_await WaitFor(child);
    passes += 10;
  }
  bool flag = false;
  Routine Until() {
    // The predicate reads the flag through this on later frames, so it needs the component to
    // outlive the wait.
    co_await WaitUntil([this] { return flag; });
    ++passes;
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Must stay declared before ticker, whose initializer uses it; members are built in declaration
  // order.
  Engine engine{3};
  Ticker* ticker = engine.CreateObject("t")->AddComponent<Ticker>();
};

TEST_F(RoutineTest, RunsAtOnceThenEverySecondOfGameTimeWithoutDrift) {
  ticker->StartCoroutine(ticker->Loop());
  EXPECT_EQ(ticker->passes, 1);  // the first pass happens inside the call
  engine.StepFrames(59);
  EXPECT_EQ(ticker->passes, 1);
  engine.StepFrames(1);
  EXPECT_EQ(ticker->passes, 2);
  engine.StepFrames(60 * 3600);  // an hour of frames still lands exactly on the second
  // One pass at the start plus one for each of the 3601 seconds gives 3602. Restarting each wait
  // from a late frame would lose passes over such a long run.
  EXPECT_EQ(ticker->passes, 3602);
  EXPECT_EQ(ticker->ticksAt.back(), 60 * 3601);
}

TEST_F(RoutineTest, TimeScaleStretchesScaledWaitsButNotRealtimeOnes) {
  ticker->StartCoroutine(ticker->Loop());
  engine.SetTimeScale(0.5f);
  // At half speed 60 frames are only 0.5 s of game time, so the one-second wait needs 120 frames.
  engine.StepFrames(60);
  EXPECT_EQ(ticker->passes, 1);
  engine.StepFrames(60);
  EXPECT_EQ(ticker->passes, 2);

  auto* real = engine.CreateObject("r")->AddComponent<Ticker>();
  real->StartCoroutine(real->Realtime());
  // With game time stopped, the realtime wait still ends after 60 frames, while ticker stays at 2
  // passes.
  engine.SetTimeScale(0);
  engine.StepFrames(60);
  EXPECT_EQ(real->passes, 2);
  EXPECT_EQ(ticker->passes, 2);
}

TEST_F(RoutineTest, NextFrameEndOfFrameWaitForAndWaitUntil) {
  ticker->StartCoroutine(ticker->Frames());
  EXPECT_EQ(ticker->passes, 1);
  engine.Step(1.0 / 60);
  EXPECT_EQ(ticker->passes, 3);  // next frame, then the end of that same frame

  auto* p = engine.CreateObject("p")->AddComponent<Ticker>();
  p->StartCoroutine(p->Parent());
  // The child waits 0.5 s, which is 30 frames, so after 29 neither has moved. Two more frames let
  // the child finish and the parent resume after it.
  engine.StepFrames(29);
  EXPECT_EQ(p->passes, 0);
  engine.StepFrames(2);
  EXPECT_EQ(p->passes, 11);

  auto* u = engine.CreateObject("u")->AddComponent<Ticker>();
  u->StartCoroutine(u->Until());
  engine.StepFrames(5);
  EXPECT_EQ(u->passes, 0);
  u->flag = true;
  engine.Step(1.0 / 60);
  EXPECT_EQ(u->passes, 1);
}

TEST_F(RoutineTest, StopsWithComponentDeactivationAndStopCoroutine) {
  const RoutineId id = ticker->StartCoroutine(ticker->Loop());
  EXPECT_TRUE(ticker->IsRunning(id));
  // Deactivation ends the routine and does not merely pause it: the id stops running at once, and
  // reactivating the object does not revive it. The second pass below comes from the new start
  // alone.
  ticker->gameObject->SetActive(false);
  EXPECT_FALSE(ticker->IsRunning(id));
  engine.StepFrames(120);
  EXPECT_EQ(ticker->passes, 1);

  ticker->gameObject->SetActive(true);
  const RoutineId again = ticker->StartCoroutine(ticker->Loop());
  ticker->StopCoroutine(again);
  engine.StepFrames(120);
  EXPECT_EQ(ticker->passes, 2);

  // Starting on an inactive object does nothing.
  ticker->gameObject->SetActive(false);
  // The returned id tests false. The pass count also stays at 2, so calling Loop() by itself runs
  // none of its body.
  EXPECT_FALSE(ticker->StartCoroutine(ticker->Loop()));
  EXPECT_EQ(ticker->passes, 2);
}

TEST_F(RoutineTest, DestroyedOwnerFreesItsRoutines) {
  ticker->StartCoroutine(ticker->Loop());
  engine.Destroy(ticker->gameObject);
  engine.Step(1.0 / 60);
  EXPECT_EQ(engine.LiveRoutineCount(), 0u);
  engine.StepFrames(120);  // under ASan this would catch a resumed frame of a freed component
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
  ticker->StartCoroutine(ticker->Throws());
  ticker->StartCoroutine(ticker->Loop());
  // Throws fails on the first frame. Loop, on the same component, still makes its second pass at
  // frame 60 and is the one routine left.
  engine.StepFrames(61);
  EXPECT_EQ(ticker->passes, 2);
  EXPECT_EQ(engine.LiveRoutineCount(), 1u);
}

struct Delayed : Component {
  int calls = 0;
  Delayed() {
    // Binds the name to a callable in the constructor, so Invoke can find it as soon as the
    // component exists.
    RegisterInvokable("DestroyMeInvoke", [this] { ++calls; });
  }
};

TEST(InvokeTest, DelayedAndRepeatingCallsByName) {
  Engine engine;
  auto* d = engine.CreateObject("d")->AddComponent<Delayed>();
  d->Invoke("DestroyMeInvoke", 0.5f);
  EXPECT_TRUE(d->IsInvoking("DestroyMeInvoke"));
  engine.StepFrames(29);
  EXPECT_EQ(d->calls, 0);
  engine.StepFrames(1);
  EXPECT_EQ(d->calls, 1);
  EXPECT_FALSE(d->IsInvoking("DestroyMeInvoke"));

  d->InvokeRepeating("DestroyMeInvoke", 0, 1.0f);
  engine.StepFrames(60 * 3);
  EXPECT_EQ(d->calls, 5);  // at 0, 1, 2 and 3 seconds
  d->CancelInvoke("DestroyMeInvoke");
  engine.StepFrames(120);
  EXPECT_EQ(d->calls, 5);

  d->Invoke("NoSuchOperation", 0);  // logged and ignored
  engine.StepFrames(2);
  EXPECT_EQ(d->calls, 5);
}

// Routine frames come from recycled room. A routine that stops itself keeps its frame until it
// suspends, even when another of the same size starts meanwhile; a frame given back serves the
// next routine of its size, which starts from its own arguments.
struct Relay : Component {
  std::vector<std::string> log;
  const int* localAt = nullptr;
  RoutineId self;
  Routine Leg(int n) {
    int mine = n;
    // mine is used after a co_await, so it lives in the coroutine frame. Its address therefore
    // tells whether two routines were given the same room.
    localAt = &mine;
    co_await NextFrame();
    if (n == 1) {
      // Stopping itself does not end the current run: the lines up to the next co_await still
      // execute and may read mine. That co_await is where it ends, so "1 resumed" is never logged.
      StopCoroutine(self);
      self = StartCoroutine(Leg(2));
      log.push_back("1 after stop: " + std::to_string(mine));
      co_await NextFrame();
      log.push_back("1 resumed");
    }
    for (;;) {
      log.push_back(std::to_string(n) + ":" + std::to_string(mine++));
      co_await NextFrame();
    }
  }
};

TEST(RoutineFramesTest, AFrameIsReusedOnlyOnceItsRoutineHasLetGo) {
  Engine engine;
  auto* relay = engine.CreateObject("relay")->AddComponent<Relay>();
  relay->self = relay->StartCoroutine(relay->Leg(1));
  const int* first = relay->localAt;
  engine.StepFrames(1);
  const int* second = relay->localAt;
  EXPECT_NE(second, first);  // the first was still running when the second started
  engine.StepFrames(2);
  EXPECT_EQ(relay->log, (std::vector<std::string>{"1 after stop: 1", "2:2", "2:3"}));

  relay->StopCoroutine(relay->self);
  relay->StartCoroutine(relay->Leg(3));
  // The frame given back last is taken first: Leg(3) gets the one just released by Leg(2), and
  // Leg(4) gets the older one from Leg(1).
  EXPECT_EQ(relay->localAt, second);
  relay->StartCoroutine(relay->Leg(4));
  EXPECT_EQ(relay->localAt, first);
  relay->log.clear();
  engine.StepFrames(2);
  EXPECT_EQ(relay->log, (std::vector<std::string>{"3:3", "4:4", "3:4", "4:5"}));
  EXPECT_EQ(engine.LiveRoutineCount(), 2u);
}

TEST(RandomTest, SeededRangesAreReproducibleAndInBounds) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(-3, 4);
    EXPECT_EQ(x, b.Range(-3, 4));
    EXPECT_GE(x, -3);
    EXPECT_LT(x, 4);
    const float f = a.Range(0.5f, 1.5f);
    // The result is dropped, but the draw is needed to keep b at the same point of its sequence as
    // a.
    b.Range(0.5f, 1.5f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 1.5f);
    differs = differs || c.Range(0, 1000) != x;
  }
  EXPECT_TRUE(differs);
  // The upper bound of an integer range is exclusive, so {5, 5} is empty and {5, 2} is reversed.
  // Both return the lower argument.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
}

}  // namespace
