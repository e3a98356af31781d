#pragma once

#include <string>

#include "core/GameState.h"
#include "platform/engine/GameObject.h"
#include "services/AdsController.h"

namespace vk::ui {
class Text;
}

namespace vk::guns {

class UiUpgradeContainer;

// The tap-value offer in its band between the gun view and the tabs: the price of the upgrade
// tab's tap slot beside a money button for two levels, then a video button; the video doubles
// the tap and starts the two levels over.
class AmmoOffer : public engine::Component {
 public:
  UiUpgradeContainer* ammoUpgrade = nullptr;  // the upgrade tab's tap slot
  ui::Text* costUpgrade = nullptr;
  engine::GameObject* ammoUpgradePanel_money = nullptr;
  engine::GameObject* ammoUpgradePanel_ads = nullptr;

  // Either button: a level for money while the slot has one to sell, else the video.
  void GetUpgradeAmmo();
  // The price and which button shows, redrawn at every money change and after every level.
  void RefreshInfoAmmo();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void PayVideo();
  core::MoneyChangeSubscription moneyChanges_;
  services::AdsController::RewardSubscription videoRewards_;
  // The price line, composed at every money change in room kept from the last one.
  std::string ammoLine_;
};

// Builds the offer ("costUpgrade", "ammoUpgradePanel_money", "ammoUpgradePanel_ads") in `panel`
// and puts its component there; the video button starts hidden.
AmmoOffer* BuildAmmoOffer(engine::Transform* panel);

}  // namespace vk::guns
