/*
 * Checks how a sequence plays tweens, pauses and callbacks on one timeline, through loops, kills
 * and early completion. SetUp builds a popup timeline that most tests share, and its callbacks
 * append names to events, so one list shows both order and repetition. The tests step to chosen
 * frames and compare the popup's transform and that list with the timeline. Steps must be added
 * before the first frame runs, as a started sequence refuses changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/tween/Fixture.h"

namespace vk::tween::testing {
namespace {

class SequenceTest : public TweenFixture {
 protected:
  // A popup: slides up, then (with a pause and a callback between) grows while it fades in.
  void SetUp() override {
    popup = Make("popup");
    seq = NewSequence(popup);
    // The timeline in seconds: first move 0 to 0.5, "shown" at 0.5, pause to 0.75, second move
    // 0.75 to 1.25, with the joined scale from 0.75 to 1.0. InsertCallback takes an absolute time,
    // so "early" comes at 0.1 although it is added last. The whole is 1.25 s, or 75 frames.
    seq.Append(MoveLocal(popup->transform, {0, 10, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback(
            [this] { events.push_back("shown@" + std::to_string(engine.FrameCount())); })
        .AppendInterval(0.25f)
        .Append(MoveLocal(popup->transform, {0, 10, 20}, 0.5f).SetEase(Ease::Linear))
        .Join(Scale(popup->transform, 2.0f, 0.25f).SetEase(Ease::Linear).OnComplete([this] {
          events.push_back("grown");
        }))
        .InsertCallback(0.1f, [this] { events.push_back("early"); });
    seq.OnComplete([this] { events.push_back("done"); });
  }

  engine::GameObject* popup = nullptr;
  Sequence seq;
  std::vector<std::string> events;
};

TEST_F(SequenceTest, PlaysItsTimelineInOrderAndLandsOnEveryEndValue) {
  EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
  Frames(15);
  ExpectNear(popup->transform->LocalPosition(), {0, 5, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"early"}));
  Frames(15);
  EXPECT_EQ(popup->transform->LocalPosition(), (Vector3{0, 10, 0}));
  EXPECT_EQ(events, (std::vector<std::string>{"early", "shown@30"}));
  Frames(15);  // the interval; at its end the second part starts from where the first stopped
  EXPECT_EQ(popup->transform->LocalPosition(), (Vector3{0, 10, 0}));
  EXPECT_EQ(popup->transform->LocalScale(), Vector3::One());
  // Frame 60 is 1.0 s: the second move is halfway, and the shorter scale has just ended and fired
  // "grown".
  Frames(15);
  ExpectNear(popup->transform->LocalPosition(), {0, 10, 10});
  EXPECT_EQ(popup->transform->LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(events.back(), "grown");
  Frames(14);
  EXPECT_TRUE(seq.IsActive());
  Frames(1);
  EXPECT_EQ(popup->transform->LocalPosition(), (Vector3{0, 10, 20}));
  EXPECT_EQ(events, (std::vector<std::string>{"early", "shown@30", "grown", "done"}));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(SequenceTest, RestartLoopsRewindAndFireTheirCallbacksAgain) {
  seq.SetLoops(2);
  // Frame 74 is 29 of 30 frames into the second move, hence z = 20 * 29 / 30.
  Frames(74);
  ExpectNear(popup->transform->LocalPosition(), {0, 10, 20.0f * 29 / 30}, 1e-3f);
  Frames(1);  // the first loop lands on its end values, then the second starts over
  EXPECT_EQ(popup->transform->LocalPosition(), Vector3::Zero());
  EXPECT_EQ(popup->transform->LocalScale(), Vector3::One());
  // "done" is missing because OnComplete waits for the last loop.
  EXPECT_EQ(events, (std::vector<std::string>{"early", "shown@30", "grown"}));
  Frames(1);
  ExpectNear(popup->transform->LocalPosition(), {0, 10.0f / 30, 0}, 1e-3f);
  EXPECT_EQ(popup->transform->LocalScale(), Vector3::One());
  Frames(74);
  EXPECT_EQ(popup->transform->LocalPosition(), (Vector3{0, 10, 20}));
  EXPECT_EQ(popup->transform->LocalScale(), (Vector3{2, 2, 2}));
  // The second "shown" comes 30 frames into the second loop, at 75 + 30 = 105.
  EXPECT_EQ(events, (std::vector<std::string>{"early", "shown@30", "grown", "early", "shown@105",
                                              "grown", "done"}));
}

TEST_F(SequenceTest, YoyoPlaysBackToTheStart) {
  seq.SetLoops(2, LoopType::Yoyo);
  // Playing back 15 frames from 1.25 s gives 1.0 s on the timeline, where the joined scale ends,
  // so it still reads 2.
  Frames(75 + 15);  // halfway back through the second move; the scale has not been reached yet
  ExpectNear(popup->transform->LocalPosition(), {0, 10, 10});
  EXPECT_EQ(popup->transform->LocalScale(), (Vector3{2, 2, 2}));
  // Frame 120 is 0.5 s on the timeline, before the second move and the scale began, so both must
  // be back at their start values.
  Frames(30);
  ExpectNear(popup->transform->LocalPosition(), {0, 10, 0});
  EXPECT_EQ(popup->transform->LocalScale(), Vector3::One());
  Frames(30);
  EXPECT_EQ(popup->transform->LocalPosition(), Vector3::Zero());
  // Callbacks fire on the way forward only.
  EXPECT_EQ(events, (std::vector<std::string>{"early", "shown@30", "grown", "done"}));
}

TEST_F(SequenceTest, KillingTheSequenceOrItsOwnerKillsItsTweens) {
  Frames(10);
  // The sequence itself and its three tweens; the pause and the callbacks do not count.
  EXPECT_EQ(ActiveCount(), 4);
  seq.Kill();
  EXPECT_EQ(ActiveCount(), 0);
  Frames(100);
  EXPECT_EQ(events, (std::vector<std::string>{"early"}));

  // Builds a second popup and sequence in place of the killed one; events keeps its old entry.
  SetUp();
  Frames(10);
  engine.Destroy(popup);
  Frames(100);
  EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(SequenceTest, LosingOneTweenLeavesTheRestOfTheTimeline) {
  auto* coin = Make("coin");
  auto* box = Make("box");
  // Made without an owner, so destroying the coin takes only the coin's tween and not the
  // sequence.
  Sequence s = NewSequence();
  s.Append(Scale(coin->transform, 3.0f, 0.5f)).Append(Scale(box->transform, 3.0f, 0.5f));
  Frames(10);
  engine.Destroy(coin);
  // The coin's 0.5 s still counts: the box starts at frame 30 and ends at frame 60, which is 10 +
  // 49 + 1.
  Frames(49);
  EXPECT_TRUE(s.IsActive());
  Frames(1);
  EXPECT_EQ(box->transform->LocalScale(), (Vector3{3, 3, 3}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CompleteJumpsToTheEndAndAStartedSequenceIsFixed) {
  Frames(1);
  // Emptied first, so the search below can only match what the refused Append logs.
  log::ClearRecent();
  seq.Append(Scale(popup->transform, 5.0f, 1));
  EXPECT_TRUE(log::RecentContains("cannot change once it has started"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);

  seq.Complete();
  EXPECT_EQ(popup->transform->LocalPosition(), (Vector3{0, 10, 20}));
  EXPECT_EQ(popup->transform->LocalScale(), (Vector3{2, 2, 2}));
  // Complete fires the callbacks not yet passed, in timeline order. No frame runs meanwhile, so
  // "shown" records frame 1.
  EXPECT_EQ(events, (std::vector<std::string>{"early", "shown@1", "grown", "done"}));
}

TEST_F(SequenceTest, EmptyOrCallbackOnlySequencesFinishOnTheirFirstPass) {
  int calls = 0;
  Sequence s = NewSequence().AppendCallback([&] { ++calls; });
  // With no length there is no time to loop over, so even endless loops end after one pass: 1 + 10
  // = 11.
  s.SetLoops(-1).OnComplete([&] { calls += 10; });
  Frames(3);
  EXPECT_EQ(calls, 11);
}

}  // namespace
}  // namespace vk::tween::testing
