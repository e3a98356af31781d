#include "guns/EffectTemplates.h"

#include <functional>

#include "guns/CoinController.h"
#include "guns/UiLabel.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "util/PoolManager.h"
#include "util/SceneBehaviours.h"

namespace vk::guns {

namespace {

constexpr float kEffectSeconds = 1.0f;
constexpr engine::Color kGold{1.0f, 0.78f, 0.15f, 1};

// The effects below are pooled: each build is split into adding the components and setting
// them, and a kept instance that comes back is set again, every field a life may have changed
// back to what a new one has (the engine restores the transform and each component's life).
void SetPooled(engine::GameObject& root) {
  root.GetComponent<util::PoolObject>()->DestroyIs = false;
  root.GetComponent<util::DestroyMe>()->time = kEffectSeconds;
}

void AddPooled(engine::GameObject& root) {
  root.AddComponent<util::PoolObject>();
  root.AddComponent<util::DestroyMe>();
  SetPooled(root);
}

void SetGraphic(ui::Graphic& graphic) {
  graphic.color = engine::Color::White();
  graphic.raycastTarget = false;
}

void Flyer(engine::GameObject& root, const char* sprite, bool crystal) {
  root.Rect()->sizeDelta = {64, 64};
  auto* image = root.AddComponent<ui::Image>();
  // The counters' own icons, so a coin looks like the coin it adds to.
  image->sprite = sprite;
  image->preserveAspect = true;
  image->raycastTarget = false;
  root.AddComponent<CoinController>()->IsCrystal = crystal;
}

void SetBurst(engine::GameObject& root) {
  auto* ps = root.GetComponent<anim::ParticleSystem>();
  ps->Stop(anim::StopBehavior::StopEmittingAndClear);
  ps->playOnCreate = true;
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
  ps->gravity = {};
  ps->simulationSpace = anim::SimulationSpace::Local;
  ps->shape = anim::EmitShape::Circle;
  ps->coneAngle = 25;
  ps->radius = 0;
  ps->useUnscaledTime = false;
  ps->stopAction = anim::StopAction::None;
  SetPooled(root);
}

void Burst(engine::GameObject& root) {
  root.AddComponent<anim::ParticleSystem>();
  AddPooled(root);
  SetBurst(root);
}

void SetLabel(engine::GameObject& root) {
  auto* text = root.GetComponent<ui::Text>();
  SetGraphic(*text);
  // Through SetText, so the next frame sees no change to lay out, as with a new label. The root
  // has no parent here, so nothing is asked of a layout.
  text->SetText({});
  text->richText = true;
  text->fontSize = 44;
  text->fontStyle = ui::FontStyle::Bold;
  text->alignment = ui::TextAlignment::MiddleCenter;
  text->font.clear();
  text->lineSpacing = 1;
  text->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  auto* label = root.GetComponent<UiLabel>();
  label->_selfRT = root.transform;
  label->_selfText = text;
  SetPooled(root);
}

void Label(engine::GameObject& root) {
  root.Rect()->sizeDelta = {300, 80};
  root.AddComponent<ui::Text>();
  root.AddComponent<UiLabel>();
  AddPooled(root);
  SetLabel(root);
}

void SetIcon(engine::GameObject& root) {
  auto* image = root.GetComponent<ui::Image>();
  SetGraphic(*image);
  image->sprite.clear();
  image->overrideSprite.clear();
  image->type = ui::Image::Type::Simple;
  image->fillMethod = ui::Image::FillMethod::Radial360;
  image->fillOrigin = 0;
  image->fillAmount = 1;
  image->fillClockwise = true;
  image->preserveAspect = false;
  SetPooled(root);
}

void Icon(engine::GameObject& root) {
  root.Rect()->sizeDelta = {100, 100};
  root.AddComponent<ui::Image>();
  AddPooled(root);
  SetIcon(root);
}

void Register(engine::Engine& engine, const char* name, engine::TransformKind kind,
              std::function<void(engine::GameObject&)> build,
              std::function<void(engine::GameObject&)> reset = {}) {
  engine::Template t;
  t.kind = kind;
  t.build = std::move(build);
  t.reset = std::move(reset);
  engine.RegisterTemplate(name, std::move(t));
}

}  // namespace

void RegisterEffectTemplates(engine::Engine& engine) {
  constexpr auto kRect = engine::TransformKind::Rect;
  Register(engine, "Coin", kRect, [](engine::GameObject& root) { Flyer(root, "ico_coin", false); });
  Register(engine, "Crystall", kRect,
           [](engine::GameObject& root) { Flyer(root, "ico_gems", true); });
  Register(engine, "ps_button_click", kRect, Burst, SetBurst);
  Register(engine, "label", kRect, Label, SetLabel);
  Register(engine, "ICO", kRect, Icon, SetIcon);
}

}  // namespace vk::guns
