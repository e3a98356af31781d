#include "platform/sdk/AdsOverlay.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace vk::sdk {
namespace {

constexpr engine::Color kBackdrop{0.02f, 0.02f, 0.05f, 0.94f};
constexpr engine::Color kButton{0.85f, 0.85f, 0.85f, 1};

engine::GameObject* Panel(engine::Engine& engine, std::string name, engine::Transform& parent,
                          engine::Color color) {
  engine::GameObject* obj =
      engine.CreateObject(std::move(name), &parent, engine::TransformKind::Rect);
  obj->Rect()->StretchToParent();
  auto* image = obj->AddComponent<ui::Image>();
  image->color = color;
  return obj;
}

ui::Text* Label(engine::Engine& engine, std::string name, engine::Transform& parent,
                std::string text, float fontSize, engine::Vector2 position, engine::Vector2 size) {
  engine::GameObject* obj =
      engine.CreateObject(std::move(name), &parent, engine::TransformKind::Rect);
  engine::RectTransform* rect = obj->Rect();
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  auto* label = obj->AddComponent<ui::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->alignment = ui::TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  return label;
}

void CloseButton(engine::Engine& engine, std::string name, engine::Transform& parent,
                 std::function<void()> onClose) {
  engine::GameObject* obj =
      engine.CreateObject(std::move(name), &parent, engine::TransformKind::Rect);
  engine::RectTransform* rect = obj->Rect();
  rect->anchorMin = rect->anchorMax = {1, 1};
  rect->pivot = {1, 1};
  rect->anchoredPosition = {-40, -40};
  rect->sizeDelta = {120, 120};
  auto* image = obj->AddComponent<ui::Image>();
  image->color = kButton;
  auto* button = obj->AddComponent<ui::Button>();
  button->targetGraphic = image;
  button->onClick.Add(std::move(onClose));
  Label(engine, "Text", *obj->transform, "X", 64, {0, 0}, {120, 120})->color =
      engine::Color::Black();
}

}  // namespace

std::string CountdownText(double secondsLeft) {
  if (!(secondsLeft > 0)) return "0";
  return fmt::format("{}", static_cast<long long>(std::ceil(secondsLeft - 1e-9)));
}

AdOverlayWidgets BuildAdOverlay(engine::Engine& engine, engine::Transform& parent, bool rewarded,
                                std::function<void()> onClose) {
  AdOverlayWidgets w;
  w.root = Panel(engine, "ad_overlay", parent, kBackdrop);
  engine::Transform& root = *w.root->transform;
  Label(engine, "ad_title", root, rewarded ? "Rewarded video" : "Ad", 72, {0, 500}, {1000, 140});
  w.countdown = Label(engine, "ad_countdown", root, "", 160, {0, 0}, {600, 260});
  CloseButton(engine, "ad_close_bt", root, std::move(onClose));
  return w;
}

DebuggerWidgets BuildDebugger(engine::Engine& engine, engine::Transform& parent,
                              std::function<void()> onClose) {
  DebuggerWidgets w;
  w.root = Panel(engine, "ads_debugger", parent, kBackdrop);
  engine::Transform& root = *w.root->transform;
  Label(engine, "ads_debugger_title", root, "Mediation debugger", 64, {0, 800}, {1000, 120});
  w.body = Label(engine, "ads_debugger_text", root, "", 40, {0, 0}, {1000, 1400});
  w.body->alignment = ui::TextAnchor::UpperLeft;
  CloseButton(engine, "ads_debugger_close_bt", root, std::move(onClose));
  return w;
}

}  // namespace vk::sdk
