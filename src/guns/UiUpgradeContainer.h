#pragma once

#include <string>

#include "core/GameState.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace vk::ui {
class Text;
class Image;
}  // namespace vk::ui
namespace vk::services {
class AdsController;
}

namespace vk::guns {

class AmmoOffer;
class UiPartyContainer;

enum class typeUpgrade : int {
  offlineCells = 0,
  offlineTime = 1,
  tapOnCell = 2,
  partyUpgrade = 3,
  partyUpgrade_ads = 4,
};

// The enumeration name as it appears in the saved keys.
const char* TypeName(typeUpgrade type);

// A buy button for one permanent improvement: the three of the upgrade tab (offline percentage,
// offline time limit, tap value) and the two every part row makes for itself.
class UiUpgradeContainer : public engine::Component {
 public:
  static constexpr float kHoldRepeatSeconds = 0.2f;
  static constexpr int kPartyPurchases = 4;

  typeUpgrade curTypeUpgrade = typeUpgrade::offlineCells;
  int lvlUpgrade = 0;
  bool isUse = false;
  UiPartyContainer* self_party_container = nullptr;
  float curPrice = 0;
  bool stateHold = false;
  float pointerDownTimer = 0;
  bool CanShowLvlUI = false;

  ui::Image* ico = nullptr;
  ui::Image* upgradeBt = nullptr;
  std::string upgrade_bt_active_android = "upgrade_bt_active_android";
  std::string upgrade_bt_non_active_android = "upgrade_bt_non_active_android";
  ui::Text* costBt = nullptr;
  ui::Text* infoText = nullptr;
  ui::Text* mainLabel = nullptr;
  engine::GameObject* bt_for_ads = nullptr;
  engine::GameObject* panelLvl = nullptr;
  ui::Text* percentLvl_label = nullptr;
  ui::Image* percentLvl_fill = nullptr;
  engine::Transform* pivotForParticle = nullptr;
  services::AdsController* adsController = nullptr;
  // The tap slot's offer in the band over the tabs, redrawn after every level bought here.
  AmmoOffer* ammoOffer = nullptr;

  bool Active() const;
  // The upgrade tab offers this slot now: a tab slot always, a part slot while its row is on
  // screen, open, built past the first steps and the slot not used up.
  bool OnOffer() const;
  // Something the player can buy this moment: on offer, and affordable (a video slot: a video is
  // ready).
  bool CanBuyNow() const;
  float GetPrice(typeUpgrade _type) const;
  void Upgrade();
  void UpgradeWithAds();
  void SetStateHold(bool _state);
  void RefreshInfo();
  void RefreshUpgradeLvlUI();
  void LoadPrefs();
  void SavePrefs() const;
  // Loads the keys once they can be named: a part slot learns its row only after it is created,
  // so its template is built inactive and loads on its first activation, or here when someone
  // needs its price before that.
  void EnsureLoaded();

  // The keys of this slot; the part keys need the slot's row.
  std::string LvlKey() const;
  std::string IsUseKey() const;
  bool Loaded() const { return loaded_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void Tick() override;
  void OnDestroy() override;

 private:
  bool IsPartType() const;
  bool WithinLimit() const;
  void MarkUsed();
  void PlayPurchaseEffects() const;
  void WatchVideoForRow(services::AdsController& ads);
  void DrawPartTexts();
  void ShowOnlyTheVideoButton();
  void StopWatchingHidden();

  core::MoneyChangeSubscription moneyChanges_;
  size_t hiddenToken_ = 0;
  bool loaded_ = false;
};

}  // namespace vk::guns
