/*
 * Checks when a tween must stop: when its object is destroyed, when it is killed by transform,
 * object, key or id, and when its engine goes away. Gauge and the two helpers build tweens over
 * plain fields through getter and setter lambdas, and Farewell and Killer start or cause trouble
 * from inside component hooks. The tests count callbacks and read ActiveCount, which covers the
 * current engine only. Time moves only when an engine is stepped, so each test creates its tweens
 * first, then runs frames, then looks at what is left.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/tween/Fixture.h"

namespace vk::tween::testing {
namespace {

using engine::Color;
using engine::Component;
using engine::Engine;
using engine::GameObject;

// A widget-like holder of a value; freed with its object, so a tween that touched it after the
// object died would be a use after free (caught under AddressSanitizer).
struct Gauge : Component {
  float fill = 0;
  Color color = Color::White();
};

// The lambdas hold a bare Gauge pointer, so the tween must not outlive the gauge. Passing the
// gauge's gameObject as owner is what ties the two lifetimes together.
Tween FillGauge(Gauge* g, float end, float duration) {
  return Float(
      g->gameObject, [g] { return g->fill; }, [g](float v) { g->fill = v; }, end, duration);
}

Tween FadeGauge(Gauge* g, float end, float duration) {
  return Fade(
      g->gameObject, [g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration);
}

class LifetimeTest : public TweenFixture {};

TEST_F(LifetimeTest, DestroyingTheTargetKillsItsTweensAndItsChildrensQuietly) {
  auto* panel = Make("panel");
  auto* label = engine.CreateObject("label", panel->transform);
  auto* gauge = label->AddComponent<Gauge>();
  int calls = 0;
  const Tween scale =
      Scale(panel->transform, 2.0f, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
  const Tween fill = FillGauge(gauge, 1, 1).OnComplete([&] { ++calls; });
  // Endless, so nothing but the death of the object can end it within this test.
  const Tween fade = FadeGauge(gauge, 0, 1).SetLoops(-1, LoopType::Yoyo);
  Frames(10);
  // OnUpdate fires once a frame, and neither one-second tween (60 frames) has completed yet, so
  // ten frames give exactly 10.
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(ActiveCount(), 3);

  engine.Destroy(panel);
  Frames(1);  // tweens still run in this frame; the object goes at its end
  // Read after the dying frame, because that frame may still call OnUpdate.
  const int callsAtDeath = calls;
  // Two seconds, well past the end of both one-second tweens: a survivor would have raised calls
  // through OnComplete.
  Frames(120);
  EXPECT_EQ(calls, callsAtDeath);
  EXPECT_FALSE(scale.IsActive());
  EXPECT_FALSE(fill.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(ActiveCount(), 0);
}

// A closing animation started from OnDestroy must not outlive the object it animates.
struct Farewell : Component {
  // Runs in the middle of destruction. The child's copy also animates the parent, which is itself
  // on its way out, so both the own object and an ancestor are tried as targets.
  void OnDestroy() override {
    Scale(transform, 0.0f, 0.3f).OnComplete([] { FAIL(); });
    if (transform->Parent()) Scale(transform->Parent(), 0.0f, 0.3f).OnComplete([] { FAIL(); });
  }
};

TEST_F(LifetimeTest, TweensStartedWhileTheObjectIsBeingDestroyedDieWithIt) {
  auto* parent = Make("parent");
  engine.CreateObject("child", parent->transform)->AddComponent<Farewell>();
  parent->AddComponent<Farewell>();
  engine.Destroy(parent);
  // The farewell tweens last 18 frames, so any that survived would complete in this time and hit
  // FAIL.
  Frames(30);
  EXPECT_EQ(ActiveCount(), 0);
}

// Destroys its victim from Tick, outside any tween callback. The exchange clears the pointer
// before the call, so the victim is destroyed once and never used again.
struct Killer : Component {
  GameObject* victim = nullptr;
  void Tick() override {
    if (victim) engine::Engine::Current().DestroyImmediate(std::exchange(victim, nullptr));
  }
};

TEST_F(LifetimeTest, ImmediateDestructionInsideACallbackStopsTheRunningTween) {
  auto* obj = Make();
  auto* gauge = obj->AddComponent<Gauge>();
  int updates = 0;
  // The object, its gauge and this tween all go away while the tween's own callback is running.
  // Seven more frames follow, and the count must stay at 3.
  FillGauge(gauge, 1, 1).OnUpdate([&] {
    if (++updates == 3) engine.DestroyImmediate(obj);
  });
  Frames(10);
  EXPECT_EQ(updates, 3);

  auto* other = Make("other");
  auto* otherGauge = other->AddComponent<Gauge>();
  FillGauge(otherGauge, 1, 1);
  Make("killer")->AddComponent<Killer>()->victim = other;
  Frames(3);
  EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(LifetimeTest, InactiveTargetsKeepTweening) {
  auto* obj = Make();
  obj->SetActive(false);
  int completed = 0;
  Scale(obj->transform, 3.0f, 0.5f).OnComplete([&] { ++completed; });
  Frames(30);
  EXPECT_EQ(obj->transform->LocalScale(), (Vector3{3, 3, 3}));
  EXPECT_EQ(completed, 1);
}

TEST_F(LifetimeTest, KillByTransformObjectKeyAndId) {
  auto* a = Make("a");
  auto* gauge = a->AddComponent<Gauge>();
  auto* b = Make("b");
  // Only the address serves as the key; the value is never looked at.
  const int key = 0;
  Scale(a->transform, 2.0f, 1);
  MoveLocal(a->transform, {1, 0, 0}, 1).SetId("popup");
  FillGauge(gauge, 1, 1).SetTarget(&key);
  Scale(b->transform, 2.0f, 1).SetId("popup");
  const Tween bMove = MoveLocal(b->transform, {1, 0, 0}, 1);
  EXPECT_EQ(ActiveCount(), 5);

  // The id reaches across objects: a's move and b's scale. From five tweens this leaves three, the
  // key takes the gauge's, Kill on a's transform takes a's scale, and bMove alone remains.
  EXPECT_EQ(KillById("popup"), 2);
  EXPECT_EQ(KillById("popup"), 0);
  EXPECT_EQ(KillTarget(&key), 1);
  EXPECT_TRUE(IsTweening(a->transform));
  EXPECT_EQ(Kill(a->transform), 1);
  EXPECT_FALSE(IsTweening(a));
  EXPECT_TRUE(IsTweening(b));

  FadeGauge(gauge, 0, 1);
  Scale(a->transform, 2.0f, 1);
  EXPECT_EQ(Kill(a->transform), 1);  // the fade drives no transform
  EXPECT_EQ(Kill(a), 1);             // but it belongs to the object
  EXPECT_TRUE(bMove.IsActive());
  EXPECT_EQ(KillAll(), 1);
  EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(LifetimeTest, KillLeavesTheValueWhereItIsCompleteJumpsToTheEnd) {
  auto* obj = Make();
  int completed = 0;
  Tween quiet = MoveLocal(obj->transform, {30, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] {
    ++completed;
  });
  Frames(30);
  quiet.Kill();
  Frames(30);
  // Linear, 30 of 60 frames: half of 30 is 15, and the 30 frames after the kill add nothing.
  EXPECT_NEAR(obj->transform->LocalPosition().x, 15, 1e-4f);
  EXPECT_EQ(completed, 0);

  Scale(obj->transform, 2.0f, 1).SetDelay(5).OnComplete([&] { ++completed; });
  // Completing works on a tween still waiting in its delay: it goes straight to the end value and
  // fires OnComplete.
  EXPECT_EQ(Kill(obj, /*complete=*/true), 1);
  EXPECT_EQ(obj->transform->LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(completed, 1);

  Tween t = Scale(obj->transform, 5.0f, 1).OnComplete([&] { ++completed; });
  t.Complete();
  // The first call ended the tween, so this one finds nothing: completed rises from 1 to 2, not 3.
  t.Complete();
  EXPECT_EQ(obj->transform->LocalScale(), (Vector3{5, 5, 5}));
  EXPECT_EQ(completed, 2);
}

