// A window closes by a scale tween to zero; from the frame that tween begins its object counts as
// shrinking (the UI's hit test passes it by), and no longer once it stops or something opens it.

#include "Fixture.h"
#include "platform/tween/Facility.h"

namespace vk::tween::testing {
namespace {

using ShrinkingTest = TweenFixture;

TEST_F(ShrinkingTest, ARunToZeroMarksItsTransformFromItsFirstFrameUntilItEnds) {
  engine::GameObject* w = Make();
  Scale(w->transform, 0.0f, 0.3f);
  EXPECT_FALSE(w->transform->Shrinking()) << "nothing has begun before the tween pass";
  Frames(1);
  EXPECT_TRUE(w->transform->Shrinking());
  EXPECT_GT(w->transform->LocalScale().x, 0.5f) << "still drawn while it shrinks";
  Frames(18);
  EXPECT_FALSE(w->transform->Shrinking());
  EXPECT_EQ(w->transform->LocalScale().x, 0);
}

TEST_F(ShrinkingTest, WhatOpensItAgainOrStopsTheShrinkClearsTheMark) {
  struct Case {
    const char* what;
    void (*act)(engine::Transform*);
  };
  const Case cases[] = {
      {"a tween back to 1", [](engine::Transform* t) { Scale(t, 1.0f, 0.3f); }},
      {"kill, then set",
       [](engine::Transform* t) {
         Kill(t);
         t->SetLocalScale({1, 1, 1});
       }},
  };
  for (const Case& c : cases) {
    engine::GameObject* w = Make();
    Scale(w->transform, 0.0f, 0.3f);
    Frames(2);
    ASSERT_TRUE(w->transform->Shrinking()) << c.what;
    c.act(w->transform);
    Frames(1);
    EXPECT_FALSE(w->transform->Shrinking()) << c.what;
  }
}

// Closed twice (the second close while the first still runs): the first one's end does not
// reopen a window the second is still shrinking.
TEST_F(ShrinkingTest, TheMarkHoldsWhileAnyRunToZeroIsUnderWay) {
  engine::GameObject* w = Make();
  Scale(w->transform, 0.0f, 0.3f);
  Frames(12);
  Scale(w->transform, 0.0f, 0.3f);
  Frames(8);  // the first has ended, the second has not
  EXPECT_GT(w->transform->LocalScale().x, 0);
  EXPECT_TRUE(w->transform->Shrinking());
  Frames(12);
  EXPECT_FALSE(w->transform->Shrinking());
  EXPECT_EQ(w->transform->LocalScale().x, 0);
}

TEST_F(ShrinkingTest, OnlyAPlainRunToZeroWidthOrHeightIsAClosing) {
  struct Case {
    const char* what;
    Vector3 end;
    int loops;
    bool shrinking;
  };
  const Case cases[] = {
      {"to zero height (a drop-down panel)", {1, 0, 1}, 1, true},
      {"to zero width", {0, 1, 1}, 1, true},
      {"to zero depth only", {1, 1, 0}, 1, false},
      {"a pulse", {1.2f, 1.2f, 1.2f}, 1, false},
      {"a yoyo through zero", {0, 0, 0}, 4, false},
  };
  for (const Case& c : cases) {
    engine::GameObject* w = Make();
    Scale(w->transform, c.end, 0.5f).SetLoops(c.loops, LoopType::Yoyo);
    Frames(2);
    EXPECT_EQ(w->transform->Shrinking(), c.shrinking) << c.what;
  }
}

TEST_F(ShrinkingTest, ADelayedShrinkMarksNothingUntilItStarts) {
  engine::GameObject* w = Make();
  Scale(w->transform, 0.0f, 0.3f).SetDelay(0.5f);
  Frames(20);
  EXPECT_FALSE(w->transform->Shrinking());
  Frames(12);
  EXPECT_TRUE(w->transform->Shrinking());
}

TEST_F(ShrinkingTest, DestroyingAShrinkingObjectIsQuiet) {
  engine::GameObject* parent = Make("parent");
  engine::GameObject* w = engine.CreateObject("w", parent->transform);
  Scale(w->transform, 0.0f, 0.3f);
  Frames(2);
  engine.Destroy(parent);
  Frames(2);  // the tween dies with its object, touching nothing freed (the sanitizer build)
  EXPECT_EQ(Facility::Find(engine)->ActiveCount(), 0);
}

}  // namespace
}  // namespace vk::tween::testing
