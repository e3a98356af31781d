/*
 * Checks that an effect taken back from the pool cannot be told from a newly built one. LiveTwice
 * plays the same two lives in an engine of its own, either through the pool or by building anew,
 * and Fingerprint turns the second life into one string a frame. The first test compares the two
 * series; the second covers when an instance is kept at all, when it can be handed out again and
 * how many are held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "guns/EffectTemplates.h"
#include "guns/UiLabel.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/EngineCore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "util/PoolManager.h"
#include "util/SceneBehaviours.h"

using namespace vk;
using engine::Engine;
using engine::GameObject;

namespace {

// Seconds in one step, at 60 frames a second.
constexpr double kFrame = 1.0 / 60;

// fmt writes a float in the shortest form that reads back as the same value, so two of these
// strings differ whenever the numbers do, however slightly.
std::string F(engine::Vector2 v) {
  return fmt::format("({},{})", v.x, v.y);
}
std::string F(engine::Vector3 v) {
  return fmt::format("({},{},{})", v.x, v.y, v.z);
}
std::string F(engine::Color c) {
  return fmt::format("rgba({},{},{},{})", c.r, c.g, c.b, c.a);
}

// Everything a player could see of an effect, and everything its next frames depend on.
std::string Fingerprint(const Engine& engine, const GameObject& obj) {
  // The id and the object count are part of the print, so a reused object has to come back under
  // the id a new one would have had, not its old one.
  const engine::Transform& t = *obj.transform;
  std::string s = fmt::format(
      "id {} objects {} '{}' tag {} layer {} active {}/{} parent {} pos {} rot ({},{},{},{}) "
      "scale {}",
      obj.id, engine.ObjectCount(), obj.name, obj.tag, obj.layer, obj.ActiveSelf(),
      obj.ActiveInHierarchy(), t.Parent() ? t.Parent()->gameObject->name : "-",
      F(t.LocalPosition()), t.LocalRotation().x, t.LocalRotation().y, t.LocalRotation().z,
      t.LocalRotation().w, F(t.LocalScale()));
  if (const auto* r = obj.Rect())
    s += fmt::format(" rect {} {} {} {} {}", F(r->anchorMin), F(r->anchorMax), F(r->pivot),
                     F(r->anchoredPosition), F(r->sizeDelta));
  // Components are written in the order they are stored, so one that returned in another place
  // shows up as well as one with a changed field.
  for (const auto& owned : obj.Components()) {
    const engine::Component* c = owned.get();
    s += fmt::format(" | enabled {}", c->IsEnabled());
    if (const auto* text = dynamic_cast<const ui::Text*>(c))
      s += fmt::format(
          " text '{}' {} size {} style {} align {} font '{}' rich {} spacing {} "
          "overflow {} raycast {}",
          text->text, F(text->color), text->fontSize, int(text->fontStyle), int(text->alignment),
          text->font, text->richText, text->lineSpacing, int(text->horizontalOverflow),
          text->raycastTarget);
    if (const auto* image = dynamic_cast<const ui::Image*>(c))
      s += fmt::format(" image '{}' '{}' {} type {} fill {} {} {} {} aspect {} raycast {}",
                       image->sprite, image->overrideSprite, F(image->color), int(image->type),
                       int(image->fillMethod), image->fillOrigin, image->fillAmount,
                       image->fillClockwise, image->preserveAspect, image->raycastTarget);
    if (const auto* ps = dynamic_cast<const anim::ParticleSystem*>(c)) {
      s += fmt::format(
          " particles playing {} count {} cycle {} loop {} duration {} burst {} max {} "
          "rate {} lifetime {}-{} speed {}-{} size {}-{} colour {} fade {} shape {} awake {}",
          ps->IsPlaying(), ps->ParticleCount(), ps->CycleTime(), ps->looping, ps->duration,
          ps->burstCount, ps->maxParticles, ps->emissionRate, ps->startLifetime.min,
          ps->startLifetime.max, ps->startSpeed.min, ps->startSpeed.max, ps->startSize.min,
          ps->startSize.max, F(ps->startColor), ps->fadeOut, int(ps->shape), ps->playOnCreate);
      // Particles are compared one by one, so leftovers from the first life or a different random
      // sequence would show.
      for (const anim::Particle& p : ps->Particles())
        s += fmt::format(" p {} {} {}", F(p.position), F(p.color), p.size);
    }
    // The label's stored pointers are compared with the object's own parts and only the answer is
    // printed, since addresses differ between the two runs.
    if (const auto* label = dynamic_cast<const guns::UiLabel*>(c))
      s += fmt::format(" label own {} {}", label->_selfRT == obj.transform,
                       label->_selfText == obj.GetComponent<ui::Text>());
    // Both the delay and the waiting call matter: an effect that returned without its call pending
    // would stay on screen.
    if (const auto* timer = dynamic_cast<const util::DestroyMe*>(c))
      s += fmt::format(" destroy in {} pending {}", timer->time,
                       timer->IsInvoking("DestroyMeInvoke"));
    if (const auto* pooled = dynamic_cast<const util::PoolObject*>(c))
      s += fmt::format(" pooled {}", pooled->DestroyIs);
  }
  return s;
}

// The flags start at the values the pooled run must not end with, so a field left unset fails the
// test.
struct Lives {
  std::vector<std::string> second;  // a fingerprint a frame
  bool reused = false;              // the second request gave the first instance back
  bool firstIdAlive = true;
  size_t keptAfterDeath = 0;
};

// One instance lives a full, messy life and destroys itself; then a second is asked for, set up
// as the game's callers do, and watched until it is gone. `pooled` asks the pool, otherwise every
// request builds anew, as before the pool: both must see the same second life.
Lives LiveTwice(const char* name, bool pooled) {
  Engine engine(7);
  guns::RegisterEffectTemplates(engine);
  // The first life hangs under the canvas and the second under the button, so a parent kept from
  // the first life would be seen.
  GameObject* canvas = engine.CreateObject("canvas", nullptr, engine::TransformKind::Rect);
  GameObject* button =
      engine.CreateObject("upgrade_bt", canvas->transform, engine::TransformKind::Rect);
  const auto get = [&] {
    return pooled ? util::PoolManager::GetObject(name) : engine.Instantiate(name);
  };
  Lives lives;

  // From here the first instance is changed in as many ways as possible: place, size, name, tag,
  // layer and the fields of whichever components this effect has. A field the pool forgets to
  // reset then reaches the second life's prints.
  GameObject* first = get();
  first->transform->SetParent(canvas->transform, false);
  first->transform->SetLocalPosition({3, 4, 10});
  first->transform->SetLocalScale({2, 2, 2});
  first->transform->SetLocalEulerAngles({0, 0, 30});
  first->Rect()->anchoredPosition = {50, -20};
  first->Rect()->sizeDelta = {12, 34};
  first->Rect()->pivot = {0, 1};
  first->name = "renamed";
  first->tag = "Finish";
  first->layer = 5;
  if (auto* text = first->GetComponent<ui::Text>()) {
    text->SetText("+ 12 345 678 901 234 567");
    text->fontSize = 10;
    text->font = "cjk";
    text->color = {1, 0, 0, 1};
  }
  if (auto* image = first->GetComponent<ui::Image>()) {
    image->sprite = "ico_gun";
    image->overrideSprite = "ico_other";
    image->color = {0, 1, 0, 0.5f};
    image->type = ui::Image::Type::Filled;
    image->fillAmount = 0.3f;
  }
  if (auto* ps = first->GetComponent<anim::ParticleSystem>()) {
    ps->looping = true;
    ps->burstCount = 3;
    ps->Play();
  }
  // The tween lasts 5 seconds and the object about one, so it is cut off midway. If it stayed tied
  // to the transform, it would go on moving the reused object.
  tween::MoveLocal(first->transform, {100, 200, 0}, 5.0f);
  // Copied now, because the object may be gone by the time the id is looked up.
  const uint64_t firstId = first->id;
  engine.StepFrames(70);  // DestroyMe takes it after a second, mid-tween
  lives.firstIdAlive = engine.IsAlive(firstId);
  lives.keptAfterDeath = engine.KeptCount(name);

  GameObject* second = get();
  // Only the addresses are compared; first is not followed any more. In the run without a pool
  // this says little, since new memory may land at the same address, so the test reads it for the
  // pooled run alone.
  lives.reused = second == first;
  // Taken before any set-up, so it shows the instance just as the request returned it.
  lives.second.push_back(Fingerprint(engine, *second));
  second->transform->SetParent(button->transform, false);
  second->transform->SetLocalPosition({0, 0, 10});
  second->transform->SetLocalScale({1, 1, 1});
  second->transform->SetLocalRotation(engine::Quaternion::Identity());
  if (auto* text = second->GetComponent<ui::Text>()) text->SetText("+1");
  if (auto* ps = second->GetComponent<anim::ParticleSystem>()) ps->Play();
  const uint64_t secondId = second->id;
  // 70 steps are about 1.17 seconds, enough to outlast the one-second life. The id is checked
  // before each print, because the object must not be read after it has destroyed itself.
  for (int frame = 0; frame < 70 && engine.IsAlive(secondId); ++frame) {
    lives.second.push_back(Fingerprint(engine, *second));
    engine.Step(kFrame);
  }
  // A closing entry, so an effect that outlives the loop differs from one that died in it.
  lives.second.push_back(engine.IsAlive(secondId) ? "still there" : "gone");
  return lives;
}

TEST(PooledEffectsTest, AKeptEffectComesBackAsANewOneWouldBeBuilt) {
  for (const char* name : {"label", "ps_button_click", "ICO"}) {
    SCOPED_TRACE(name);
    const Lives pooled = LiveTwice(name, true);
    const Lives fresh = LiveTwice(name, false);
    EXPECT_TRUE(pooled.reused);
    EXPECT_EQ(pooled.keptAfterDeath, 1u);
    EXPECT_FALSE(pooled.firstIdAlive);
    // Instances built directly are not kept when they die, so this run really does build its
    // second one anew.
    EXPECT_EQ(fresh.keptAfterDeath, 0u);
    EXPECT_EQ(pooled.second.size(), fresh.second.size());
    EXPECT_EQ(pooled.second.back(), "gone");
    // The closing entry also stops this loop at the end of a shorter fresh list: "gone" there
    // meets a full print in the pooled one.
    size_t same = 0;
    while (same < pooled.second.size() && pooled.second[same] == fresh.second[same]) ++same;
    // Only the first differing frame is reported, as later ones mostly carry the same difference
    // on.
    if (same < pooled.second.size()) {
      EXPECT_EQ(pooled.second[same], fresh.second[same])
          << "frame " << same << " of the second life";
    }
  }
}

TEST(PooledEffectsTest, OnlyAnUnchangedInstanceIsKeptAndOnlyFromTheNextFrame) {
  Engine engine;
  guns::RegisterEffectTemplates(engine);

  // Destroyed and asked for again in one frame: a callback of the old life may still be running.
  GameObject* a = util::PoolManager::GetObject("label");
  engine.DestroyImmediate(a);
  GameObject* b = util::PoolManager::GetObject("label");
  EXPECT_NE(a, b);
  // The step makes the first instance available; b is still alive, so one is kept, and the next
  // request takes it and leaves none.
  engine.Step(kFrame);
  EXPECT_EQ(engine.KeptCount("label"), 1u);
  EXPECT_EQ(util::PoolManager::GetObject("label"), a);

  // A tree that changed in its life is not the template's any more.
  GameObject* grown = util::PoolManager::GetObject("ICO");
  // Three ways to differ from the template: a child more, a component less and a component more.
  // Each is tried on another effect, so each count of 0 speaks for one of them.
  engine.CreateObject("child", grown->transform, engine::TransformKind::Rect);
  GameObject* trimmed = util::PoolManager::GetObject("ps_button_click");
  engine.Destroy(trimmed->GetComponent<util::DestroyMe>());
  GameObject* added = util::PoolManager::GetObject("label");
  added->AddComponent<util::Rotate>();
  engine.Destroy(grown);
  engine.Destroy(trimmed);
  engine.Destroy(added);
  engine.Step(kFrame);
  EXPECT_EQ(engine.KeptCount("ICO"), 0u);
  EXPECT_EQ(engine.KeptCount("ps_button_click"), 0u);
  EXPECT_EQ(engine.KeptCount("label"), 0u);

  // Registering a template again drops what the old one left.
  util::PoolManager::GetObject("ICO")->GetComponent<util::PoolObject>()->ReturnToPool();
  engine.Step(kFrame);
  EXPECT_EQ(engine.KeptCount("ICO"), 1u);
  guns::RegisterEffectTemplates(engine);
  EXPECT_EQ(engine.KeptCount("ICO"), 0u);

  // Many at once: the pool keeps a bounded number.
  std::vector<GameObject*> burst;
  // They are all held before the first is destroyed, so the requests cannot feed on each other's
  // returns. Ten more than the limit die in one frame, and just the limit is kept.
  for (size_t i = 0; i < Engine::kMaxKept + 10; ++i)
    burst.push_back(util::PoolManager::GetObject("label"));
  for (GameObject* o : burst) engine.Destroy(o);
  engine.Step(kFrame);
  EXPECT_EQ(engine.KeptCount("label"), Engine::kMaxKept);
}

}  // namespace
