#include "guns/SlotTemplate.h"

#include <string>

#include "guns/UiUpgradeContainer.h"
#include "localization/TranslateMe.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

namespace vk::guns {

namespace {

constexpr float kWidth = 1000;
constexpr float kHeight = 170;
constexpr engine::Color kCard{0.93f, 0.95f, 0.97f, 1};
constexpr engine::Color kInk{0.09f, 0.18f, 0.24f, 1};
constexpr engine::Color kLevelBack{0.78f, 0.83f, 0.87f, 1};
constexpr engine::Color kLevelFill{0.16f, 0.75f, 0.35f, 1};
constexpr engine::Color kAds{0.98f, 0.62f, 0.11f, 1};

engine::GameObject* Box(const char* name, engine::Transform* parent, engine::Vector2 position,
                        engine::Vector2 size) {
  engine::GameObject* obj =
      parent->gameObject->GetEngine().CreateObject(name, parent, engine::TransformKind::Rect);
  engine::RectTransform* rect = obj->Rect();
  rect->sizeDelta = size;
  rect->anchoredPosition = position;
  return obj;
}

ui::Image* Picture(const char* name, engine::Transform* parent, engine::Vector2 position,
                   engine::Vector2 size, engine::Color color, std::string sprite = {}) {
  auto* image = Box(name, parent, position, size)->AddComponent<ui::Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  return image;
}

ui::Text* Caption(const char* name, engine::Transform* parent, engine::Vector2 position,
                  engine::Vector2 size, float fontSize, ui::TextAnchor alignment) {
  auto* text = Box(name, parent, position, size)->AddComponent<ui::Text>();
  text->fontSize = fontSize;
  text->color = kInk;
  text->alignment = alignment;
  text->raycastTarget = false;
  return text;
}

void BuildSlot(engine::GameObject& root) {
  engine::RectTransform* rect = root.Rect();
  rect->sizeDelta = {kWidth, kHeight};
  auto* card = root.AddComponent<ui::Image>();
  card->color = kCard;
  auto* layout = root.AddComponent<ui::LayoutElement>();
  layout->preferredWidth = kWidth;
  layout->preferredHeight = kHeight;
  auto* slot = root.AddComponent<UiUpgradeContainer>();
  engine::Transform* t = root.transform;

  slot->ico = Picture("ico", t, {-420, 0}, {130, 130}, engine::Color::White());
  slot->mainLabel = Caption("mainLabel", t, {-105, 40}, {470, 56}, 40, ui::TextAnchor::MiddleLeft);
  slot->infoText = Caption("infoText", t, {-105, -15}, {470, 48}, 32, ui::TextAnchor::MiddleLeft);

  ui::Image* level = Picture("panelLvl", t, {-105, -58}, {470, 34}, kLevelBack);
  level->raycastTarget = false;
  slot->panelLvl = level->gameObject;
  slot->percentLvl_fill =
      Picture("percentLvl_fill", level->transform, {0, 0}, {470, 34}, kLevelFill);
  slot->percentLvl_fill->type = ui::Image::Type::Filled;
  slot->percentLvl_fill->fillMethod = ui::Image::FillMethod::Horizontal;
  slot->percentLvl_fill->fillOrigin = ui::Image::Left;
  slot->percentLvl_fill->fillAmount = 0;
  slot->percentLvl_fill->raycastTarget = false;
  slot->percentLvl_label = Caption("percentLvl_label", level->transform, {0, 0}, {470, 34}, 26,
                                   ui::TextAnchor::MiddleCenter);

  ui::Image* ads = Picture("bt_for_ads", t, {200, 0}, {110, 110}, kAds);
  auto* adsButton = ads->gameObject->AddComponent<ui::Button>();
  adsButton->targetGraphic = ads;
  adsButton->onClick.Add([slot] { slot->UpgradeWithAds(); });
  slot->bt_for_ads = ads->gameObject;

  slot->upgradeBt = Picture("upgradeBt", t, {385, 0}, {210, 120}, engine::Color::White(),
                            slot->upgrade_bt_non_active_android);
  auto* buy = slot->upgradeBt->gameObject->AddComponent<ui::Button>();
  buy->targetGraphic = slot->upgradeBt;
  // The hold buys on its first frame, so a plain click needs no handler of its own.
  buy->onDown.Add([slot] { slot->SetStateHold(true); });
  buy->onUp.Add([slot] { slot->SetStateHold(false); });
  slot->costBt = Caption("costBt", slot->upgradeBt->transform, {0, 0}, {200, 110}, 38,
                         ui::TextAnchor::MiddleCenter);
  slot->costBt->color = engine::Color::White();
  slot->pivotForParticle =
      Box("pivotForParticle", slot->upgradeBt->transform, {0, 0}, {0, 0})->transform;
}

void TranslateCaption(ui::Text* label, const char* key) {
  auto* translate = label->gameObject->AddComponent<localization::TranslateMe>();
  translate->_key = key;
  translate->_tmproLabel = label->richText;
  translate->_tmLabel = label;
  translate->_myLabel = label;
}

}  // namespace

void RegisterSlotTemplate(engine::Engine& engine) {
  engine::Template t;
  t.kind = engine::TransformKind::Rect;
  t.active = false;
  t.build = BuildSlot;
  engine.RegisterTemplate(kSlotTemplate, std::move(t));
}

std::vector<UiUpgradeContainer*> BuildUpgradeTabSlots(engine::Engine& engine,
                                                      engine::Transform* parent) {
  struct TabSlot {
    typeUpgrade type;
    const char* titleKey;  // the tap slot writes its own title
  };
  static constexpr TabSlot kTabSlots[] = {
      {typeUpgrade::offlineCells, "max_afk_ammo"},
      {typeUpgrade::offlineTime, "max_offline_time"},
      {typeUpgrade::tapOnCell, nullptr},
  };
  if (!engine.HasTemplate(kSlotTemplate)) RegisterSlotTemplate(engine);
  std::vector<UiUpgradeContainer*> slots;
  for (const TabSlot& tab : kTabSlots) {
    engine::GameObject* obj = engine.Instantiate(kSlotTemplate, parent);
    if (!obj) continue;
    obj->name = std::string(kSlotTemplate) + "_" + TypeName(tab.type);
    auto* slot = obj->GetComponent<UiUpgradeContainer>();
    slot->curTypeUpgrade = tab.type;
    if (tab.titleKey) TranslateCaption(slot->mainLabel, tab.titleKey);
    obj->SetActive(true);
    slots.push_back(slot);
  }
  return slots;
}

}  // namespace vk::guns
