/*
 * Drives an animator through engine frames, or through Advance directly, and checks which state it
 * is in, how far it has played and which events fired. Make configures the component while its
 * object is inactive; switching the object on enters the first state. The entered list records the
 * state entries in order, so a test can catch a restart or a double entry that the current state
 * alone would hide. Expected times allow a small tolerance because the engine moves in whole
 * frames.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"

using namespace vk::anim;
using vk::engine::Engine;
using vk::engine::GameObject;

namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  // Built inactive and then switched on, as a template is, so OnEnable sees the states.
  template <typename F>
  Animator* Make(F&& configure) {
    obj = engine.CreateObject("fx");
    obj->SetActive(false);
    Animator* a = obj->AddComponent<Animator>();
    // Added before the object is switched on, so that the entry into the first state is recorded
    // too.
    a->onStateEnter.Add([this](const std::string& s) { entered.push_back(s); });
    configure(*a);
    obj->SetActive(true);
    return a;
  }

  Engine engine{3};
  GameObject* obj = nullptr;
  std::vector<std::string> entered;
};

TEST_F(AnimatorTest, NonLoopingStateEndsOnceThenLeavesOnExit) {
  int ends = 0;
  Animator* a = Make([&](Animator& an) {
    an.AddState("Appear", 0.5f, false);
    an.AddState("Idle", 1.0f, true);
    an.defaultState = "Appear";
    // Event times are fractions of the state's length, so 1.0 is the end of "Appear", at 0.5
    // seconds.
    an.AddEvent("Appear", 1.0f, [&] { ++ends; });
  });
  EXPECT_EQ(entered, std::vector<std::string>{"Appear"});
  EXPECT_TRUE(a->IsInState("Appear"));

  engine.StepSeconds(0.25);
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 0.05f);
  EXPECT_EQ(ends, 0);

  // 1.25 seconds have now passed in a state of 0.5. Its time stops at 1 instead of reaching 2.5,
  // and the end event is not repeated in the frames that follow.
  engine.StepSeconds(1.0);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(a->IsFinished());
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 1.0f);

  // An on-exit transition added later still takes a finished state out.
  a->AddTransition("Appear", "Idle", Condition::OnExit());
  engine.StepFrames(1);
  EXPECT_TRUE(a->IsInState("Idle"));
  engine.StepSeconds(1.0);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(entered, (std::vector<std::string>{"Appear", "Idle"}));
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventOncePerPass) {
  int hits = 0;
  Animator* a = Make([&](Animator& an) {
    an.AddState("Spin", 1.0f, true);
    an.AddEvent("Spin", 0.5f, [&] { ++hits; });
  });
  EXPECT_TRUE(a->IsInState("Spin"));  // no default named: the first state
  // The event's mark is crossed at 0.5, 1.5 and 2.5, which makes three hits. A looping state's
  // normalized time is not wrapped: it goes on counting passes, here to 3.25.
  engine.StepSeconds(3.25);
  EXPECT_EQ(hits, 3);
  EXPECT_NEAR(a->NormalizedTime(), 3.25f, 0.05f);
  EXPECT_FALSE(a->IsFinished());

  // One long step through several passes still fires once per pass.
  a->Advance(2.0f);
  // Moving from about 3.25 to 5.25 crosses 3.5 and 4.5, so this single step adds two hits.
  EXPECT_EQ(hits, 5);
}

TEST_F(AnimatorTest, TransitionsOnTriggerBoolAndInteger) {
  Animator* a = Make([&](Animator& an) {
    an.AddState("Idle", 1.0f, true);
    an.AddState("Hit", 0.2f, false);
    an.AddState("Level2", 1.0f, true);
    an.AddState("Dead", 1.0f, false);
    an.defaultState = "Idle";
    an.AddTransition("Idle", "Hit", Condition::Trigger("hit"));
    an.AddTransition("Hit", "Idle", Condition::OnExit());
    an.AddTransition("Idle", "Level2", Condition::IntEquals("level", 2));
    an.AddTransition(std::string(kAnyState), "Dead", Condition::Bool("dead", true));
  });

  a->SetTrigger("hit");
  engine.StepFrames(1);
  EXPECT_TRUE(a->IsInState("Hit"));
  EXPECT_FALSE(a->IsTriggerSet("hit")) << "the transition consumes its trigger";
  // Longer than the 0.2 seconds of "Hit", so its on-exit transition is taken. A trigger still set
  // would lead straight out of "Idle" again.
  engine.StepSeconds(0.3);
  EXPECT_TRUE(a->IsInState("Idle")) << "back once the hit ended, not hit again";

  a->SetInteger("level", 1);
  engine.StepFrames(2);
  EXPECT_TRUE(a->IsInState("Idle"));
  a->SetInteger("level", 2);
  engine.StepFrames(1);
  EXPECT_TRUE(a->IsInState("Level2"));

  // A trigger nothing listens to stays set until reset.
  a->SetTrigger("hit");
  engine.StepFrames(2);
  EXPECT_TRUE(a->IsTriggerSet("hit"));
  // Both values are cleared before going back: "Idle" has transitions on this trigger and on level
  // 2, and would be left again at once.
  a->ResetTrigger("hit");
  a->SetInteger("level", 0);
  a->Play("Idle");
  engine.StepFrames(2);
  EXPECT_TRUE(a->IsInState("Idle"));

  a->SetBool("dead", true);
  // The bool stays true throughout, so the any-state condition holds in each of these frames, also
  // while "Dead" itself is playing.
  engine.StepSeconds(0.5);
  EXPECT_TRUE(a->IsInState("Dead"));
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 0.05f) << "an any-state bool must not restart it";
  EXPECT_EQ(std::count(entered.begin(), entered.end(), "Dead"), 1);
}

TEST_F(AnimatorTest, EventThatSwitchesStateEndsThePass) {
  int late = 0;
  Animator* a = Make([&](Animator& an) {
    an.AddState("A", 1.0f, false);
    an.AddState("B", 1.0f, true);
    an.AddEvent("A", 0.5f, [&] { an.Play("B"); });
    an.AddEvent("A", 0.6f, [&] { ++late; });
  });
  // This step passes both marks of "A". The handler at 0.5 switches to "B", so the event at 0.6 is
  // dropped, and the rest of the step is not carried over: "B" stands at 0, not at 0.4.
  a->Advance(0.9f);
  EXPECT_TRUE(a->IsInState("B"));
  EXPECT_EQ(late, 0);
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, EndEventCanDestroyItsObject) {
  Make([&](Animator& an) {
    an.AddState("Pop", 0.3f, false);
    // The object is destroyed from inside the animator's own event call, while the animator is
    // still advancing.
    an.AddEvent("Pop", 1.0f, [&an] { vk::engine::Destroy(an.gameObject); });
  });
  // Copied now, because obj must not be read once its object is destroyed.
  const uint64_t id = obj->id;
  engine.StepSeconds(0.2);
  EXPECT_TRUE(engine.IsAlive(id));
  // 0.4 seconds in total, past the 0.3 of "Pop", so the end event has fired.
  engine.StepSeconds(0.2);
  EXPECT_FALSE(engine.IsAlive(id));
}

TEST_F(AnimatorTest, PlaySpeedTimeModesAndReenable) {
  Animator* a = Make([&](Animator& an) {
    an.AddState("Idle", 1.0f, true);
    an.AddState("Run", 1.0f, true);
    an.defaultState = "Idle";
  });
  vk::log::ClearRecent();
  // An unknown state is refused with a log line that names it, and the running state is kept.
  EXPECT_FALSE(a->Play("Nope"));
  EXPECT_TRUE(vk::log::RecentContains("Nope"));
  EXPECT_TRUE(a->IsInState("Idle"));

  a->Play("Run");
  a->speed = 2;
  engine.StepSeconds(0.25);
  // 0.25 seconds at speed 2 is half of the one-second state.
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 0.05f);
  a->Play("Run");
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f) << "Play restarts the state";

  engine.SetTimeScale(0);
  engine.StepSeconds(0.25);
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
  // With the time scale at 0 only unscaled time moves on. The speed of 2 still applies, so 0.25
  // seconds again give 0.5.
  a->updateMode = UpdateMode::UnscaledTime;
  engine.StepSeconds(0.25);
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 0.05f);

  // "Run" was playing, so finding "Idle" afterwards shows that enabling does not resume the old
  // state.
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_TRUE(a->IsInState("Idle")) << "enabling starts the default state again";
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
}

}  // namespace
