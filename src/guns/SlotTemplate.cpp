/*
 * Builds the card on which an upgrade is shown and bought, and fills the upgrade tab with copies
 * of it. BuildSlot makes the pieces in code and stores pointers to them in the UiUpgradeContainer
 * on the root, so that component can reach them without a search. The engine keeps BuildSlot as an
 * inactive template. BuildUpgradeTabSlots instantiates it once per table row, gives the copy its
 * type, caption and icon, and switches it on as the last step.
 */
#include "guns/SlotTemplate.h"

#include <string>

#include "guns/UiUpgradeContainer.h"
#include "localization/TranslateMe.h"
#include "look/Look.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

namespace vk::guns {

namespace {

// The same two numbers set the drawn size and the LayoutElement's preferred size, so the stack
// leaves exactly the room the card takes.
constexpr float kWidth = 1000;
constexpr float kHeight = 170;
namespace colour = look::colour;

// Finds the engine through the parent, so the parent must already sit on a game object.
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
                  engine::Vector2 size, float fontSize, ui::TextAlignment alignment) {
  auto* text = Box(name, parent, position, size)->AddComponent<ui::Text>();
  text->fontSize = fontSize;
  text->color = colour::kText;
  text->alignment = alignment;
  // Captions can lie over a button, as costBt does, and must let the press through to the image
  // below.
  text->raycastTarget = false;
  return text;
}

// Positions count from the middle of the card, which reaches 500 units each way. Across it the
// icon box covers -482 to -342, the text column -315.5 to 139.5, the video button 155 to 275 and
// the buy button 285 to 495, so widening one piece means moving its neighbours.
void BuildSlot(engine::GameObject& root) {
  engine::RectTransform* rect = root.Rect();
  rect->sizeDelta = {kWidth, kHeight};
  auto* card = root.AddComponent<ui::Image>();
  card->color = colour::kCard;
  card->sprite = "panel";
  auto* layout = root.AddComponent<ui::LayoutElement>();
  layout->preferredWidth = kWidth;
  layout->preferredHeight = kHeight;
  auto* slot = root.AddComponent<UiUpgradeContainer>();
  engine::Transform* t = root.transform;

  ui::Image* icoBack = Picture("ico_back", t, {-412, 0}, {140, 140}, colour::kWell, "panel");
  icoBack->raycastTarget = false;
  slot->ico = Picture("ico", t, {-412, 0}, {116, 116}, engine::Color::White());
  slot->ico->preserveAspect = true;
  slot->mainLabel = Caption("mainLabel", t, {-88, 42}, {455, 56}, look::type::kSmall,
                            ui::TextAlignment::MiddleLeft);
  slot->mainLabel->fontStyle = ui::FontStyle::Bold;
  slot->infoText = Caption("infoText", t, {-88, -8}, {455, 44}, look::type::kTiny,
                           ui::TextAlignment::MiddleLeft);

  ui::Image* level = Picture("panelLvl", t, {-88, -54}, {455, 40}, colour::kWell, "pill");
  level->raycastTarget = false;
  slot->panelLvl = level->gameObject;
  // The fill has the size of the bar it lies on, so a fillAmount of 0 shows the bare bar and 1
  // covers it.
  slot->percentLvl_fill =
      Picture("percentLvl_fill", level->transform, {0, 0}, {455, 40}, colour::kIncomeDeep, "pill");
  slot->percentLvl_fill->type = ui::Image::Type::Filled;
  slot->percentLvl_fill->fillMethod = ui::Image::FillMethod::Horizontal;
  slot->percentLvl_fill->fillOrigin = ui::Image::Left;
  slot->percentLvl_fill->fillAmount = 0;
  slot->percentLvl_fill->raycastTarget = false;
  slot->percentLvl_label = Caption("percentLvl_label", level->transform, {0, 0}, {455, 40},
                                   look::type::kTiny, ui::TextAlignment::MiddleCenter);

  ui::Image* ads = Picture("bt_for_ads", t, {215, 0}, {120, 120}, colour::kVideo, "panel");
  Picture("ico_video", ads->transform, {0, 0}, {76, 76}, engine::Color::White(), "ico_video")
      ->raycastTarget = false;
  auto* adsButton = ads->gameObject->AddComponent<ui::Button>();
  adsButton->targetGraphic = ads;
  adsButton->onClick.Add([slot] { slot->UpgradeWithAds(); });
  slot->bt_for_ads = ads->gameObject;

  // Starts with the inactive sprite, so the button does not look buyable before the slot has
  // worked out whether it is.
  slot->upgradeBt = Picture("upgradeBt", t, {390, 0}, {210, 120}, engine::Color::White(),
                            slot->upgrade_bt_non_active_android);
  auto* buy = slot->upgradeBt->gameObject->AddComponent<ui::Button>();
  buy->targetGraphic = slot->upgradeBt;
  // The hold buys on its first frame, so a plain click needs no handler of its own.
  buy->onDown.Add([slot] { slot->SetStateHold(true); });
  buy->onUp.Add([slot] { slot->SetStateHold(false); });
  slot->costBt = Caption("costBt", slot->upgradeBt->transform, {0, 0}, {200, 110}, 38,
                         ui::TextAlignment::MiddleCenter);
  slot->costBt->color = colour::kTextOnLight;
  slot->costBt->fontStyle = ui::FontStyle::Bold;
  // An empty box with no size and no graphic: it draws nothing and takes no press from the button.
  slot->pivotForParticle =
      Box("pivotForParticle", slot->upgradeBt->transform, {0, 0}, {0, 0})->transform;
}

// Runs while the slot is still inactive, so the key and the label are in place before the
// component is first enabled.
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

// The result follows the table's order. A copy that could not be made is left out, so a caller
// should not count on three entries.
std::vector<UiUpgradeContainer*> BuildUpgradeTabSlots(engine::Engine& engine,
                                                      engine::Transform* parent) {
  struct TabSlot {
    typeUpgrade type;
    const char* titleKey;  // the tap slot writes its own title
    const char* icon;
  };
  static constexpr TabSlot kTabSlots[] = {
      {typeUpgrade::offlineCells, "max_afk_ammo", "ico_coin"},
      {typeUpgrade::offlineTime, "max_offline_time", "ico_time"},
      {typeUpgrade::tapOnCell, nullptr, "ico_tap"},
  };
  // Registering on first use spares the caller a setup step, and a later call finds the template
  // already there.
  if (!engine.HasTemplate(kSlotTemplate)) RegisterSlotTemplate(engine);
  std::vector<UiUpgradeContainer*> slots;
  for (const TabSlot& tab : kTabSlots) {
    engine::GameObject* obj = engine.Instantiate(kSlotTemplate, parent);
    if (!obj) continue;
    obj->name = std::string(kSlotTemplate) + "_" + TypeName(tab.type);
    auto* slot = obj->GetComponent<UiUpgradeContainer>();
    // The copy is still inactive here; its type has to be known before SetActive below lets it
    // start.
    slot->curTypeUpgrade = tab.type;
    if (tab.titleKey) TranslateCaption(slot->mainLabel, tab.titleKey);
    slot->ico->sprite = tab.icon;
    obj->SetActive(true);
    slots.push_back(slot);
  }
  return slots;
}

}  // namespace vk::guns
