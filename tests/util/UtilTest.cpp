/*
 * Checks the pool, the small scene behaviours, the platform variants and the scroll fix without a
 * window. Each test makes its own Engine, hangs components on bare objects, moves time on by hand
 * with Step or StepSeconds and reads the state back. PoolManager is handed no engine, so a test's
 * Engine must exist, with its templates registered, before GetObject is called. Time passes only
 * in those steps, so what is expected straight after a call has to happen inside that call.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/engine/EngineCore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "util/PlatformVariants.h"
#include "util/PoolManager.h"
#include "util/SceneBehaviours.h"
#include "util/ScrollRect_fix.h"

using namespace vk;
using engine::Engine;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr double kFrame = 1.0 / 60;

TEST(PoolManagerTest, EveryRequestIsAFreshInstanceAndReturnDestroys) {
  Engine engine;
  engine.RegisterTemplate("label", {[](GameObject& root) {
                            root.AddComponent<util::PoolObject>();
                            // An unusual position, so the check below can tell the template's
                            // placement from a default one.
                            root.transform->SetLocalPosition({5, 6, 7});
                          }});
  engine.RegisterTemplate("ps_button_click", {[](GameObject& root) {
                            auto* animator = root.AddComponent<anim::Animator>();
                            // "burst" is added first but "idle" is the default, so the later check
                            // shows that order does not decide the starting state.
                            animator->AddState("burst", 1.0f);
                            animator->AddState("idle", 1.0f);
                            animator->defaultState = "idle";
                          }});

  GameObject* a = util::PoolManager::GetObject("label");
  GameObject* b = util::PoolManager::GetObject("label");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform->Parent(), nullptr);
  EXPECT_EQ(a->transform->Position(), (Vector3{5, 6, 7}));

  // The id is copied while the object still lives: after the return and a frame, a may dangle. Ids
  // also settle whether c is new, since a fresh object can land at a freed address.
  const uint64_t aId = a->id;
  a->GetComponent<util::PoolObject>()->ReturnToPool();
  engine.Step(kFrame);
  EXPECT_FALSE(engine.IsAlive(aId));
  EXPECT_TRUE(engine.IsAlive(b->id));
  GameObject* c = util::PoolManager::GetObject("label");
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c->id, aId);

  GameObject* burst = util::PoolManager::GetObject("ps_button_click");
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE(burst->GetComponent<anim::Animator>()->IsInState("idle"));
  EXPECT_EQ(util::PoolManager::GetObject("no_such_effect"), nullptr);
}

TEST(SceneBehavioursTest, DestroyMeRotateInvokeOpenAndActions) {
  Engine engine;
  auto* timed = engine.CreateObject("toast");
  // Switched off during setup, so that whatever runs on activation already finds time at 2.
  timed->SetActive(false);
  timed->AddComponent<util::DestroyMe>()->time = 2.0f;
  timed->SetActive(true);
  const uint64_t timedId = timed->id;

  auto* spinner = engine.CreateObject("spinner");
  spinner->transform->SetEulerAngles({0, 10, 0});
  spinner->AddComponent<util::Rotate>();

  auto* hidden = engine.CreateObject("popup");
  auto* opener = hidden->AddComponent<util::InvokeOpen>();

  auto* holder = engine.CreateObject("holder");
  auto* anim = engine.CreateObject("anim");
  auto* events = holder->AddComponent<util::EnabledAnimEvent>();
  events->objectAnim = anim;

  // One second in, the toast has half its time left and the spinner has gone from 10 to 110
  // degrees, a default of 100 a second. The popup has switched itself off, with no call from here.
  engine.StepSeconds(1.0);
  EXPECT_TRUE(engine.IsAlive(timedId));
  EXPECT_NEAR(spinner->transform->EulerAngles().y, 110, 0.5f);
  EXPECT_FALSE(hidden->ActiveSelf());
  hidden->SetActive(true);
  opener->InvokeActive();
  EXPECT_FALSE(hidden->ActiveSelf());

  events->DisenabledObject();
  EXPECT_FALSE(anim->ActiveSelf());
  events->EnabledObject();
  EXPECT_TRUE(anim->ActiveSelf());

  // Together with the first second this makes 2.05 s, three frames past the toast's limit, so
  // rounding in the frame times cannot matter.
  engine.StepSeconds(1.05);
  EXPECT_FALSE(engine.IsAlive(timedId));

  auto* watched = engine.CreateObject("watched");
  watched->SetActive(false);
  auto* action = watched->AddComponent<util::ActiveAction>();
  int shown = 0, hiddenCount = 0;
  // The lists are optional and start out absent, so each needs emplace before Add.
  action->_onEnabled.emplace();
  action->_onEnabled->Add([&] { ++shown; });
  action->_onDisabled.emplace();
  action->_onDisabled->Add([&] { ++hiddenCount; });
  watched->SetActive(true);
  watched->SetActive(false);
  watched->SetActive(true);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(hiddenCount, 1);
  watched->AddComponent<util::ActiveAction>();  // no lists: nothing to run, nothing breaks
  watched->SetActive(false);
}

TEST(SceneBehavioursTest, ScaleToScreenByAspect) {
  struct Case {
    int w, h;
    float scale;
  };
  // Long side over short side decides, whichever way the screen is turned: 1024/768 = 1.33 keeps
  // 1, while 1400/1000 = 1.4 already gives 1.2.
  const Case cases[] = {{768, 1024, 1.0f},  {1080, 1920, 1.2f}, {1920, 1080, 1.2f},
                        {1000, 1000, 1.0f}, {1000, 1400, 1.2f}, {540, 960, 1.2f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(util::ScaleToScreen::ScaleFor(c.w, c.h), c.scale) << c.w << "x" << c.h;

  Engine engine;
  engine.screen = {768, 1024};
  auto* panel = engine.CreateObject("panel");
  panel->AddComponent<util::ScaleToScreen>();
  engine.Step(kFrame);
  EXPECT_EQ(panel->transform->LocalScale(), (Vector3{1, 1, 1}));
  // The same panel must follow a change of screen size on the next frame, not just take its scale
  // once.
  engine.screen = {1080, 1920};
  engine.Step(kFrame);
  EXPECT_EQ(panel->transform->LocalScale(), (Vector3{1.2f, 1.2f, 1.2f}));
}

TEST(PlatformVariantsTest, TakesTheSecondPlatformsVariantAndBreathes) {
  Engine engine;
  auto* label = engine.CreateObject("label", nullptr, engine::TransformKind::Rect);
  label->SetActive(false);
  auto* text = label->AddComponent<ui::Text>();
  text->SetText("old");
  auto* change = label->AddComponent<util::ChangeText>();
  change->ios_text = "App Store";
  change->android_text = "Google Play";
  auto* tint = label->AddComponent<util::ChangeColorText>();
  tint->android_color = {1, 0, 0, 1};
  auto* image = label->AddComponent<ui::Image>();
  auto* sprite = label->AddComponent<util::ChangeSprite>();
  // Both variants are filled in, so picking the wrong one would show.
  sprite->ios_sprite = "badge_ios";
  sprite->android_sprite = "badge_android";
  auto* pulse = label->AddComponent<util::EffectAnim>();
  pulse->value = 1.2f;
  pulse->time = 0.5f;
  label->SetActive(true);
  engine.Step(kFrame);
  EXPECT_EQ(text->text, "Google Play");
  EXPECT_EQ(text->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(image->sprite, "badge_android");

  // Out to 1.2 and back to 1 every second, for good.
  float low = 10, high = 0;
  // Half a second each way makes a one-second cycle; 120 frames cover two, so both extremes are
  // met wherever the pulse stands at the start.
  for (int frame = 0; frame < 120; ++frame) {
    engine.Step(kFrame);
    const float x = label->transform->LocalScale().x;
    low = std::min(low, x);
    high = std::max(high, x);
  }
  // The tolerance allows for frames that fall just beside the turning point.
  EXPECT_NEAR(high, 1.2f, 2e-3f);
  EXPECT_NEAR(low, 1.0f, 2e-3f);
  engine.StepSeconds(10);
  EXPECT_TRUE(tween::IsTweening(label->transform));
}

// Members are initialised in the order they are declared, and each box needs the engine and its
// parent, so the order must stay. The content is 2800 high in a view of 800, which leaves 2000 to
// scroll.
struct ScrollFixture {
  Engine engine;
  GameObject* canvas = ui::CreateCanvas(engine, "Canvas");
  GameObject* root = Box("scrollView", canvas->transform, {600, 800});
  GameObject* view = Box("viewport", root->transform, {0, 0}, true);
  GameObject* content = Box("content", view->transform, {0, 2800});
  GameObject* barObject = Box("scrollbar", root->transform, {20, 800});
  GameObject* handle = Box("handle", barObject->transform, {0, 0}, true);
  util::ScrollRect_fix* scroll = root->AddComponent<util::ScrollRect_fix>();
  ui::Scrollbar* bar = barObject->AddComponent<ui::Scrollbar>();

  ScrollFixture() {
    // Pinned to the view's top edge and as wide as the view: with these anchors a width of 0 in
    // sizeDelta means no difference from the parent.
    content->Rect()->anchorMin = {0, 1};
    content->Rect()->anchorMax = {1, 1};
    content->Rect()->pivot = {0.5f, 1};
    bar->direction = ui::Scrollbar::Direction::BottomToTop;
    bar->handleRect = handle->Rect();
    scroll->content = content->Rect();
    scroll->viewport = view->Rect();
    scroll->verticalScrollbar = bar;
  }
  // With stretch set the size is ignored and the box fills its parent.
  GameObject* Box(const char* name, engine::Transform* parent, engine::Vector2 size,
                  bool stretch = false) {
    GameObject* o = engine.CreateObject(name, parent, engine::TransformKind::Rect);
    if (stretch)
      o->Rect()->StretchToParent();
    else
      o->Rect()->sizeDelta = size;
    return o;
  }
};

TEST(ScrollRectFixTest, SetValueEndsWhereTheBarSaysEvenFromTheBottom) {
  ScrollFixture f;
  f.engine.Step(kFrame);
  f.scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), 0, 1e-4f);

  // Starting from the very bottom, position and bar must both reach 0.6 within the call; the frame
  // after it must not pull them away.
  f.scroll->setValue(0.6f);
  EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), 0.6f, 1e-4f);
  EXPECT_NEAR(f.bar->value, 0.6f, 1e-4f);
  f.engine.Step(kFrame);
  EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), 0.6f, 1e-4f);

  // Refreshing drops the 0.6 and puts both back to 1.
  f.scroll->RefreshScrollBar();
  EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), 1, 1e-4f);
  EXPECT_NEAR(f.bar->value, 1, 1e-4f);
}

}  // namespace
