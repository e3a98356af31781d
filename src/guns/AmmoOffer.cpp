#include "guns/AmmoOffer.h"

#include <functional>
#include <string>
#include <utility>

#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/UiUpgradeContainer.h"
#include "localization/LocalizationController.h"
#include "look/Decorate.h"
#include "look/Look.h"
#include "look/Widgets.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"

namespace vk::guns {

namespace {

namespace colour = look::colour;
namespace type = look::type;
namespace space = look::space;

using look::Deco;
using look::Place;
using services::AdsController;
using services::typeAdsReward;

// The two levels the money button sells before the offer turns to a video.
constexpr int kMoneyLevels = 2;

void SetShown(engine::GameObject* obj, bool shown) {
  if (!obj) return;
  if (shown) obj->transform->SetAsLastSibling();
  obj->SetActive(shown);
}

ui::Text* Label(const std::string& name, engine::Transform* parent, const Place& place,
                float fontSize, engine::Color color, const std::string& key,
                ui::FontStyle style = ui::FontStyle::Normal) {
  ui::Text* label = look::Caption(name, parent, place, fontSize, color);
  label->fontStyle = style;
  if (!key.empty()) label->text = localization::LocalizationController::GetTranslate(key);
  return look::FollowLanguage(label, key);
}

ui::Button* MakeButton(const std::string& name, engine::Transform* parent, const Place& place,
                       engine::Color color, std::function<void()> onClick) {
  ui::Image* face = look::Panel(name, parent, place, color, "panel");
  face->type = ui::Image::Type::Sliced;
  return look::Clickable(face, std::move(onClick));
}

}  // namespace

void AmmoOffer::OnCreate() {
  moneyChanges_.Subscribe([this] { RefreshInfoAmmo(); });
  // Only the offer of the scene in use pays: while a scene is loaded again the old one is still
  // there.
  videoRewards_.Subscribe([this](typeAdsReward type) {
    if (type == typeAdsReward::Upgrade_Ammo &&
        gameObject->GetScene() == &gameObject->GetEngine().ActiveScene())
      PayVideo();
  });
}

void AmmoOffer::OnDestroy() {
  moneyChanges_.Unsubscribe();
  videoRewards_.Unsubscribe();
}

void AmmoOffer::RefreshInfoAmmo() {
  if (!ammoUpgrade) return;
  if (costUpgrade) {
    ammoLine_.clear();
    localization::LocalizationController::AppendTranslate("upgrade_ammo", ammoLine_);
    ammoLine_ += "\n        ";
    ammoLine_ += core::UiController::FormattingNum(ammoUpgrade->GetPrice(typeUpgrade::tapOnCell));
    costUpgrade->SetText(ammoLine_);
  }
  const bool byMoney = ammoUpgrade->lvlUpgrade < kMoneyLevels;
  // Greyed like a row's buy button while the money does not cover the price.
  if (ammoUpgradePanel_money) {
    const bool active = ammoUpgrade->Active();
    if (auto* button = ammoUpgradePanel_money->GetComponent<ui::Button>())
      button->interactable = active;
    // Dark on the dimmed face of a disabled button reads at under 3:1; light reads at over 5:1.
    if (engine::Transform* caption = ammoUpgradePanel_money->transform->Find("text"))
      if (auto* text = caption->gameObject->GetComponent<ui::Text>())
        text->color = active ? look::colour::kTextOnLight : look::colour::kText;
  }
  SetShown(ammoUpgradePanel_money, byMoney);
  SetShown(ammoUpgradePanel_ads, !byMoney);
}

void AmmoOffer::GetUpgradeAmmo() {
  AdsController::State().curAdsType = typeAdsReward::Upgrade_Ammo;
  if (!ammoUpgrade) return;
  // The slot charges only for what it grants; a press that buys nothing costs nothing, so the
  // offer never drives the money below what the player has.
  if (ammoUpgrade->lvlUpgrade < kMoneyLevels)
    ammoUpgrade->Upgrade();
  else if (AdsController::Instance())
    AdsController::Instance()->ShowVideoReward();
  RefreshInfoAmmo();
}

void AmmoOffer::PayVideo() {
  // The doubled tap and the levels started over are one commit: the wallet's own save comes
  // later, and a kill before it would keep the fresh levels and lose what the video paid.
  auto batch = prefs::Prefs::Batch();
  core::Game().economy.cellProduction *= 2;
  if (ammoUpgrade) {
    ammoUpgrade->lvlUpgrade = 0;
    ammoUpgrade->SavePrefs();
  }
  core::GameController::SavePrefs();
  RefreshInfoAmmo();
}

// The offer fills a band: its price on the left (the icon sits in the gap the price text leaves
// at the start of its second line), the money or video button on the right.
AmmoOffer* BuildAmmoOffer(engine::Transform* panel) {
  if (!panel) return nullptr;
  auto* offer = panel->gameObject->AddComponent<AmmoOffer>();
  constexpr float kButtonWidth = 320;
  offer->costUpgrade = Label("costUpgrade", panel, {{0, 0.5f}, {space::kL + 300, 0}, {600, 96}},
                             type::kSmall, colour::kText, "", ui::FontStyle::Bold);
  offer->costUpgrade->alignment = ui::TextAlignment::MiddleLeft;
  offer->costUpgrade->lineSpacing = 0.9f;
  Deco("ico_coin", panel, {{0, 0.5f}, {space::kL + 30, -19}, {36, 36}}, colour::kMoney, "ico_coin");

  const Place button{{1, 0.5f}, {-(space::kL + kButtonWidth / 2), 0}, {kButtonWidth, 80}};
  ui::Button* money = MakeButton("ammoUpgradePanel_money", panel, button, colour::kMoney,
                                 [offer] { offer->GetUpgradeAmmo(); });
  // The price is beside it, so the button only names the action.
  Label("text", money->transform, {{0.5f, 0.5f}, {}, {kButtonWidth - 24, 76}}, type::kBody,
        colour::kTextOnLight, "upgrade", ui::FontStyle::Bold);
  offer->ammoUpgradePanel_money = money->gameObject;

  ui::Button* video = MakeButton("ammoUpgradePanel_ads", panel, button, colour::kVideo,
                                 [offer] { offer->GetUpgradeAmmo(); });
  Deco("ico_video", video->transform, {{0, 0.5f}, {44, 0}, {52, 52}}, colour::kText, "ico_video");
  Label("text", video->transform, {{0.5f, 0.5f}, {30, 0}, {kButtonWidth - 92, 76}}, type::kTiny,
        colour::kText, "watch_video", ui::FontStyle::Bold);
  offer->ammoUpgradePanel_ads = video->gameObject;
  offer->ammoUpgradePanel_ads->SetActive(false);
  return offer;
}

}  // namespace vk::guns
