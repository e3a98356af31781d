#include "guns/UiUpgradeContainer.h"

#include <cmath>
#include <memory>

#include "core/GameController.h"
#include "core/UiController.h"
#include "device/SoundController.h"
#include "guns/AmmoOffer.h"
#include "guns/UiPartyContainer.h"
#include "localization/LocalizationController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/culture/Culture.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"
#include "util/PoolManager.h"

namespace vk::guns {

using core::GameController;
using core::UiController;
using localization::LocalizationController;
using prefs::Prefs;

namespace {

// The three tab limits are tested before a step, not after it, so the last purchase may carry a
// value past its limit: an offline time of 49000 passes the test and becomes 53900.
constexpr int kMaxGear = 100;
constexpr float kMaxTimeOffline = 50000;
constexpr float kMaxCellProduction = 1e8f;
constexpr float kHalfTapGrowthFrom = 1e6f;
// Handed to the row's AddedSeconds and shown to the player as percent: 0.05 reads as 5, and a
// rewarded video gives 0.25 + 0.05, shown as 30.
constexpr float kPartyStep = 0.05f;
constexpr float kAdsStep = 0.25f;
// A part's slots are offered once its row has been built this far.
constexpr float kSlotMinRowProgress = 20;

services::AdsController* AdsOf(services::AdsController* own) {
  return own ? own : services::AdsController::Instance();
}

}  // namespace

// These strings are part of the save format: with a changed one the old key is no longer found and
// the slot starts again from level 0.
const char* TypeName(typeUpgrade type) {
  switch (type) {
    case typeUpgrade::offlineCells:
      return "offlineCells";
    case typeUpgrade::offlineTime:
      return "offlineTime";
    case typeUpgrade::tapOnCell:
      return "tapOnCell";
    case typeUpgrade::partyUpgrade:
      return "partyUpgrade";
    case typeUpgrade::partyUpgrade_ads:
      return "partyUpgrade_ads";
  }
  return "unknown";
}

bool UiUpgradeContainer::IsPartType() const {
  return curTypeUpgrade == typeUpgrade::partyUpgrade ||
         curTypeUpgrade == typeUpgrade::partyUpgrade_ads;
}

// Gives "UpgradeofflineTime" for a tab slot and, for row 1 of gun 3, "Upgrade_partyUpgrade_3_1".
// An empty result means that a part slot has no row yet; LoadPrefs and SavePrefs then do nothing.
std::string UiUpgradeContainer::LvlKey() const {
  if (!IsPartType()) return std::string("Upgrade") + TypeName(curTypeUpgrade);
  if (!self_party_container) return {};
  return std::string("Upgrade_") + TypeName(curTypeUpgrade) + "_" +
         std::to_string(self_party_container->id_gun) + "_" +
         std::to_string(self_party_container->id);
}

std::string UiUpgradeContainer::IsUseKey() const {
  if (!IsPartType() || !self_party_container) return {};
  return std::string("isUse_") + TypeName(curTypeUpgrade) + "_" +
         std::to_string(self_party_container->id_gun) + "_" +
         std::to_string(self_party_container->id);
}

float UiUpgradeContainer::GetPrice(typeUpgrade _type) const {
  switch (_type) {
    case typeUpgrade::offlineCells:
      return std::pow(static_cast<float>(core::Game().economy.curGear), 1.9f) * 1500.0f;
    case typeUpgrade::offlineTime:
      return std::pow(core::Game().economy.maxTimeOffline, 1.5f);
    case typeUpgrade::tapOnCell:
      return std::pow(core::Game().economy.cellProduction * 0.5f, 1.3f) * 100.0f;
    case typeUpgrade::partyUpgrade: {
      const int row = self_party_container ? self_party_container->id : 0;
      const int selected =
          core::Game().wallet.IdCurGunSelect ? core::Game().wallet.IdCurGunSelect->value : -1;
      const int guns = static_cast<int>(core::Game().wallet.allGunsCreate.size());
      // The gun that is always unlocked is priced far steeper, so its slots stay a late buy.
      if (selected == guns - 3) {
        const int base = (lvlUpgrade + 1) * (row * 400 + 400);
        return std::pow(static_cast<float>(base), 3.5f);
      }
      const int base = (lvlUpgrade + 1) * (row * 200 + 200);
      return std::pow(static_cast<float>(base), 1.7f);
    }
    case typeUpgrade::partyUpgrade_ads:
      return 0;
  }
  return 0;
}

bool UiUpgradeContainer::WithinLimit() const {
  switch (curTypeUpgrade) {
    case typeUpgrade::offlineCells:
      return core::Game().economy.curGear < kMaxGear;
    case typeUpgrade::offlineTime:
      return core::Game().economy.maxTimeOffline < kMaxTimeOffline;
    case typeUpgrade::tapOnCell:
      return core::Game().economy.cellProduction < kMaxCellProduction;
    case typeUpgrade::partyUpgrade:
      return self_party_container && !isUse && lvlUpgrade < kPartyPurchases;
    case typeUpgrade::partyUpgrade_ads:
      return self_party_container && !isUse;
  }
  return false;
}

bool UiUpgradeContainer::Active() const {
  return core::Game().wallet.curMoney >= GetPrice(curTypeUpgrade) && WithinLimit();
}

bool UiUpgradeContainer::OnOffer() const {
  if (!IsPartType()) return true;
  const UiPartyContainer* row = self_party_container;
  return row && !isUse && row->IsOpen() && row->curProgress >= kSlotMinRowProgress;
}

bool UiUpgradeContainer::CanBuyNow() const {
  if (!OnOffer() || !WithinLimit()) return false;
  // Asked of the ads layer directly: the controller's own question writes to the log, and this
  // one is asked at every money change.
  if (curTypeUpgrade == typeUpgrade::partyUpgrade_ads)
    return sdk::Ads::IsRewardedAdReady(services::AdsController::State().rewardedAdUnitId);
  return Active();
}

void UiUpgradeContainer::PlayPurchaseEffects() const {
  // The tap-value slot is also bought from the ammo band while the upgrade tab is hidden: a burst
  // made under a hidden slot would never start, so it would never go away either.
  const bool onScreen = gameObject->ActiveInHierarchy();
  if (engine::GameObject* burst =
          onScreen ? util::PoolManager::GetObject("ps_button_click") : nullptr) {
    // Place, rotation and scale are set each time, because a pooled burst may still carry those of
    // an earlier use.
    burst->transform->SetParent(pivotForParticle, false);
    burst->transform->SetLocalScale({0.1f, 0.1f, 0.1f});
    burst->transform->SetLocalPosition({0, 0, 0});
    burst->transform->SetLocalRotation(engine::Quaternion::Identity());
    burst->SetActive(true);
    if (auto* ps = burst->GetComponent<anim::ParticleSystem>()) ps->Play();
  }
  sdk::Haptics::LightImpulse();
  device::SoundController::PlaySoundUpgrade();
}

// Changes only the flag and the object; the caller has to follow with SavePrefs, or the slot would
// count as unused after a restart.
void UiUpgradeContainer::MarkUsed() {
  isUse = true;
  gameObject->SetActive(false);
}

void UiUpgradeContainer::Upgrade() {
  EnsureLoaded();
  if (!Active()) return;
  // The price, the effect and the slot's level land in one commit, or none of them does.
  auto batch = prefs::Prefs::Batch();
  pointerDownTimer = 0;
  GameController::SubtractMoney(GetPrice(curTypeUpgrade));
  PlayPurchaseEffects();

  if (!IsPartType()) {
    lvlUpgrade += 1;
    if (lvlUpgrade > 1 && bt_for_ads) bt_for_ads->SetActive(true);
  }
  switch (curTypeUpgrade) {
    case typeUpgrade::offlineCells:
      if (core::Game().economy.curGear < kMaxGear) core::Game().economy.curGear += 10;
      break;
    case typeUpgrade::offlineTime:
      if (core::Game().economy.maxTimeOffline < kMaxTimeOffline)
        core::Game().economy.maxTimeOffline += core::Game().economy.maxTimeOffline / 100.0f * 10.0f;
      break;
    case typeUpgrade::tapOnCell:
      if (core::Game().economy.cellProduction < kMaxCellProduction) {
        core::Game().economy.cellProduction *=
            core::Game().economy.cellProduction < kHalfTapGrowthFrom ? 2.0f : 1.5f;
      }
      break;
    case typeUpgrade::partyUpgrade:
      self_party_container->AddedSeconds(kPartyStep);
      lvlUpgrade += 1;
      // Used up as soon as the last step is bought, so no purchase is ever charged for nothing.
      if (lvlUpgrade >= kPartyPurchases) MarkUsed();
      break;
    case typeUpgrade::partyUpgrade_ads:
      if (AdsOf(adsController) && AdsOf(adsController)->IsRewardedReady()) {
        stateHold = false;
        self_party_container->AddedSeconds(kPartyStep);
        MarkUsed();
      }
      break;
  }
  // Bought up to its limit: nothing is left to offer for an ad either.
  if (!IsPartType() && bt_for_ads && !WithinLimit()) bt_for_ads->SetActive(false);
  if (ammoOffer) ammoOffer->RefreshInfoAmmo();
  RefreshUpgradeLvlUI();
  SavePrefs();
  // The effect raised wallet values (the offline share and limit, the tap value, the income)
  // after the charge had written them.
  GameController::SavePrefs();
}

void UiUpgradeContainer::UpgradeWithAds() {
  EnsureLoaded();
  stateHold = false;
  services::AdsController::State().curAdsType = services::typeAdsReward::Upgrade_Anny;
  services::AdsController* ads = AdsOf(adsController);
  if (!IsPartType()) {
    // The interstitial is the way to a purchase, so it is shown only for one that goes through.
    if (!Active()) return;
    if (!ads || !ads->IsInterstitialReady()) return;
    if (bt_for_ads) bt_for_ads->SetActive(false);
    services::AdsController::State().curAdsType = services::typeAdsReward::Upgrade_Party;
    ads->ShowInterstitial();
    lvlUpgrade = -1;
    Upgrade();
    return;
  }
  if (!ads || !ads->IsRewardedReady()) return;
  if (curTypeUpgrade == typeUpgrade::partyUpgrade_ads) {
    if (WithinLimit()) WatchVideoForRow(*ads);
    return;
  }
  // The money slot of a part never shows its video button; kept as the game has it.
  if (lvlUpgrade > 3) {
    isUse = true;
    lvlUpgrade += 1;
  }
  ads->ShowRewardedVideo();
  self_party_container->AddedSeconds(kAdsStep);
  Upgrade();
}

void UiUpgradeContainer::WatchVideoForRow(services::AdsController& ads) {
  // Used before the video starts, so that the slot can never be watched twice; the row's factor
  // rises once, when the video's reward arrives. A video closed early gives the slot back.
  MarkUsed();
  SavePrefs();
  UiPartyContainer* row = self_party_container;
  auto rewarded = std::make_shared<bool>(false);
  // Captures the row and not the slot, so the reward does not need this slot to exist any more.
  ads.ShowVideoReward([row, rewarded] {
    *rewarded = true;
    if (!row) return;
    row->AddedSeconds(kAdsStep);
    row->AddedSeconds(kPartyStep);
  });
  StopWatchingHidden();
  // Decides by the shared flag, so it counts on the reward arriving before the hidden event.
  hiddenToken_ = sdk::Ads::OnRewardedAdHidden.Add([this, rewarded](const std::string&) {
    StopWatchingHidden();
    if (*rewarded) return;
    isUse = false;
    SavePrefs();
    // Back on offer at the next redraw of the upgrade tab.
  });
}

void UiUpgradeContainer::StopWatchingHidden() {
  if (hiddenToken_ == 0) return;
  sdk::Ads::OnRewardedAdHidden.Remove(hiddenToken_);
  hiddenToken_ = 0;
}

// A timer of 1 already exceeds kHoldRepeatSeconds, so the first Update after the press tries to
// buy at once; later purchases wait the full 0.2 seconds.
void UiUpgradeContainer::SetStateHold(bool _state) {
  stateHold = _state;
  pointerDownTimer = 1;
}

void UiUpgradeContainer::RefreshInfo() {
  if (!IsActiveAndEnabled()) return;
  EnsureLoaded();
  curPrice = GetPrice(curTypeUpgrade);
  std::string cost = UiController::FormattingNum(curPrice);
  const auto max = [] { return LocalizationController::GetTranslate("max"); };
  switch (curTypeUpgrade) {
    case typeUpgrade::tapOnCell: {
      const float tap = core::Game().economy.cellProduction *
                        static_cast<float>(core::Game().economy.tapMultiplier);
      if (infoText)
        infoText->SetText(LocalizationController::GetTranslate("cell_production") +
                          UiController::FormattingNum(tap));
      // What the next purchase really does: the tap value doubles, or grows by half from 1e6 on.
      const bool doubles = core::Game().economy.cellProduction < kHalfTapGrowthFrom;
      if (mainLabel)
        mainLabel->SetText(culture::Format(LocalizationController::GetTranslate("tap_slot_effect"),
                                           {doubles ? "2" : "1.5"}));
      if (infoText && core::Game().economy.cellProduction < kMaxCellProduction)
        infoText->SetText(infoText->text + " \u2192 " +
                          UiController::FormattingNum(tap * (doubles ? 2.0f : 1.5f)));
      if (core::Game().economy.cellProduction >= kMaxCellProduction) cost = max();
      break;
    }
    case typeUpgrade::offlineTime:
      if (infoText)
        infoText->SetText(LocalizationController::GetTranslate("offline_limit") +
                          UiController::FormatTime(core::Game().economy.maxTimeOffline));
      if (core::Game().economy.maxTimeOffline >= kMaxTimeOffline) cost = max();
      break;
    case typeUpgrade::offlineCells:
      if (infoText)
        infoText->SetText(LocalizationController::GetTranslate("offline_limit") +
                          std::to_string(core::Game().economy.curGear) + "%");
      if (core::Game().economy.curGear >= kMaxGear) cost = max();
      break;
    case typeUpgrade::partyUpgrade:
    case typeUpgrade::partyUpgrade_ads:
      DrawPartTexts();
      break;
  }
  if (costBt) costBt->SetText(cost);
  if (upgradeBt)
    upgradeBt->sprite = Active() ? upgrade_bt_active_android : upgrade_bt_non_active_android;
  if (bt_for_ads) {
    // A slot at its limit has nothing left to sell, for money or for an ad.
    bool showAds = lvlUpgrade >= 2 && WithinLimit();
    if (curTypeUpgrade == typeUpgrade::partyUpgrade) showAds = false;
    if (curTypeUpgrade == typeUpgrade::partyUpgrade_ads) showAds = true;
    bt_for_ads->SetActive(showAds);
  }
}

void UiUpgradeContainer::DrawPartTexts() {
  const UiPartyContainer* row = self_party_container;
  const std::string name = row && row->name_label ? row->name_label->text : std::string();
  // The card's title is the part; its line says what one purchase adds to the part's income.
  if (mainLabel) mainLabel->SetText(name);
  const int percent = curTypeUpgrade == typeUpgrade::partyUpgrade_ads
                          ? static_cast<int>((kAdsStep + kPartyStep) * 100 + 0.5f)
                          : static_cast<int>(kPartyStep * 100 + 0.5f);
  if (infoText)
    infoText->SetText(
        culture::Format(LocalizationController::GetTranslate("part_slot_effect"), {name, percent}));
  RefreshUpgradeLvlUI();
}

void UiUpgradeContainer::ShowOnlyTheVideoButton() {
  // A video card is bought with its video alone: the video button takes the money button's place.
  if (!bt_for_ads || !upgradeBt) return;
  upgradeBt->gameObject->SetActive(false);
  engine::RectTransform* ads = bt_for_ads->Rect();
  const engine::RectTransform* money = upgradeBt->Rect();
  if (ads && money) {
    ads->anchoredPosition = money->anchoredPosition;
    ads->sizeDelta = money->sizeDelta;
  }
}

void UiUpgradeContainer::RefreshUpgradeLvlUI() {
  if (curTypeUpgrade != typeUpgrade::partyUpgrade) return;
  if (percentLvl_label)
    percentLvl_label->SetText(culture::Format(LocalizationController::GetTranslate("percent_more"),
                                              {lvlUpgrade * 5 + 5}));
  if (percentLvl_fill) percentLvl_fill->SetFillAmount(static_cast<float>(lvlUpgrade) / 5.0f);
}

// Returns with loaded_ still false when the key cannot be named yet, so that EnsureLoaded tries
// again on its next call.
void UiUpgradeContainer::LoadPrefs() {
  const std::string lvlKey = LvlKey();
  if (lvlKey.empty()) return;
  loaded_ = true;
  if (panelLvl) panelLvl->SetActive(false);
  lvlUpgrade = Prefs::GetInt(lvlKey, 0);
  // The stored value is inverted: 0 means used and 1 unused. The default of 1 lets a slot that was
  // never saved start unused.
  if (IsPartType()) isUse = Prefs::GetInt(IsUseKey(), 1) == 0;
  if (curTypeUpgrade == typeUpgrade::partyUpgrade_ads) ShowOnlyTheVideoButton();
  if (bt_for_ads) {
    if (curTypeUpgrade == typeUpgrade::partyUpgrade_ads)
      bt_for_ads->SetActive(true);
    else if (lvlUpgrade <= 1)
      bt_for_ads->SetActive(false);
  }
  if (curTypeUpgrade == typeUpgrade::partyUpgrade) {
    if (panelLvl) panelLvl->SetActive(true);
    CanShowLvlUI = true;
    RefreshUpgradeLvlUI();
  }
}

void UiUpgradeContainer::EnsureLoaded() {
  if (!loaded_) LoadPrefs();
}

void UiUpgradeContainer::SavePrefs() const {
  const std::string lvlKey = LvlKey();
  if (lvlKey.empty()) return;
  Prefs::SetInt(lvlKey, lvlUpgrade);
  if (IsPartType()) Prefs::SetInt(IsUseKey(), isUse ? 0 : 1);
  Prefs::SaveOrRetryLater();
}

void UiUpgradeContainer::OnCreate() {
  moneyChanges_.Subscribe([this] { RefreshInfo(); });
}

void UiUpgradeContainer::OnEnable() {
  EnsureLoaded();
}

void UiUpgradeContainer::OnFirstFrame() {
  EnsureLoaded();
  RefreshInfo();
}

void UiUpgradeContainer::Tick() {
  if (!stateHold) return;
  pointerDownTimer += engine::Time::DeltaTime();
  if (pointerDownTimer >= kHoldRepeatSeconds) Upgrade();
}

void UiUpgradeContainer::OnDestroy() {
  moneyChanges_.Unsubscribe();
  StopWatchingHidden();
}

}  // namespace vk::guns
