#include "services/AdsWindows.h"

#include <functional>
#include <string>
#include <utility>

#include "localization/LocalizationController.h"
#include "localization/TranslateMe.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"

namespace vk::services {

namespace {

const engine::Color kPanel{0.16f, 0.18f, 0.24f, 1};
const engine::Color kButton{0.22f, 0.62f, 0.33f, 1};
const engine::Color kVideoButton{0.85f, 0.45f, 0.12f, 1};

engine::GameObject* Box(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                        engine::Vector2 position, engine::Vector2 size) {
  engine::GameObject* obj = engine::GameObject::Create(name, parent, engine::TransformKind::Rect);
  engine::RectTransform* r = obj->Rect();
  r->anchorMin = r->anchorMax = anchor;
  r->sizeDelta = size;
  r->anchoredPosition = position;
  return obj;
}

ui::Image* Panel(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                 engine::Vector2 position, engine::Vector2 size, engine::Color color) {
  auto* image = Box(name, parent, anchor, position, size)->AddComponent<ui::Image>();
  image->color = color;
  return image;
}

// A centred label; a translation key keeps it in the player's language.
ui::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                engine::Vector2 position, engine::Vector2 size, float fontSize,
                const std::string& key) {
  engine::GameObject* obj = Box(name, parent, anchor, position, size);
  auto* label = obj->AddComponent<ui::Text>();
  label->fontSize = fontSize;
  label->color = engine::Color::White();
  label->alignment = ui::TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  if (!key.empty()) {
    label->text = localization::LocalizationController::GetTranslate(key);
    auto* translate = obj->AddComponent<localization::TranslateMe>();
    translate->_key = key;
    translate->_myLabel = label;
  }
  return label;
}

ui::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                       engine::Vector2 position, engine::Vector2 size, engine::Color color,
                       std::function<void()> onClick, const std::string& captionKey) {
  ui::Image* face = Panel(name, parent, anchor, position, size, color);
  auto* button = face->gameObject->AddComponent<ui::Button>();
  button->targetGraphic = face;
  button->onClick.Add(std::move(onClick));
  if (!captionKey.empty())
    Label("text", face->transform, {0.5f, 0.5f}, {0, 0}, size, size.y * 0.4f, captionKey);
  return button;
}

// A message window: a title, a text and a close button.
engine::GameObject* MessageWindow(const std::string& name, engine::Transform* canvas,
                                  const std::string& titleKey, const std::string& textKey,
                                  std::function<void()> onClose) {
  ui::Image* window = Panel(name, canvas, {0.5f, 0.5f}, {0, 0}, {860, 520}, kPanel);
  Label("title", window->transform, {0.5f, 1}, {0, -80}, {780, 90}, 56, titleKey);
  Label("text", window->transform, {0.5f, 0.5f}, {0, 10}, {760, 200}, 40, textKey);
  MakeButton("close_bt", window->transform, {0.5f, 0}, {0, 90}, {360, 110}, kButton,
             std::move(onClose), "close");
  window->gameObject->SetActive(false);
  return window->gameObject;
}

}  // namespace

void BuildSharedWindows(engine::Transform* canvas, AdsController* ads,
                        engine::Transform* ammoPanelParent) {
  if (!canvas || !ads) return;
  ads->adsOverlayParent = canvas;

  if (!ads->blackScreen) {
    ui::Image* backdrop =
        Panel("blackScreen", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0}, engine::Color{0, 0, 0, 0.7f});
    backdrop->gameObject->Rect()->StretchToParent();
    backdrop->gameObject->SetActive(false);
    ads->blackScreen = backdrop->gameObject;
  }
  ads->noInternet_window = MessageWindow("noInternet_window", canvas, "no_internet", "no_video",
                                         [ads] { ads->CloseNoNInternet_window(); });
  ads->buymoreWindow = MessageWindow("buymoreWindow", canvas, "not_enough_gems",
                                     "not_enough_gems_text", [ads] { ads->CloseBuymoreWindow(); });

  engine::Transform* panel = ammoPanelParent ? ammoPanelParent : canvas;
  ads->costUpgrade = Label("costUpgrade", panel, {0.5f, 0.5f}, {0, 60}, {600, 120}, 40, "");
  ads->ammoUpgradePanel_money = MakeButton(
                                    "ammoUpgradePanel_money", panel, {0.5f, 0.5f}, {0, -60},
                                    {360, 110}, kButton, [ads] { ads->GetUpgradeAmmo(); }, "")
                                    ->gameObject;
  ads->ammoUpgradePanel_ads = MakeButton(
                                  "ammoUpgradePanel_ads", panel, {0.5f, 0.5f}, {0, -60}, {360, 110},
                                  kVideoButton, [ads] { ads->GetUpgradeAmmo(); }, "watch_video")
                                  ->gameObject;
  ads->ammoUpgradePanel_ads->SetActive(false);
}

}  // namespace vk::services