TEST_F(LifetimeTest, CallbacksMayKillAndRestartOnTheirOwnTarget) {
  auto* obj = Make();
  Tween second;
  Scale(obj->transform, 2.0f, 0.1f).OnComplete([&] {
    Kill(obj->transform);  // the finishing tween is already gone: nothing to kill twice
    second = Scale(obj->transform, 3.0f, 0.1f);
  });
  int updates = 0;
  Tween self = MoveLocal(obj->transform, {5, 0, 0}, 1);
  // Attached in a separate statement because the callback needs the finished handle in self.
  self.OnUpdate([&] {
    if (++updates == 2) self.Kill();
  });
  Frames(6);
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(updates, 2);
  EXPECT_GT(obj->transform->LocalPosition().x, 0);
  EXPECT_LT(obj->transform->LocalPosition().x, 1);
  // The second tween was made inside a callback, so its six frames (0.1 s) begin only with this
  // run.
  Frames(6);
  EXPECT_EQ(obj->transform->LocalScale(), (Vector3{3, 3, 3}));
}

TEST_F(LifetimeTest, StaleHandlesDoNothing) {
  // A default handle refers to no tween; every setter must accept it and still return something to
  // chain on.
  Tween none;
  none.SetEase(Ease::OutBack).SetLoops(3).OnComplete([] { FAIL(); });
  none.Kill(true);
  none.Complete();
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(none.IsPlaying());
  EXPECT_EQ(none.Duration(), 0);
  EXPECT_EQ(Scale(nullptr, 1.0f, 1).IsActive(), false);

  auto* obj = Make();
  Tween done = Scale(obj->transform, 2.0f, 0);
  Frames(2);
  // The slot is reused by the next tween; the old handle must not reach it.
  const Tween next = Scale(obj->transform, 4.0f, 0.5f);
  done.Kill();
  done.SetDelay(3).Pause();
  EXPECT_TRUE(next.IsPlaying());
  Frames(30);
  EXPECT_EQ(obj->transform->LocalScale(), (Vector3{4, 4, 4}));

  // Declared outside the block so that the handle outlives the engine that owned its tween.
  Tween orphan;
  {
    Engine inner(5);
    orphan = Scale(inner.CreateObject("x")->transform, 2.0f, 1).SetLoops(-1);
    inner.StepFrames(3);
    EXPECT_TRUE(orphan.IsActive());
  }
  EXPECT_FALSE(orphan.IsActive());
  orphan.Kill(true);
  orphan.Pause();
}

TEST_F(LifetimeTest, EachEngineHasItsOwnFacilityThatGoesWithIt) {
  auto* obj = Make();
  Scale(obj->transform, 2.0f, 0.5f);
  {
    Engine other(9);  // current while it lives
    auto* o = other.CreateObject("o");
    Scale(o->transform, 2.0f, 0.5f).SetId("mine");
    // The outer engine's tween is still pending but is not counted here.
    EXPECT_EQ(ActiveCount(), 1);
    other.StepFrames(30);
    EXPECT_EQ(o->transform->LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(obj->transform->LocalScale(), Vector3::One());  // the other engine's clock
    // Endless and unfinished when its engine dies: teardown must drop it without calling
    // OnComplete.
    Scale(o->transform, 9.0f, 5).SetLoops(-1).OnComplete([] { FAIL(); });
  }
  Frames(30);
  EXPECT_EQ(obj->transform->LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(KillById("mine"), 0);

  // A fresh engine (perhaps at the same address) starts with a fresh facility.
  auto fresh = std::make_unique<Engine>(3);
  EXPECT_EQ(ActiveCount(), 0);
  fresh.reset();
}

}  // namespace
}  // namespace vk::tween::testing
