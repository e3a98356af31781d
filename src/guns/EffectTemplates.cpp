#include "guns/EffectTemplates.h"

#include <functional>

#include "guns/CoinController.h"
#include "guns/UiLabel.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "util/PoolManager.h"
#include "util/SceneBehaviours.h"

namespace vk::guns {

namespace {

constexpr float kEffectSeconds = 1.0f;
constexpr engine::Color kGold{1.0f, 0.78f, 0.15f, 1};

void Pooled(engine::GameObject& root) {
  root.AddComponent<util::PoolObject>();
  root.AddComponent<util::DestroyMe>()->time = kEffectSeconds;
}

void Flyer(engine::GameObject& root, const char* sprite, bool crystal) {
  root.Rect()->sizeDelta = {64, 64};
  auto* image = root.AddComponent<ui::Image>();
  // The counters' own icons, so a coin looks like the coin it adds to.
  image->sprite = sprite;
  image->preserveAspect = true;
  image->raycastTarget = false;
  root.AddComponent<CoinController>()->IsCrystall = crystal;
}

void Burst(engine::GameObject& root) {
  auto* ps = root.AddComponent<anim::ParticleSystem>();
  ps->looping = false;
  ps->duration = 0.3f;
  ps->emissionRate = 0;
  ps->burstCount = 14;
  ps->maxParticles = 14;
  ps->startLifetime = {0.3f, 0.6f};
  ps->startSpeed = {300, 600};
  ps->startSize = {12, 24};
  ps->startColor = kGold;
  ps->fadeOut = true;
  ps->shape = anim::EmitShape::Circle;
  Pooled(root);
}

void Label(engine::GameObject& root) {
  root.Rect()->sizeDelta = {300, 80};
  auto* text = root.AddComponent<ui::Text>();
  text->fontSize = 44;
  text->fontStyle = ui::FontStyle::Bold;
  text->alignment = ui::TextAnchor::MiddleCenter;
  text->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  text->raycastTarget = false;
  auto* label = root.AddComponent<UiLabel>();
  label->_selfRT = root.transform;
  label->_selfText = text;
  Pooled(root);
}

void Icon(engine::GameObject& root) {
  root.Rect()->sizeDelta = {100, 100};
  root.AddComponent<ui::Image>()->raycastTarget = false;
  Pooled(root);
}

void Register(engine::Engine& engine, const char* name, engine::TransformKind kind,
              std::function<void(engine::GameObject&)> build) {
  engine::Template t;
  t.kind = kind;
  t.build = std::move(build);
  engine.RegisterTemplate(name, std::move(t));
}

}  // namespace

void RegisterEffectTemplates(engine::Engine& engine) {
  constexpr auto kRect = engine::TransformKind::Rect;
  Register(engine, "Coin", kRect, [](engine::GameObject& root) { Flyer(root, "ico_coin", false); });
  Register(engine, "Crystall", kRect,
           [](engine::GameObject& root) { Flyer(root, "ico_gems", true); });
  Register(engine, "ps_button_click", kRect, Burst);
  Register(engine, "label", kRect, Label);
  Register(engine, "ICO", kRect, Icon);
}

}  // namespace vk::guns
